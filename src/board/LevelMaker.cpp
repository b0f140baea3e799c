// The levels made on the device: what each one is made from, the checks it must pass and its
// stand-in, and the background work that makes them a slice at a time.

#include "board/LevelMaker.h"

#include <algorithm>
#include <array>
#include <cstdio>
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
// The seeds of the tries after the first, apart from every other seed.
constexpr std::uint64_t kRetrySeed = 0x61676169ULL;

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

// The generator's seed for each try at a level: the first is the recipe's own, the next ones a fixed
// sequence drawn from it and the level's number, so a retry too is the same on every device.
std::uint64_t SeedOfTry(const Recipe& r, int n, int attempt) {
  if (attempt == 0) return r.seed;
  const std::uint64_t number = static_cast<std::uint64_t>(static_cast<int64_t>(n));
  return levelgen::MixSeed(levelgen::MixSeed(r.seed ^ kRetrySeed, number), static_cast<std::uint64_t>(attempt));
}

bool Passes(const Recipe& r, const std::string& text) {
  return !text.empty() && levelgen::CheckShippedLevel(text, r.curveIndex).ok;
}

// What a kept level must have been made from to be taken for its level: everything its recipe
// holds, and the tries. A generator that makes other levels bumps kMakerVersion.
constexpr std::uint64_t kMakerVersion = 1;

std::uint64_t Fingerprint(const LevelId& id) {
  const Recipe r = RecipeOf(id);
  const levelgen::Target& t = r.target;
  std::uint64_t h = levelgen::MixSeed(kMakerVersion, static_cast<std::uint64_t>(id.kind == LevelId::Kind::Daily));
  auto mix = [&h](std::int64_t v) { h = levelgen::MixSeed(h, static_cast<std::uint64_t>(v)); };
  mix(id.n);
  mix(static_cast<std::int64_t>(r.seed));
  mix(static_cast<std::int64_t>(r.renameSeed));
  for (const std::int64_t v : {std::int64_t{r.curveIndex}, std::int64_t{r.standIn}, std::int64_t{kMadeLevelTries},
                               std::int64_t{t.index}, std::int64_t{t.rows}, std::int64_t{t.cols},
                               std::int64_t{t.numbers}, std::int64_t{t.cells}, std::int64_t{t.effort},
                               std::int64_t{t.effortLo}, std::int64_t{t.effortHi}, std::int64_t{t.aimLo},
                               std::int64_t{t.aimHi}, std::int64_t{t.rest}, std::int64_t{t.allowed},
                               std::int64_t{t.required}, std::int64_t{t.minLookAhead}, std::int64_t{t.minHardest},
                               std::int64_t{t.visibleStart}, std::int64_t{t.oneSlotPerLength},
                               std::int64_t{t.familyPermille}, std::int64_t{t.attempts}, std::int64_t{t.iterations}})
    mix(v);
  for (const int w : t.lengthWeights) mix(w);
  return h;
}

// One level on its way: the generator's tries, one after the other, until one passes every check of
// a shipped level at its place, or the tries run out and the stand-in is taken. The outcome depends
// on the level alone, not on how the work is sliced.
class Making {
 public:
  explicit Making(const LevelId& id) : id_(id), recipe_(RecipeOf(id)), generation_(recipe_.seed, recipe_.target) {}

  // About `budget` units of the generator's work (a finished try's checks come on top: they cost
  // less than a slice); true once the level is made.
  bool Step(long budget, engine::IResources& resources) {
    if (done_) return true;
    if (!generation_.Step(budget)) return false;
    if (Passes(recipe_, generation_.result().text)) {
      text_ = generation_.result().text;
      done_ = true;
    } else if (++attempt_ < kMadeLevelTries) {
      // The next try starts in the next slice.
      generation_ = levelgen::Generation(SeedOfTry(recipe_, id_.n, attempt_), recipe_.target);
      return false;
    } else {
      text_ = StandIn(recipe_, resources);
      standIn_ = true;
      done_ = true;
    }
    return true;
  }
  const std::string& text() const { return text_; }
  int tries() const { return std::min(attempt_ + 1, kMadeLevelTries); }
  bool standIn() const { return standIn_; }

 private:
  LevelId id_;
  Recipe recipe_;
  levelgen::Generation generation_;
  int attempt_ = 0;
  bool done_ = false;
  bool standIn_ = false;
  std::string text_;
};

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

MadeLevel MakeLevel(const LevelId& id, engine::IResources& resources) {
  Making making(id);
  while (!making.Step(std::numeric_limits<long>::max(), resources)) {
  }
  return {making.text(), making.tries(), making.standIn()};
}

