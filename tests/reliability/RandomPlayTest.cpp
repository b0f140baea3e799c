// Long random play over every shipped level: taps on anything, waits of any length, reloads, and
// the rules of PlayChecker after every step. A failure prints the seed and the protocol lines that
// reproduce it, cut down to the few that still do.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <unistd.h>

#include "board/GameScene.h"
#include "apps/sim/SimSession.h"
#include "data/Common.h"
#include "engine/MemoryServices.h"
#include "reliability/PlayChecks.h"
#include "scenes/DialogTable.h"
#include "scenes/Scenes.h"
#include "ui/Dialogs.h"
#include "ui/GameFace.h"

// The weak symbol is null when no sanitizer runtime is linked in, so the test must check it before
// the call.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

namespace fs = std::filesystem;
namespace Common = digitfit::Common;
using digitfit::GameFace;
using digitfit::GameScene;
using digitfit::sim::SimSession;

// Falls back when the variable is unset, empty, has trailing characters, or lies outside 1 to
// 99999999: "400" gives 400, while "400x", "0" and "-5" give the fallback.
int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  long n = std::strtol(v, &end, 10);
  return (end && *end == '\0' && n > 0 && n < 100000000) ? static_cast<int>(n) : fallback;
}

// The shipped levels when they are there, else the small fixture; only the levels that exist.
struct LevelSet {
  std::string dir;
  // Ascending level numbers; gaps are allowed, so an index into this list is not a level number.
  std::vector<int> levels;
};

// Built on the first call and kept, so that play, replay and the printed command all name the same
// folder.
const LevelSet& Levels() {
  static const LevelSet set = [] {
    auto existing = [](const std::string& dir) {
      std::vector<int> out;
      for (int i = 0; i < Common::MAX_LEVEL; ++i)
        if (fs::exists(fs::path(dir) / "Data" / ("lst_" + std::to_string(i) + ".txt"))) out.push_back(i);
      return out;
    };
    // DIGITFIT_PLAY_ASSETS plays another folder of levels, for long runs on a level set of one's own.
    const char* chosen = std::getenv("DIGITFIT_PLAY_ASSETS");
    // A variable that is set but empty counts as unset.
    const std::string dir = chosen && *chosen ? chosen : DIGITFIT_TEST_ASSETS;
    LevelSet s{dir, existing(dir)};
    if (s.levels.empty()) {
      const std::string fixture = std::string(DIGITFIT_TEST_FIXTURES) + "/levels";
      s = {fixture, existing(fixture)};
    }
    return s;
  }();
  return set;
}

