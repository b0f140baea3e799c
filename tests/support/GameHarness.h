#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "FixtureLevel.h"
#include "board/GameScene.h"
#include "apps/sim/SimSession.h"

// The whole game on the fixture levels (FixtureLevel.h), driven by protocol lines, for end-to-end tests.
class GameHarness {
 public:
  // The calendar shows `date` (YYYY-MM-DD), a Monday unless a test asks for another day.
  explicit GameHarness(uint64_t seed = 1, const std::string& start = "game", const std::string& prefs = "",
                       const std::string& assets = DIGITFIT_TEST_FIXTURES "/levels", int screenWidth = 750,
                       int screenHeight = 1334, const std::string& date = "2027-01-04") {
    digitfit::sim::Options o;
    o.date = engine::ParseIsoDate(date);
    o.screenWidth = screenWidth;
    o.screenHeight = screenHeight;
    o.assetsDir = assets;
    o.seed = seed;
    o.start = start;
    o.prefsPath = prefs;
    session = std::make_unique<digitfit::sim::SimSession>(o);
    scope = std::make_unique<engine::Engine::Scope>(session->engine());
    session->log().TakeNew();  // the start-up lines; tests read what their own steps write
  }

  // Runs protocol lines; every line must be understood. Returns what they printed.
  std::vector<std::string> Run(const std::string& script) {
    std::istringstream in(script);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
      auto r = session->Execute(line, ++lineNo);
      EXPECT_TRUE(r.understood) << line << " -> " << (r.output.empty() ? "" : r.output[0]);
      out.insert(out.end(), r.output.begin(), r.output.end());
    }
    return out;
  }
  // A line that must fail with the protocol's error.
  std::string Refused(const std::string& line) {
    auto r = session->Execute(line, ++lineNo);
    EXPECT_FALSE(r.understood) << line;
    return r.output.empty() ? "" : r.output[0];
  }

  nlohmann::json State() { return session->State(); }
  digitfit::GameScene& Scene() { return *digitfit::GameScene::Inst.Get(); }
  // The index in the regrouped number list of the number with these digits.
  int Idx(const std::string& digits) {
    auto& list = Scene().numberLst;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].digits == digits) return static_cast<int>(i);
    ADD_FAILURE() << "no number " << digits;
    return -1;
  }
  const digitfit::NumberEntry& Entry(const std::string& digits) { return Scene().numberLst.at(static_cast<size_t>(Idx(digits))); }
  nlohmann::json Cell(int r, int c) { return State()["board"]["cells"][r][c]; }
  // A widget's rectangle on the canvas, [x, y, w, h] from the top left, as `where` prints it.
  nlohmann::json Where(const std::string& widget) { return nlohmann::json::parse(Run("where " + widget).at(0))["rect"]; }
  // By value: a range loop over a member of a temporary state would dangle.
  nlohmann::json Panel() { return State()["panel"]; }
  std::vector<std::string> TakeLog() { return session->log().TakeNew(); }
  int Clicks() { return State()["clicks"].get<int>(); }

  // Selects a slot by tapping a cell and places a number into it.
  void Place(const std::string& cellTaps, const std::string& number) { Run(cellTaps + "\ntap number " + number); }

  // Solves the level on the board, whatever it is, as a player does: each empty slot selected by a
  // tap on one of its cells (a second tap, slower than a double tap, switches a crossing cell to its
  // other slot), then its own number typed, which brings it into the panel's view, and placed; each
  // placement's flashes are let end. Returns the lines it ran.
  std::string SolveByTaps() {
    std::string lines;
    auto run = [&](const std::string& line) {
      Run(line);
      lines += line + "\n";
    };
    for (int guard = 0; guard < 200; ++guard) {
      const nlohmann::json s = State();
      int next = -1;
      for (size_t k = 0; k < s["numbers"].size() && next < 0; ++k)
        if (s["numbers"][k]["filled"] == "") next = static_cast<int>(k);
      if (next < 0 || s["dialogs"]["success"]["visible"]) return lines;
      const nlohmann::json& e = s["numbers"][static_cast<size_t>(next)];
      const std::string cell = "tap cell " + std::to_string(e["cells"][0][0].get<int>()) + " " +
                               std::to_string(e["cells"][0][1].get<int>());
      for (int tries = 0; tries < 3 && State()["selected_idx"] != next; ++tries) run(cell + "\nwait 0.4");
      for (char d : e["digits"].get<std::string>()) run(std::string("key ") + d);
      run("key enter\nwait 3.1");
    }
    ADD_FAILURE() << "the level was not solved";
    return lines;
  }

  std::unique_ptr<digitfit::sim::SimSession> session;
  // The game's static operations (the registered instances, the store) reach this session between
  // its commands too.
  std::unique_ptr<engine::Engine::Scope> scope;
  int lineNo = 0;
};

// A store file of the test's own, fresh and removed with it.
struct StoreFile {
  StoreFile() {
    static int n = 0;
    path = (std::filesystem::temp_directory_path() /
            ("digitfit-store-" + std::to_string(::getpid()) + "-" + std::to_string(++n) + ".txt"))
               .string();
    std::filesystem::remove(path);
  }
  // The store's lock file and the made levels kept beside it go too (the game never removes them).
  ~StoreFile() {
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".lock");
    std::filesystem::remove(path + ".made");
  }
  std::string path;
};

inline nlohmann::json Rgba(int r, int g, int b, int a = 255) { return nlohmann::json::array({r, g, b, a}); }
