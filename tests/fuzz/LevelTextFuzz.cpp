// Any text at all through the level loader. A text it refuses must come with a reason; a text it
// takes must give a grid and numbers that say exactly what the lines say, the same with any line
// ends; and a small level it takes is then played through the real game scene, whatever its shape,
// with the rules of play checked after every tap.
#include <cstdint>
#include <string>

#include "TestEnv.h"
#include "adsim/SimAdNetworks.h"
#include "board/GameScene.h"
#include "data/Common.h"
#include "fuzz/FuzzCheck.h"
#include "reliability/PlayChecks.h"
#include "scenes/DialogTable.h"
#include "scenes/Scenes.h"
#include "ui/ConfirmDialog.h"
#include "ui/Dialogs.h"
#include "ui/GameFace.h"

namespace {

namespace Common = digitfit::Common;
using digitfit::GameFace;
using digitfit::GameScene;
using digitfit::Grid;
using digitfit::NumberEntry;

struct Parsed {
  bool ok = false;
  std::string error;
  Grid grid;
  int rows = 0;
  int cols = 0;
  std::vector<NumberEntry> list;
};

Parsed Parse(const std::string& text) {
  Parsed p;
  auto list = Common::ParseLevelText(text, "Data/lst_0", p.grid, p.rows, p.cols, &p.error);
  p.ok = list.has_value();
  if (list) p.list = std::move(*list);
  return p;
}

bool SameLevel(const Parsed& a, const Parsed& b) {
  if (a.ok != b.ok) return false;
  if (!a.ok) return true;
  if (a.rows != b.rows || a.cols != b.cols || a.list.size() != b.list.size()) return false;
  for (int r = 0; r < a.rows; ++r)
    for (int c = 0; c < a.cols; ++c)
      if (a.grid(r, c).digit != b.grid(r, c).digit || a.grid(r, c).state != b.grid(r, c).state) return false;
  for (size_t i = 0; i < a.list.size(); ++i)
    if (a.list[i].cells != b.list[i].cells || a.list[i].digits != b.list[i].digits ||
        a.list[i].direction != b.list[i].direction)
      return false;
  return true;
}

void CheckLoaded(const Parsed& p) {
  if (!p.ok) {
    FUZZ_REQUIRE(p.error.rfind("Data/lst_0", 0) == 0, "a refused level text must say why, naming it: '" + p.error + "'");
    return;
  }
  FUZZ_REQUIRE(p.rows > 0 && p.cols > 0, "a loaded grid has rows and columns");
  FUZZ_REQUIRE(p.grid.rows() == p.rows && p.grid.cols() == p.cols, "the grid has the size the first line gives");
  // Every listed cell holds the digit and state of the last line that lists it; every other
  // position stays blank.
  Grid expected(p.rows, p.cols);
  for (const NumberEntry& e : p.list) {
    FUZZ_REQUIRE(e.cells.size() >= 2, "a number has at least two cells");
    FUZZ_REQUIRE(e.digits.size() == e.cells.size(), "a number has one digit per cell");
    FUZZ_REQUIRE(e.filledStr.empty() && !e.isFilled, "a loaded number is not placed");
    const bool vertical = e.cells[0].row != e.cells[1].row;
    FUZZ_REQUIRE(e.direction == (vertical ? digitfit::VER : digitfit::HOR), "the direction follows the first two cells");
    for (size_t i = 0; i < e.cells.size(); ++i) {
      FUZZ_REQUIRE(p.grid.Contains(e.cells[i].row, e.cells[i].col), "a number's cell lies in the grid");
      FUZZ_REQUIRE(e.digits[i] >= '0' && e.digits[i] <= '9', "a digit is one character 0 to 9");
      expected.at(e.cells[i]).digit = e.digits[i] - '0';
    }
  }
  for (int r = 0; r < p.rows; ++r)
    for (int c = 0; c < p.cols; ++c) {
      const auto& cell = p.grid(r, c);
      FUZZ_REQUIRE(cell.digit == expected(r, c).digit, "a cell holds the digit of the last line that lists it");
      FUZZ_REQUIRE(cell.state == digitfit::HIDDEN || (cell.digit >= 0 && cell.state == digitfit::EXPOSED_INITIALLY),
                   "a cell's state is 0, or 1 on a listed cell");
      FUZZ_REQUIRE(cell.cellBtn == nullptr, "a loaded cell has no widget yet");
    }
}

std::string WithoutCarriageReturns(const std::string& text) {
  std::string out = text;
  std::erase(out, '\r');
  return out;
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

// Plays the level through the game: each slot selected by tapping its cells, then its own number
// or another one, the dialogs answered, the routines waited out, a hint, a scan, the scene loaded
// again over the board it kept, and a reset.
class LevelPlay {
 public:
  explicit LevelPlay(const std::string& text) : text_(text) {
    env_.resources.Put("Data/lst_0", text);
    env_.prefs.SetInt(Common::KEY_TOTAL_COIN, 1000);
    auto* networks = digitfit::adsim::SimAdNetworks::Create(env_.engine, "rewardedVideo");
    digitfit::InstallGame(env_.engine, networks->first(), networks->second());
    env_.engine.LoadScene(digitfit::kGameScene);
    checker_.Rebase();
  }

  void Run() {
    Check();
    GameScene* scene = GameScene::Inst.Get();
    FUZZ_REQUIRE(scene && !scene->levelFailed, "a level text that loads builds a board");
    for (int pass = 0; pass < 2 && Playing(); ++pass) {
      const size_t n = std::min<size_t>(GameScene::Inst.Get()->numberLst.size(), 60);
      for (size_t i = 0; i < n && Playing(); ++i) PlaySlot(i, pass);
      if (pass == 0 && Playing()) {
        Click(GameFace::Inst.Get()->btnHint);
        Settle();
        Click(GameFace::Inst.Get()->btnScan);
        Settle();
      }
    }
    if (Playing()) {
      env_.engine.RunEvent([this] { env_.engine.LoadScene(digitfit::kGameScene); });
      Check();
      Settle();
    }
    if (Playing()) {
      Click(GameFace::Inst.Get()->btnSettings);
      Shown<digitfit::Settings>([this](digitfit::Settings& s) { Click(s.btnResetGame); });
      Shown<digitfit::Confirm>([this](digitfit::Confirm& c) { Click(c.btnOk); });
      Check();
    }
    Settle();
  }

 private:
  template <class Dialog, class F>
  bool Shown(F&& act) {
    GameFace* face = GameFace::Inst.Get();
    if (!face) return false;
    for (const digitfit::DialogRow& dialog : digitfit::GameDialogs())
      if (engine::Object* canvas = dialog.Root(*face); canvas && canvas->activeInHierarchy())
        if (auto* d = canvas->GetComponent<Dialog>()) {
          act(*d);
          return true;
        }
    return false;
  }

  bool Playing() {
    GameScene* scene = GameScene::Inst.Get();
    return scene && !scene->levelFailed && !Shown<digitfit::Success>([](digitfit::Success&) {});
  }

  void Check() {
    const std::string why = checker_.AfterStep("");
    if (!why.empty()) FuzzFailure(why + "\nlevel text:\n" + text_.substr(0, 4000));
  }

  void Click(engine::Button* button) {
    if (!button) return;
    env_.engine.RunEvent([button] { button->Click(); });
    Check();
  }

  void PlaySlot(size_t i, int pass) {
    GameScene* scene = GameScene::Inst.Get();
    const NumberEntry& e = scene->numberLst[i];
    if (e.isFilled) return;
    for (size_t t = 0; t < 3 && scene->selectedIdx != static_cast<int>(i); ++t) {
      const auto& cell = scene->mapInfo.at(e.cells[t % e.cells.size()]);
      if (cell.cellBtn) Click(cell.cellBtn->GetComponent<engine::Button>());
    }
    if (scene->selectedIdx != static_cast<int>(i)) return;
    const auto& list = scene->numberLst;
    const std::string number = pass == 0 ? e.digits : list[(i + 1) % list.size()].digits;
    if (digitfit::TxtInput* w = scene->FindNumberWidget(number)) Click(w->object()->GetComponent<engine::Button>());
    Settle();
  }

  // Answers whatever dialog is up and waits out every routine, a bounded number of times.
  void Settle() {
    for (int round = 0; round < 40; ++round) {
      bool acted = Shown<digitfit::Alert>([this](digitfit::Alert& a) { Click(a.btnClose); }) ||
                   Shown<digitfit::Suggestion>([this, round](digitfit::Suggestion& s) {
                     Click(round == 0 ? s.btnOk : s.btnClose);
                   }) ||
                   Shown<digitfit::Settings>([this](digitfit::Settings& s) { Click(s.btnClose); }) ||
                   Shown<digitfit::Confirm>([this](digitfit::Confirm& c) { Click(c.btnClose); }) ||
                   Shown<digitfit::Success>([this](digitfit::Success& s) { Click(s.btnNext); });
      auto next = env_.engine.SecondsToNextRoutine();
      if (next) {
        env_.engine.Advance(*next + 0.001);
        Check();
      } else if (!acted) {
        return;
      }
    }
  }

  std::string text_;
  TestEnv env_;
  reliability::PlayChecker checker_{env_.engine};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Parsed parsed = Parse(text);
  CheckLoaded(parsed);
  if (text.size() < (1u << 18)) {
    const std::string bare = WithoutCarriageReturns(text);
    FUZZ_REQUIRE(SameLevel(parsed, Parse(bare)), "carriage returns change what a level text says");
    FUZZ_REQUIRE(SameLevel(parsed, Parse(WithCrLf(bare))), "line ends of CR LF change what a level text says");
  }
  if (parsed.ok && parsed.rows * parsed.cols <= 1024 && parsed.list.size() <= 150) LevelPlay(text).Run();
  return 0;
}