// What a crash leaves on standard error: the session that was running, as far as it got.
std::string g_trail;
// Runs from a signal handler or the sanitizer's death callback, hence plain write calls to
// descriptor 2 instead of streams. An empty trail means that no session is being played.
void DumpTrail() {
  if (g_trail.empty()) return;
  const char head[] = "\n---- random play crashed; the session so far, as digitfit-sim input:\n";
  (void)!::write(2, head, sizeof head - 1);
  (void)!::write(2, g_trail.data(), g_trail.size());
}
void OnFatalSignal(int sig) {
  DumpTrail();
  // The default action goes back first, so that the raise ends the process by the same signal and
  // the caller still sees a crash instead of this handler running again.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// All that a replay needs: the seed opens an equal simulator, setup runs unchecked, and steps are
// the lines judged one by one.
struct Session {
  uint64_t seed = 1;
  // Used for the seed and the report; the simulator itself learns the level from the pref line in
  // setup.
  int level = 0;
  std::vector<std::string> setup;
  std::vector<std::string> steps;
};

struct Outcome {
  std::string failure;  // "" when every rule held
  // Counts from the first step, without the setup lines, and means something only when failure is
  // not empty.
  size_t failedAt = 0;  // the step that broke one
  int completions = 0;
  int hints = 0;
  int scans = 0;
  int rewards = 0;
  // Overwrites the totals with the checker's own; adding up over sessions is left to the test.
  void Count(const reliability::PlayChecker& c) {
    completions = c.completions();
    hints = c.hints();
    scans = c.scans();
    rewards = c.rewards();
  }
};

// The failure report strips the leading "# " with substr(2) to show the bare command, so the
// prefix has to stay two characters long.
std::string Header(const Session& s) {
  return "# digitfit-sim --assets " + Levels().dir + " --seed " + std::to_string(s.seed) + "\n";
}

SimSession Open(const Session& s) {
  digitfit::sim::Options o;
  o.assetsDir = Levels().dir;
  o.seed = s.seed;
  return SimSession(o);
}

// A board at rest: started, loaded, nothing on screen over it and nothing waiting.
bool BoardAtRest(SimSession& sim) {
  engine::Engine& e = sim.engine();
  // Inst.Get() takes no engine, so the scope on this session's engine is opened before the
  // lookups.
  engine::Engine::Scope scope(e);
  GameScene* scene = GameScene::Inst.Get();
  GameFace* face = GameFace::Inst.Get();
  // SecondsToNextRoutine is tested for having a value, not for its size: a routine due in 0
  // seconds still counts as waiting.
  if (e.sceneName() != digitfit::kGameScene || !scene || !face || !scene->started() || scene->levelFailed ||
      scene->levelCompleted || e.SecondsToNextRoutine())
    return false;
  for (const digitfit::DialogRow& dialog : digitfit::GameDialogs())
    if (dialog.Shown(*face)) return false;
  return !sim.networks().VideoCloseButton();
}

// The panel's widgets in any order: a new scene shuffles the numbers again.
std::multiset<std::string> PanelWidgets(const nlohmann::json& panel) {
  // A multiset drops the order and the row of each widget but keeps duplicates, so a widget that
  // is lost or doubled still shows as a difference.
  std::multiset<std::string> out;
  for (const auto& row : panel)
    for (const auto& w : row) out.insert(w.dump());
  return out;
}

int g_reloadsCompared = 0;

// Play and Replay both run their steps through here, so a failure found in play is judged by the
// same checks when it is replayed. An empty result means that the step passed.
std::string RunLine(SimSession& sim, reliability::PlayChecker& checker, const std::string& line, int lineNo) {
  // A board at rest comes back as it was when the scene is loaded again: the store keeps it.
  std::optional<nlohmann::json> before;
  // The state has to be taken before the line runs. The text must match the line that RandomPlayer
  // deals, or no reload is ever compared.
  if (line == "load GameScene" && BoardAtRest(sim)) before = sim.State();
  try {
    sim.Execute(line, lineNo);
  } catch (const std::exception& ex) {
    // An exception counts as a broken rule, so Reduce can shorten a throwing session like any
    // other.
    return std::string("the line threw: ") + ex.what();
  }
  if (before) {
    ++g_reloadsCompared;
    const nlohmann::json after = sim.State();
    // The board is compared as it stands, order included; only the panel may come back shuffled.
    if (after["board"] != (*before)["board"]) return "the board at rest is not the same after the scene loads again";
    if (PanelWidgets(after["panel"]) != PanelWidgets((*before)["panel"]))
      return "the panel at rest is not the same after the scene loads again";
  }
  return checker.AfterStep(line);
}

// Replays a session (setup, then steps) and reports the first broken rule.
Outcome Replay(const Session& s, const std::vector<std::string>& steps) {
  SimSession sim = Open(s);
  int lineNo = 0;
  for (const auto& line : s.setup) sim.Execute(line, ++lineNo);
  // Made after the setup lines, so that their direct writes of level and coins are not steps to be
  // judged.
  reliability::PlayChecker checker(sim.engine());
  Outcome out;
  for (size_t i = 0; i < steps.size(); ++i) {
    out.failure = RunLine(sim, checker, steps[i], ++lineNo);
    if (!out.failure.empty()) {
      out.failedAt = i;
      break;
    }
  }
  out.Count(checker);
  return out;
}

// Cuts the steps down to a short list that still breaks a rule: drops chunks, halving their size.
std::vector<std::string> Reduce(const Session& s, std::vector<std::string> steps) {
  // The time is looked at between replays, so one that has begun still finishes. When time runs
  // out, the shortest failing list found so far is returned.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // 400 steps are tried in chunks of 200, 100, 50, 25, 12, 6, 3 and 1. A single step gives a chunk
  // of 0, and the list comes back as it is.
  for (size_t chunk = steps.size() / 2; chunk >= 1; chunk /= 2) {
    for (size_t at = 0; at < steps.size() && std::chrono::steady_clock::now() < deadline;) {
      std::vector<std::string> fewer(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(at));
      // The last chunk may be shorter than the others: with 350 steps left, at 300 and chunk 100,
      // the end is held at 350.
      fewer.insert(fewer.end(), steps.begin() + static_cast<std::ptrdiff_t>(std::min(at + chunk, steps.size())),
                   steps.end());
      Outcome o = Replay(s, fewer);
      // Any failure is accepted, not only the first one seen, so the short list may break another
      // rule than the long one did.
      if (!o.failure.empty()) {
        // Steps after the failing one cannot matter and go too. The position stays where it is,
        // because the steps behind the dropped chunk have moved up into its place.
        fewer.resize(o.failedAt + 1);
        steps = std::move(fewer);
      } else {
        at += chunk;
      }
    }
    if (chunk == 1) break;
  }
  return steps;
}

// Chooses the next line from what the game shows: mostly taps that make progress (a slot, then its
// own number or another of its length), and everything else now and then.
class RandomPlayer {
 public:
  // skill: the share of steps that work towards solving the level.
  RandomPlayer(SimSession& sim, uint64_t seed, double skill, bool adsAvailable)
      : sim_(sim), rng_(seed), skill_(skill), ads_(adsAvailable) {}

  // Returns one or two lines that belong together, chosen from the live scene. The caller records
  // them, so a replay needs neither this class nor its generator.
  std::vector<std::string> Next() {
    engine::Engine& e = sim_.engine();
    engine::Engine::Scope scope(e);
    GameScene* scene = GameScene::Inst.Get();
    if (e.sceneName() != digitfit::kGameScene || !scene) {
      int r = Pick(100);
      if (r < 85) return {"tap title.play"};
      if (r < 93) return {RandomPress()};
      if (r < 95) return {"back"};
      return {"wait " + Decimal(Uniform(0.0, 3.0))};
    }
    // The chance to answer an open dialog grows with skill, from 0.45 at skill 0 to 0.9 at skill
    // 0.9. Otherwise play goes on as if the dialog were not there, which tries taps while it is
    // shown.
    if (std::string dialog = DialogButton(); !dialog.empty() && Uniform(0.0, 1.0) < 0.45 + 0.5 * skill_)
      return {"tap " + dialog};
    if (Uniform(0.0, 1.0) < skill_)
      if (auto towards = TowardsSolution(*scene); !towards.empty()) return towards;
    // The bounds below are running sums out of 1000: a cell tap below 300, a number tap from 300
    // to 579, and so on.
    int r = Pick(1000);
    if (r < 300) return {CellTap(*scene)};
    if (r < 580) return NumberTap(*scene);
    // Rows run from -1 to the row count and columns from -1 to 4, so positions just outside the
    // panel are tapped too.
    if (r < 620) return {"tap numberat " + std::to_string(Pick(scene->PanelRowCount() + 2) - 1) + " " +
                         std::to_string(Pick(6) - 1)};
    if (r < 740) return {Wait()};
    if (r < 770) return Comfort(*scene);
    if (r < 850) {
      const char* hud[] = {"hud.hint", "hud.scan", "hud.settings", "hud.coins"};
      return {std::string("tap ") + hud[Pick(4)]};
    }
    if (r < 920) return {RandomPress()};
    if (r < 950) return {"scroll " + Decimal(Uniform(0.0, 1.0))};
    // These buttons are tapped whether or not their dialog is open.
    if (r < 975) {
      const char* any[] = {"alert.close",    "suggestion.ok",     "suggestion.close", "settings.close",
                           "settings.reset", "settings.morecoin", "settings.rate",    "success.next",
                           "success.rate",   "video.close",       "confirm.ok",       "confirm.close"};
      return {std::string("tap ") + any[Pick(12)]};
    }
    // Without ads, 975 to 989 falls through to the next case, so the scene is loaded again in 19
    // of 1000 draws instead of 4.
    if (ads_ && r < 990) {
      const char* settings[] = {"first fill",     "first nofill",  "second fill",   "second nofill",
                                "second unsupported", "video complete", "video fail"};
      return {std::string("ads ") + settings[Pick(7)]};
    }
    if (r < 994) return {"load GameScene"};
    if (r < 997) return {"back"};
    return {Pick(2) ? "load Title" : "state"};
  }

 private:
  // Gives 0 to n - 1, and 0 for an empty range. A caller that indexes a list with it must make
  // sure the list is not empty.
  int Pick(int n) { return n <= 0 ? 0 : static_cast<int>(rng_.Below(static_cast<uint32_t>(n))); }
  // The generator's 32-bit value is divided by 2^32, which keeps the fraction below 1.
  double Uniform(double a, double b) { return a + (b - a) * (static_cast<double>(rng_.Next()) / 4294967296.0); }
  static std::string Decimal(double v) {
    // Fixed notation with three decimals keeps exponents out of the protocol. Play runs the
    // rounded text itself, so a replay sees exactly the same value.
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(3);
    out << v;
    return out.str();
  }

  // The keyboard, the zoom and the drags: a key, a pinch, a drag anywhere, or a double tap on a cell.
  std::vector<std::string> Comfort(GameScene& scene) {
    const int r = Pick(4);
    if (r == 0) {
      const char* keys[] = {"left", "right", "up", "down", "space", "enter", "backspace", "tab", "h", "s"};
      const int k = Pick(20);
      // 0 to 9 pick a named key, 10 to 19 the digit keys 0 to 9.
      return {k < 10 ? std::string("key ") + keys[k] : "key " + std::to_string(k - 10)};
    }
    if (r == 1) return {"pinch " + Decimal(Uniform(0.0, 750.0)) + " " + Decimal(Uniform(0.0, 1334.0)) + " " +
                        Decimal(Uniform(0.2, 4.0))};
    if (r == 2) return {"drag " + Decimal(Uniform(0.0, 750.0)) + " " + Decimal(Uniform(0.0, 1334.0)) + " " +
                        Decimal(Uniform(0.0, 750.0)) + " " + Decimal(Uniform(0.0, 1334.0))};
    if (scene.mapInfo.rows() <= 0) return {"key space"};
    engine::Engine& e = sim_.engine();
    engine::Object* cell = scene.mapInfo(Pick(scene.mapInfo.rows()), Pick(scene.mapInfo.cols())).cellBtn;
    if (!cell) return {"key space"};
    const engine::Rect box = e.WorldRect(cell);
    // Flips the vertical axis, since the rectangle's y runs the other way from the press
    // command's. With a canvas height of 1334, a box at y 100 and 50 high is pressed at 1209.
    const std::string at = Decimal(box.x + box.w / 2) + " " + Decimal(e.CanvasHeight() - box.y - box.h / 2);
    // Two presses on one point with no wait between them make the double tap.
    return {"press " + at, "press " + at};
  }

  std::string RandomPress() {
    // Mostly on the canvas, now and then beyond its edges.
    return "press " + Decimal(Uniform(-40.0, 790.0)) + " " + Decimal(Uniform(-40.0, 1374.0));
  }

  std::string Wait() {
    int r = Pick(10);
    if (r < 4) {
      // Just past the next routine, so that routines and taps interleave in every order.
      auto next = sim_.engine().SecondsToNextRoutine();
      // The extra 0.001 outweighs the rounding in Decimal: 0.2504 becomes 0.2514 and is written
      // 0.251, still past the routine. Without it, 0.250 would stop just short.
      return "wait " + Decimal(next ? *next + 0.001 : 0.5);
    }
    if (r < 9) return "wait " + Decimal(Uniform(0.0, 4.5));
    return "wait " + Decimal(Uniform(4.5, 30.0));
  }

  // The first canvas in this order wins when several are shown; "" means that none is.
  std::string DialogButton() {
    GameFace* face = GameFace::Inst.Get();
    if (!face) return "";
    auto shown = [](engine::Object* o) { return o && o->activeInHierarchy(); };
    if (shown(face->canvasAlert)) return "alert.close";
    if (shown(face->canvasSuggestion)) return Pick(3) ? "suggestion.ok" : "suggestion.close";
    if (shown(face->canvasSettings)) {
      // An entry listed twice is drawn twice as often: close comes up in 2 of 6 draws.
      const char* b[] = {"settings.close", "settings.close", "settings.reset", "settings.morecoin", "settings.rate",
                         "settings.move"};
      return b[Pick(6)];
    }
    if (shown(face->canvasSS)) return Pick(5) ? "success.next" : "success.rate";
    if (shown(face->canvasConfirm)) return Pick(2) ? "confirm.ok" : "confirm.close";
    if (shown(face->canvasMove)) {
      const char* b[] = {"move.close", "move.close", "move.copy", "move.export", "move.paste", "move.import"};
      return b[Pick(6)];
    }
    return "";
  }

  std::string CellTap(GameScene& scene) {
    const auto& list = scene.numberLst;
    if (list.empty() || Pick(10) < 3) {
      // At least 1, so that an empty map still yields the valid line "tap cell 0 0".
      int rows = std::max(1, scene.mapInfo.rows());
      int cols = std::max(1, scene.mapInfo.cols());
      return "tap cell " + std::to_string(Pick(rows)) + " " + std::to_string(Pick(cols));
    }
    // A cell of a slot still to fill, when there is one.
    std::vector<size_t> open;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].filledStr.empty()) open.push_back(i);
    // With every slot holding something, any slot will do, so full boards keep being tapped.
    const auto& e = list[open.empty() ? static_cast<size_t>(Pick(static_cast<int>(list.size())))
                                      : open[static_cast<size_t>(Pick(static_cast<int>(open.size())))]];
    const auto& c = e.cells[static_cast<size_t>(Pick(static_cast<int>(e.cells.size())))];
    return "tap cell " + std::to_string(c.row) + " " + std::to_string(c.col);
  }

  // A step towards the solution: select a slot that does not hold its own number, then place it.
  // A number that sits in the wrong slot is moved first, so a wrong placement does not block.
  std::vector<std::string> TowardsSolution(GameScene& scene) {
    const auto& list = scene.numberLst;
    std::vector<size_t> wrong;
    for (size_t i = 0; i < list.size(); ++i)
      if (!list[i].isFilled && !digitfit::SameDigits(list[i].filledStr, list[i].digits)) wrong.push_back(i);
    // Nothing left to put right; Next then goes on to its random mix.
    if (wrong.empty()) return {};
    size_t target = wrong[static_cast<size_t>(Pick(static_cast<int>(wrong.size())))];
    // Follows the chain of misplaced numbers: if A's number sits in B and B's in C, C is dealt
    // with first. The limit of five hops ends a cycle, such as two slots holding each other's
    // number.
    for (int hop = 0; hop < 5; ++hop) {
      size_t holder = target;
      for (size_t i = 0; i < list.size(); ++i)
        if (i != target && digitfit::SameDigits(list[i].filledStr, list[target].digits)) holder = i;
      if (holder == target || list[holder].isFilled) break;
      target = holder;
    }
    // Only selects the slot. The number follows in a later call, once the scene reports this slot
    // as selected, unless another slot is drawn by then.
    if (scene.selectedIdx != static_cast<int>(target)) {
      const auto& cells = list[target].cells;
      const auto& c = cells[static_cast<size_t>(Pick(static_cast<int>(cells.size())))];
      return {"tap cell " + std::to_string(c.row) + " " + std::to_string(c.col)};
    }
    // Now and then a wrong number that fits, so that crossings get completed wrongly and rejected.
    std::string digits = list[target].digits;
    if (Pick(4) == 0) {
      // A '-' in the pattern accepts any digit: "1-3" takes "153" but not "154".
      const std::string pattern = scene.BuildFitPattern(list[target].cells, list[target].direction);
      std::vector<std::string> fitting;
      for (const auto& e : list) {
        if (e.digits.size() != digits.size() || e.digits == digits) continue;
        bool fits = pattern.size() == e.digits.size();
        for (size_t i = 0; fits && i < pattern.size(); ++i) fits = pattern[i] == '-' || pattern[i] == e.digits[i];
        digitfit::TxtInput* w = scene.FindNumberWidget(e.digits);
        // Numbers already chosen are left out, as are those without a widget.
        if (fits && w && !w->isChosen) fitting.push_back(e.digits);
      }
      if (!fitting.empty()) digits = fitting[static_cast<size_t>(Pick(static_cast<int>(fitting.size())))];
    }
    std::vector<std::string> lines;
    if (auto scroll = ScrollFor(scene, digits)) lines.push_back("scroll " + Decimal(*scroll));
    lines.push_back("tap number " + digits);
    return lines;
  }

  std::vector<std::string> NumberTap(GameScene& scene) {
    const auto& list = scene.numberLst;
    if (list.empty()) return {"tap number 000"};
    std::string digits;
    const int sel = scene.selectedIdx;
    const int r = Pick(100);
    // With a slot selected, half the draws take its own number and a quarter one of the same
    // length. The last quarter, and play without a valid selection, takes any number of the level.
    if (sel >= 0 && sel < static_cast<int>(list.size()) && r < 75) {
      const auto& slot = list[static_cast<size_t>(sel)];
      if (r < 50) {
        digits = slot.digits;
      } else {
        // The slot's own number has the right length too, so this list is never empty.
        std::vector<std::string> same;
        for (const auto& e : list)
          if (e.digits.size() == slot.digits.size()) same.push_back(e.digits);
        digits = same[static_cast<size_t>(Pick(static_cast<int>(same.size())))];
      }
    } else {
      digits = list[static_cast<size_t>(Pick(static_cast<int>(list.size())))].digits;
    }
    std::vector<std::string> lines;
    // Bring the widget's row into view first, as a player's drag would.
    if (auto scroll = ScrollFor(scene, digits)) lines.push_back("scroll " + Decimal(*scroll));
    lines.push_back("tap number " + digits);
    return lines;
  }

  // The scroll position from 0 to 1 that centres the number's row, or nothing when the widget's
  // centre is already visible, no active widget has these digits, or the content is no wider than
  // its viewport.
  std::optional<double> ScrollFor(GameScene& scene, const std::string& digits) {
    engine::Engine& e = sim_.engine();
    for (int r = 0; r < scene.PanelRowCount(); ++r)
      for (digitfit::TxtInput* w : scene.PanelRow(r)->rowLst) {
        if (w->originalStr != digits || !w->object()->activeSelf()) continue;
        engine::Rect box = e.WorldRect(w->object());
        engine::Rect clip = e.ClipRect(w->object());
        if (clip.Contains({box.x + box.w * 0.5f, box.y + box.h * 0.5f})) return std::nullopt;
        engine::Object* content = scene.scrviewContent;
        engine::Object* viewport = content->parent();
        const double travel = content->size().x - e.WorldRect(viewport).w;
        if (travel <= 0) return std::nullopt;
        const double centre = scene.PanelRow(r)->object()->anchoredPosition().x;
        // With content 2000 wide and a viewport of 750, travel is 1250, and a row centred at 1000
        // gives (1000 - 375) / 1250 = 0.5. A row at 200 would give a negative value and is held at
        // 0.
        return std::clamp((centre - e.WorldRect(viewport).w * 0.5) / travel, 0.0, 1.0);
      }
    return std::nullopt;
  }

  SimSession& sim_;
  // The engine's own generator: a seed deals the same play with every standard library.
  engine::Pcg32 rng_;
  double skill_;
  bool ads_;
};