std::string MakeLevelText(const LevelId& id, engine::IResources& resources) { return MakeLevel(id, resources).text; }

// ---------------------------------------------------------------- kept across restarts

namespace {

constexpr const char* kKeptHeader = "# digitfit made levels 1";
constexpr const char* kKeptName = "made";

// A check on the text itself, so that a changed character is found even where the level it makes
// would still pass (FNV-1a).
std::uint64_t TextSum(const std::string& text) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  return h;
}

// A level's text on one line: its line ends and backslashes escaped.
std::string OneLine(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

std::optional<std::string> FromOneLine(const std::string& line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\') {
      out += line[i];
      continue;
    }
    if (++i == line.size()) return std::nullopt;
    if (line[i] == 'n') out += '\n';
    else if (line[i] == 'r') out += '\r';
    else if (line[i] == '\\') out += '\\';
    else return std::nullopt;
  }
  return out;
}

}  // namespace

std::string KeptLevelsText(const std::vector<std::pair<LevelId, std::string>>& levels) {
  std::string out = std::string(kKeptHeader) + "\n";
  for (const auto& [id, text] : levels) {
    if (id.Shipped() || text.empty()) continue;
    out += std::string(id.kind == LevelId::Kind::Daily ? "D " : "L ") + std::to_string(id.n) + " " +
           std::to_string(Fingerprint(id)) + " " + std::to_string(TextSum(text)) + " " + OneLine(text) + "\n";
  }
  return out;
}

std::vector<std::pair<LevelId, std::string>> ReadKeptLevels(const std::string& text, engine::IResources& resources) {
  std::vector<std::pair<LevelId, std::string>> levels;
  size_t at = 0;
  bool first = true;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();  // a last line cut short fails its checks below
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (first) {
      if (line != kKeptHeader) return {};
      first = false;
      continue;
    }
    char kind = 0;
    long long n = 0;
    unsigned long long fingerprint = 0, sum = 0;
    int used = 0;
    if (std::sscanf(line.c_str(), "%c %lld %llu %llu %n", &kind, &n, &fingerprint, &sum, &used) != 4 || used <= 0 ||
        (kind != 'L' && kind != 'D') || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
      continue;
    const LevelId id = kind == 'D' ? LevelId::Daily(static_cast<int>(n)) : LevelId::Numbered(static_cast<int>(n));
    if (id.Shipped() || fingerprint != Fingerprint(id)) continue;
    const std::optional<std::string> level = FromOneLine(line.substr(static_cast<size_t>(used)));
    if (!level || TextSum(*level) != sum) continue;
    // The checks that a level just made passes, or else its stand-in exactly.
    const Recipe recipe = RecipeOf(id);
    if (!Passes(recipe, *level) && *level != StandIn(recipe, resources)) continue;
    std::erase_if(levels, [&id](const auto& kept) { return kept.first == id; });
    levels.emplace_back(id, *level);
  }
  return levels;
}

// ---------------------------------------------------------------- the background work

struct LevelMaker::Job {
  explicit Job(const LevelId& level) : making(level) {}
  Making making;
};

LevelMaker::LevelMaker() = default;
LevelMaker::~LevelMaker() = default;

void LevelMaker::Awake() {
  engine::RegisterSingleton(Inst, this, true);
  Restore();
}

void LevelMaker::Restore() {
  const std::optional<std::string> text = engine().prefs().SideText(kKeptName);
  if (!text) return;
  for (auto& [id, level] : ReadKeptLevels(*text, engine().resources())) {
    made_[id] = std::move(level);
    madeOrder_.push_back(id);
  }
  while (madeOrder_.size() > kKept) {
    made_.erase(madeOrder_.front());
    madeOrder_.pop_front();
  }
}

void LevelMaker::Remember() {
  std::vector<std::pair<LevelId, std::string>> levels;
  for (const LevelId& id : madeOrder_) levels.emplace_back(id, made_.at(id));
  // A store that cannot keep them loses nothing: they are made again after a restart.
  engine().prefs().SetSideText(kKeptName, KeptLevelsText(levels));
}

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
  Remember();
}

std::string LevelMaker::Text(const LevelId& id) {
  if (auto at = made_.find(id); at != made_.end()) return at->second;
  Job& job = JobFor(id);
  while (!job.making.Step(std::numeric_limits<long>::max(), engine().resources())) {
  }
  Keep(id, job.making.text());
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
  if (job.making.Step(kSliceWork, engine().resources())) {
    Keep(id, job.making.text());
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
