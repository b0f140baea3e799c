// The levels made on the device: what each one is made from, the checks it must pass and its
// stand-in, and the background work that makes them a slice at a time.

#include "board/LevelMaker.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

#include "board/SceneNames.h"
#include "data/Common.h"
#include "engine/WidgetBuilders.h"
#include "levelgen/check.h"
#include "levelgen/generator.h"
#include "levelgen/prng.h"

namespace digitfit {

namespace {

// The seed of the daily puzzles, apart from the levels' own.
constexpr std::uint64_t kDailySeed = 0x6461696c79ULL;

// The days' places on the curve, Monday first: a level of the kind shipped there, never a rest
// level nor one that brings a technique in.
constexpr std::array<int, 7> kDailyCurve = {52, 88, 124, 161, 196, 232, 268};

// The last shipped levels, whose place on the curve a level past them takes: a stand-in comes from
// among them, a rest level for a rest level.
constexpr int kTopBand = 30;

// How one level is made: the generator's seed and target, and the index of the curve that its
// checks hold it to.
struct Recipe {
  std::uint64_t seed = 0;
  levelgen::Target target;
  int curveIndex = 0;
  // The shipped level that stands in for it, and the seed of the renaming of its digits.
  int standIn = 0;
  std::uint64_t renameSeed = 0;
};

Recipe RecipeOf(const LevelId& id) {
  Recipe r;
  if (id.kind == LevelId::Kind::Daily) {
    r.curveIndex = DailyCurveIndex(id.n);
    r.seed = levelgen::MixSeed(kDailySeed, static_cast<std::uint64_t>(static_cast<int64_t>(id.n)));
    r.target = levelgen::DeviceTarget(r.curveIndex);
    r.standIn = r.curveIndex;
  } else {
    r.curveIndex = id.n;
    r.seed = levelgen::kDefaultSeed;
    r.target = levelgen::TargetFor(id.n);
    // Of the top band's levels, one that rests as this one does.
    std::vector<int> band;
    for (int k = Common::MAX_LEVEL - kTopBand; k < Common::MAX_LEVEL; ++k)
      if (levelgen::TargetFor(k).rest == r.target.rest) band.push_back(k);
    r.standIn = band[static_cast<size_t>(id.n) % band.size()];
  }
  r.renameSeed = levelgen::MixSeed(r.seed ^ 0x7e57a1d5ULL, static_cast<std::uint64_t>(static_cast<int64_t>(id.n)));
  return r;
}

// The stand-in: the shipped level of the place, its digits 1 to 9 renamed (0 stays, so that no
// number starts with it), which keeps every rule and the reasoning the level takes; as shipped when
// the renaming would not pass. Empty when the shipped level is missing: the scene then says that the
// level could not be loaded.
std::string StandIn(const Recipe& r, engine::IResources& resources) {
  const std::optional<std::string> shipped = resources.LoadText("Data/lst_" + std::to_string(r.standIn));
  if (!shipped) return "";
  const levelgen::ParseResult parsed = levelgen::ParseLevel(*shipped);
  if (!parsed.ok) return *shipped;
  std::array<char, 10> to{};
  std::array<int, 9> digits{};
  std::iota(digits.begin(), digits.end(), 1);
  levelgen::Pcg32 rng(r.renameSeed);
  rng.Shuffle(digits);
  to[0] = '0';
  for (size_t d = 1; d < to.size(); ++d) to[d] = static_cast<char>('0' + digits[d - 1]);
  const std::string renamed = levelgen::FormatLevel(levelgen::RenameDigits(parsed.level, to));
  return levelgen::CheckLevelText(renamed).ok ? renamed : *shipped;
}

// What the generator made, when it passes every check of a shipped level at its place; else the
// stand-in.
std::string Checked(const Recipe& r, const levelgen::Generated& made, engine::IResources& resources) {
  if (!made.text.empty() && levelgen::CheckShippedLevel(made.text, r.curveIndex).ok) return made.text;
  return StandIn(r, resources);
}

}  // namespace

int Weekday(int day) { return ((day % 7) + 7 + 3) % 7; }  // 1970-01-01 was a Thursday

int DailyCurveIndex(int day) { return kDailyCurve[static_cast<size_t>(Weekday(day))]; }

void StartPlay(engine::Engine& e, const Play& play) {
  if (LevelMaker* maker = LevelMaker::Inst.In(e)) {
    maker->StartPlay(play);
    return;
  }
  RequestPlay(e, play);
  e.LoadScene(kGameScene);
}

std::string StandInLevelText(const LevelId& id, engine::IResources& resources) { return StandIn(RecipeOf(id), resources); }

std::string MakeLevelText(const LevelId& id, engine::IResources& resources) {
  const Recipe r = RecipeOf(id);
  return Checked(r, levelgen::Generate(r.seed, r.target), resources);
}

// ---------------------------------------------------------------- the background work

struct LevelMaker::Job {
  explicit Job(const LevelId& level) : id(level), recipe(RecipeOf(level)), generation(recipe.seed, recipe.target) {}
  LevelId id;
  Recipe recipe;
  levelgen::Generation generation;
};

LevelMaker::LevelMaker() = default;
LevelMaker::~LevelMaker() = default;

void LevelMaker::Awake() { engine::RegisterSingleton(Inst, this, true); }

bool LevelMaker::Ready(const LevelId& id) const { return id.Shipped() || made_.count(id) != 0; }

LevelMaker::Job& LevelMaker::JobFor(const LevelId& id) {
  auto& job = jobs_[id];
  if (!job) job = std::make_unique<Job>(id);
  return *job;
}

void LevelMaker::Keep(const LevelId& id, std::string text) {
  jobs_.erase(id);
  std::erase(queue_, id);
  made_[id] = std::move(text);
  madeOrder_.push_back(id);
  while (madeOrder_.size() > kKept) {
    made_.erase(madeOrder_.front());
    madeOrder_.pop_front();
  }
}

std::string LevelMaker::Text(const LevelId& id) {
  if (auto at = made_.find(id); at != made_.end()) return at->second;
  Job& job = JobFor(id);
  job.generation.Step(std::numeric_limits<long>::max());
  const Recipe recipe = job.recipe;
  Keep(id, Checked(recipe, job.generation.result(), engine().resources()));
  return made_.at(id);
}

void LevelMaker::Prepare(const LevelId& id) {
  if (Ready(id) || std::find(queue_.begin(), queue_.end(), id) != queue_.end()) return;
  queue_.push_back(id);
  Schedule();
}

void LevelMaker::StartPlay(const Play& play) {
  const LevelId id = play.Level();
  RequestPlay(engine(), play);
  if (Ready(id)) {
    waiting_.reset();
    ShowWaiting(false);
    engine().LoadScene(kGameScene);
    return;
  }
  // What the player waits for goes first.
  std::erase(queue_, id);
  queue_.push_front(id);
  waiting_ = play;
  ShowWaiting(true);
  Schedule();
}

bool LevelMaker::CancelWaiting() {
  if (!waiting_) return false;
  waiting_.reset();
  ShowWaiting(false);
  return true;
}

void LevelMaker::Schedule() {
  if (scheduled_ || queue_.empty()) return;
  scheduled_ = true;
  // Due at once: each slice waits at least for the next advance of the clock, so a front end draws
  // and takes input between two slices.
  StartRoutine(0.0, [this] { Slice(); });
}

void LevelMaker::Slice() {
  scheduled_ = false;
  if (queue_.empty()) return;
  ++slices_;
  const LevelId id = queue_.front();
  Job& job = JobFor(id);
  if (job.generation.Step(kSliceWork)) {
    // The checks cost less than a slice of the generator's own work.
    const Recipe recipe = job.recipe;
    Keep(id, Checked(recipe, job.generation.result(), engine().resources()));
    // The scene's start is work of its own: it waits for the next advance, apart from the slice.
    if (waiting_ && waiting_->Level() == id)
      StartRoutine(0.0, [this, id] {
        if (!waiting_ || waiting_->Level() != id) return;
        const Play play = *waiting_;
        waiting_.reset();
        ShowWaiting(false);
        RequestPlay(engine(), play);
        engine().LoadScene(kGameScene);
      });
  }
  Schedule();
}

void LevelMaker::ShowWaiting(bool shown) {
  if (shown && !notice_) {
    // Over every scene, taking every tap meanwhile: the level is on its way.
    notice_ = engine::Box(nullptr, "Preparing", engine::Stretch());
    notice_->sortOrder = 100;
    engine().DontDestroyOnLoad(notice_);
    engine::AddImage(notice_, ToColor(Color32{0, 0, 0, 170}));
    engine::AddLabel(notice_, "Text", engine::PinMiddle(0, 620, 750, 90), "PREPARING THE LEVEL...", 44,
                     ToColor(Color32{255, 255, 255, 255}), true);
  }
  if (notice_) notice_->SetActive(shown);
}

}  // namespace digitfit