// Asks a session of its own, so that the ad setting it makes does not carry over into the sessions
// played.
bool AdsAvailable() {
  Session probe;
  SimSession sim = Open(probe);
  return sim.Execute("ads first fill", 1).understood;
}

// Plays one session to its end or to its first broken rule; the steps are kept in s.
Outcome Play(Session& s, int stepsPerSession, bool ads) {
  SimSession sim = Open(s);
  g_trail = Header(s);
  int lineNo = 0;
  for (const auto& line : s.setup) {
    sim.Execute(line, ++lineNo);
    g_trail += line + "\n";
  }
  reliability::PlayChecker checker(sim.engine());
  const double skills[] = {0.0, 0.4, 0.7, 0.9};
  // The changed seed starts the player on another sequence than the setup draw, which uses the
  // plain seed. The remainder by 4 picks the skill, so a seed fixes the style of play as well.
  RandomPlayer player(sim, s.seed ^ 0x5eedu, skills[s.seed % 4], ads);
  Outcome out;
  // The count is checked between calls of Next, so a session can end one step over: 399 steps and
  // a pair of lines make 401.
  while (static_cast<int>(s.steps.size()) < stepsPerSession) {
    for (const std::string& line : player.Next()) {
      s.steps.push_back(line);
      // Added before the line runs, so that a step that crashes is the last one in the trail.
      g_trail += line + "\n";
      out.failure = RunLine(sim, checker, line, ++lineNo);
      if (!out.failure.empty()) {
        out.failedAt = s.steps.size() - 1;
        out.Count(checker);
        return out;
      }
    }
  }
  out.Count(checker);
  return out;
}

