// Plans the play test's taps: plays the same opening in the headless game (same level, same seed, the
// window's screen of 375 x 667) and prints where each widget is, as "NAME X Y W H" on the 750 x 1334
// canvas from its top left.
// It fails when the opening does not play there, so a broken plan is told apart from a broken window.
#include <iostream>
#include <set>
#include <string>
#include <utility>

#include "apps/sim/SimSession.h"

using nlohmann::json;

namespace {

int Fail(const std::string& why) {
  std::cerr << "play plan: " << why << '\n';
  return 1;
}

json Run(digitfit::sim::SimSession& sim, const std::string& line) {
  auto result = sim.Execute(line, 1);
  if (!result.understood || result.output.empty()) return json{{"error", line}};
  return json::parse(result.output.back());
}

bool Print(digitfit::sim::SimSession& sim, const std::string& name, const std::string& widget) {
  json w = Run(sim, "where " + widget);
  if (!w.contains("rect")) return false;
  std::cout << name << ' ' << w["rect"][0] << ' ' << w["rect"][1] << ' ' << w["rect"][2] << ' ' << w["rect"][3]
            << '\n';
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: sdl_play_plan ASSETS SEED");
  digitfit::sim::Options options;
  options.assetsDir = argv[1];
  options.seed = std::stoull(argv[2]);
  options.screenWidth = 375;
  options.screenHeight = 667;
  digitfit::sim::SimSession sim(options);

  engine::Engine& e = sim.engine();
  engine::Object* canvas = e.FindRoot("Canvas");
  engine::Object* title = canvas ? canvas->Find("Title") : nullptr;
  if (!title) return Fail("the title scene has no Title label");
  engine::Rect r = e.WorldRect(title);
  std::cout << "title " << r.x << ' ' << e.CanvasHeight() - (r.y + r.h) << ' ' << r.w << ' ' << r.h << '\n';
  if (!Print(sim, "play", "title.play")) return Fail("no play button");
  Run(sim, "tap title.play");

  // The first number still to place, and a cell of it that no other slot crosses, so that one tap
  // selects exactly that slot.
  json state = sim.State();
  if (state["scene"] != "GameScene") return Fail("play did not open the game");
  // The first level's guide stands over the board of a new player's first game.
  if (!Print(sim, "howto", "howto.close")) return Fail("no guide over the first level");
  Run(sim, "tap howto.close");
  engine::Object* gameCanvas = e.FindRoot("Canvas");
  for (const char* part : {"Board", "Panel", "Scrollbar"}) {
    engine::Object* o = gameCanvas ? gameCanvas->Find(part) : nullptr;
    if (!o) return Fail(std::string("the game scene has no ") + part);
    r = e.WorldRect(o);
    std::cout << part << ' ' << r.x << ' ' << e.CanvasHeight() - (r.y + r.h) << ' ' << r.w << ' ' << r.h << '\n';
  }
  std::set<std::pair<int, int>> crossed;
  std::set<std::pair<int, int>> seen;
  for (const auto& n : state["numbers"])
    for (const auto& c : n["cells"]) {
      std::pair<int, int> rc{c[0], c[1]};
      if (!seen.insert(rc).second) crossed.insert(rc);
    }
  for (size_t i = 0; i < state["numbers"].size(); ++i) {
    const json& n = state["numbers"][i];
    if (n["given"] == true) continue;
    for (const auto& c : n["cells"]) {
      std::pair<int, int> rc{c[0], c[1]};
      if (crossed.count(rc)) continue;
      const std::string cell = "cell " + std::to_string(rc.first) + " " + std::to_string(rc.second);
      const std::string digits = n["digits"];
      Run(sim, "tap " + cell);
      if (sim.State()["selected_idx"] != static_cast<int>(i)) return Fail("tapping " + cell + " did not select it");
      Print(sim, "cell", cell);
      // Another cell of the same slot, which turns green with it.
      for (const auto& o : n["cells"])
        if (o != c) {
          Print(sim, "slotcell", "cell " + std::to_string(int(o[0])) + " " + std::to_string(int(o[1])));
          break;
        }
      if (!Print(sim, "zoom", "board.zoom")) return Fail("no zoom control over a board too fine for a finger");
      if (!Print(sim, "number", "number " + digits)) return Fail("no panel entry for " + digits);
      Run(sim, "tap number " + digits);
      if (sim.State()["numbers"][i]["filled"] != digits) return Fail(digits + " was not placed");
      Print(sim, "settings", "hud.settings");
      Run(sim, "tap hud.settings");
      Print(sim, "settings.close", "settings.close");
      return 0;
    }
  }
  return Fail("no number to place");
}