struct ShardFigures {
  long steps = 0;
  int sessions = 0;
  Outcome sum;
};

class RandomPlay : public ::testing::TestWithParam<int> {};

// Both the number of test instances and the stride through the levels; the two must agree, or
// levels are skipped or played twice.
constexpr int kShards = 6;

TEST_P(RandomPlay, EveryRuleHoldsUnderRandomTapsAndWaits) {
  const LevelSet& set = Levels();
  ASSERT_FALSE(set.levels.empty()) << "no level found under " << set.dir;
  const int stepsPerSession = EnvInt("DIGITFIT_PLAY_STEPS", 400);
  const int rounds = EnvInt("DIGITFIT_PLAY_ROUNDS", 1);
  const bool ads = AdsAvailable();

  std::signal(SIGSEGV, OnFatalSignal);
  std::signal(SIGABRT, OnFatalSignal);
  std::signal(SIGBUS, OnFatalSignal);
  std::signal(SIGFPE, OnFatalSignal);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(DumpTrail);

  ShardFigures figures;
  // Shards may run one after another in the same process, so the count starts afresh for each.
  g_reloadsCompared = 0;
  const int coinChoices[] = {0, 49, 50, 99, 100, 150, 1000, 100000};
  for (int round = 0; round < rounds; ++round) {
    // Shard 2 takes list positions 2, 8, 14 and so on; together the shards play each level once a
    // round.
    for (size_t k = static_cast<size_t>(GetParam()); k < set.levels.size(); k += kShards) {
      Session s;
      s.level = set.levels[k];
      // Level 3 in round 0 gives 3 * 7919 + 17 = 23774, with remainder 2 by 4 and so skill 0.7;
      // round 1 gives 123777 and skill 0.4. Four rounds take a level through all four skills.
      s.seed = static_cast<uint64_t>(round) * 100003u + static_cast<uint64_t>(s.level) * 7919u + 17u;
      engine::Pcg32 setupRng(s.seed);
      s.setup = {"pref CURRENT_LEVEL " + std::to_string(s.level),
                 "pref TOTAL_COIN " + std::to_string(coinChoices[setupRng.Below(8)]), "tap title.play"};

      const Outcome played = Play(s, stepsPerSession, ads);
      figures.steps += static_cast<long>(s.steps.size());
      figures.sum.completions += played.completions;
      figures.sum.hints += played.hints;
      figures.sum.scans += played.scans;
      figures.sum.rewards += played.rewards;
      ++figures.sessions;
      if (!played.failure.empty()) {
        // The played session is over; a crash while it is being reduced must not be printed as if
        // it had happened there.
        g_trail.clear();
        std::vector<std::string> shortest = Reduce(s, s.steps);
        // Run once more for its message, since the shortened list may fail in another way than the
        // full session.
        Outcome again = Replay(s, shortest);
        std::ostringstream report;
        report << "level " << s.level << ", seed " << s.seed << ", step " << s.steps.size() << ": " << played.failure
               << "\nreproduce it (" << shortest.size() << " of " << s.steps.size()
               << " steps kept; it then fails with: " << again.failure << ") by piping these lines into\n"
               << Header(s).substr(2);
        for (const auto& line : s.setup) report << line << "\n";
        for (const auto& line : shortest) report << line << "\n";
        report << "state\n";
        // FAIL leaves the test at once: the shard's remaining levels are not played and its
        // figures are not printed.
        FAIL() << report.str();
      }
    }
  }
  g_trail.clear();
  std::cout << "random play, shard " << GetParam() << ": " << figures.sessions << " sessions, " << figures.steps
            << " steps; " << figures.sum.completions << " levels completed, " << figures.sum.hints << " hints, "
            << figures.sum.scans << " scans, " << figures.sum.rewards << " rewards, " << g_reloadsCompared
            << " reloads of a board at rest compared; levels from " << set.dir
            << (ads ? ", with ads" : ", without ads") << "\n";
  RecordProperty("steps", static_cast<int>(figures.steps));
  RecordProperty("completions", figures.sum.completions);
}

// The end of Range is exclusive, so the shards are 0 to 5.
INSTANTIATE_TEST_SUITE_P(Shards, RandomPlay, ::testing::Range(0, kShards));

}  // namespace
