#include "apps/sim/SimSession.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <cmath>
#include <optional>
#include <string_view>

#include "adsim/SimAdNetworks.h"
#include "board/GameScene.h"
#include "data/Common.h"
#include "engine/Keys.h"
#include "platform/DirResources.h"
#include "platform/FilePrefs.h"
#include "scenes/Scenes.h"
#include "apps/shared/cli/CommandLine.h"
#include "ui/MoveDialog.h"

namespace digitfit::sim {

using nlohmann::json;

namespace {

using inspect::Join;
using inspect::Line;
using inspect::ToInt;
using inspect::Words;

// A plain decimal such as 3, 0.5 or -2.25; nothing for anything else (no exponents, no inf or nan).
std::optional<double> ToDecimal(const std::string& s) {
  if (s.empty() || s.size() > 32) return std::nullopt;
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  bool digit = false;
  bool dot = false;
  for (size_t j = i; j < s.size(); ++j) {
    if (s[j] >= '0' && s[j] <= '9')
      digit = true;
    else if (s[j] == '.' && !dot)
      dot = true;
    else
      return std::nullopt;
  }
  if (!digit) return std::nullopt;
  return std::stod(s);
}

}  // namespace

namespace {

// A pixel of the headless screen is a point, as a CSS pixel is in the browser.
constexpr float kScreenDpi = engine::kPointsPerInch;

}  // namespace

SimSession::SimSession(const Options& options) : services_(options.seed) {
  services_.screen.Set(options.screenWidth, options.screenHeight, kScreenDpi);
  engine::Services services = services_.services();
  if (!options.prefsPath.empty()) {
    filePrefs_ = std::make_unique<platform::FilePrefs>(options.prefsPath, &services_.log,
                                                      platform::FilePrefs::Origin::Named, options.files);
    services.prefs = filePrefs_.get();
  }
  resources_ = std::make_unique<platform::DirResources>(options.assetsDir);
  services.resources = resources_.get();
  if (options.date)
    services_.calendar.Set(*options.date);
  else
    services.calendar = &localCalendar_;
  game_ = std::make_unique<session::GameSession>(services);
  inspector_ = std::make_unique<inspect::Inspector>(engine(), networks());
  pointer_ = std::make_unique<engine::PointerInput>(engine());
  game_->Start(options.start == "game" ? kGameScene : kTitleScene);
}

engine::Button* SimSession::BackButton() {
  if (engine::Button* close = networks().VideoCloseButton()) return close;
  return digitfit::BackButton(engine());
}

SimSession::~SimSession() = default;

void SimSession::SetScreen(int width, int height) {
  services_.screen.Set(width, height, kScreenDpi);
  engine().MarkLayoutDirty();
}

engine::Object* SimSession::ResolveWidget(const std::vector<std::string>& w, size_t first, std::string& error) {
  return inspector_->ResolveWidget(w, first, error);
}

engine::Object* SimSession::ResolveArea(const std::vector<std::string>& w, size_t first) {
  return inspector_->ResolveArea(w, first);
}

namespace {

using Result = SimSession::Result;

// The protocol's canvas has its origin at the top left, the engine's at the bottom left.
engine::Vec2 FromTop(const engine::Engine& e, float x, float y) { return {x, e.CanvasHeight() - y}; }

// The canvas point of the protocol's X and Y, or nothing when they are not two numbers.
std::optional<engine::Vec2> CanvasPoint(const engine::Engine& e, const std::string& x, const std::string& y) {
  auto px = ToDecimal(x);
  auto py = ToDecimal(y);
  if (!px || !py) return std::nullopt;
  return FromTop(e, static_cast<float>(*px), static_cast<float>(*py));
}

// A command's handler gets the line's words, the command's name first, in the number its shape
// asks for; it returns why it refuses the line, empty when it understood it.

std::string Tap(SimSession& sim, const Words& w, Result&) {
  std::string error;
  engine::Object* target = sim.ResolveWidget(w, 1, error);
  if (!target) return error;
  if (!sim.engine().IsShown(target)) return Join(w, 1) + " is not shown";
  const engine::Rect r = sim.engine().WorldRect(target);
  sim.engine().Tap({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
  return {};
}

std::string Press(SimSession& sim, const Words& w, Result&) {
  auto point = CanvasPoint(sim.engine(), w[1], w[2]);
  if (!point) return "press needs two numbers";
  sim.pointer().Press(*point);
  sim.pointer().Release(*point);
  return {};
}

// The phone's back key: a playing video's close button, else the game's own back.
std::string Back(SimSession& sim, const Words&, Result& result) {
  if (!sim.game().Back()) result.output.push_back(Line(json{{"back", "quit"}}));
  return {};
}

// Farther than a tap may wander, with room to spare.
constexpr float kLeastDrag = 20.0f;

std::string Drag(SimSession& sim, const Words& w, Result&) {
  auto from = CanvasPoint(sim.engine(), w[1], w[2]);
  auto to = CanvasPoint(sim.engine(), w[3], w[4]);
  if (!from || !to) return "drag needs four numbers";
  if (std::hypot(to->x - from->x, to->y - from->y) < kLeastDrag)
    return "drag needs points at least " + std::to_string(static_cast<int>(kLeastDrag)) + " apart (a shorter one is a tap)";
  engine::PointerInput& pointer = sim.pointer();
  pointer.Press(*from);
  pointer.Move(*to);
  pointer.Release(*to);
  return {};
}

constexpr std::string_view kPinchUsage = "pinch needs X, Y and a factor from 0.05 to 20";

std::string Pinch(SimSession& sim, const Words& w, Result&) {
  auto centre = CanvasPoint(sim.engine(), w[1], w[2]);
  auto f = ToDecimal(w[3]);
  if (!centre || !f || *f < 0.05 || *f > 20) return std::string(kPinchUsage);
  // Two fingers side by side, spread from 120 units apart by the factor.
  constexpr float kHalfSpread = 60.0f;
  const float d = kHalfSpread * static_cast<float>(*f);
  engine::PointerInput& pointer = sim.pointer();
  pointer.PinchStart({centre->x - kHalfSpread, centre->y}, {centre->x + kHalfSpread, centre->y});
  pointer.PinchMove({centre->x - d, centre->y}, {centre->x + d, centre->y});
  pointer.PinchEnd();
  return {};
}

constexpr std::string_view kKeyUsage = "key takes left, right, up, down, space, enter, backspace, tab, h, s or a digit";

std::optional<engine::KeyPress> KeyNamed(const std::string& name) {
  using engine::Key;
  static const std::pair<std::string_view, Key> named[] = {
      {"left", Key::Left},   {"right", Key::Right}, {"up", Key::Up},   {"down", Key::Down},
      {"space", Key::Space}, {"enter", Key::Enter}, {"backspace", Key::Backspace}, {"tab", Key::Tab}};
  for (const auto& [n, k] : named)
    if (name == n) return engine::KeyPress{k};
  if (name == "h" || name == "s") return engine::KeyPress{Key::Letter, name[0]};
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return engine::KeyPress{Key::Digit, name[0]};
  return std::nullopt;
}

std::string KeyCommand(SimSession& sim, const Words& w, Result&) {
  auto key = KeyNamed(w[1]);
  if (!key) return std::string(kKeyUsage);
  engine::PressKey(sim.engine(), *key);
  return {};
}

std::string Wait(SimSession& sim, const Words& w, Result&) {
  auto s = ToDecimal(w[1]);
  if (!s || *s < 0 || *s > 1e6) return "wait needs a number of seconds from 0 to 1000000";
  if (!sim.engine().CanAdvance(*s)) return "wait would run the clock past its end";
  sim.engine().AdvanceThrough(*s);
  return {};
}

constexpr std::string_view kLoadUsage = "load takes Title or GameScene";

std::string Load(SimSession& sim, const Words& w, Result&) {
  if (w[1] != kTitleScene && w[1] != kGameScene) return std::string(kLoadUsage);
  sim.engine().RunEvent([&] { sim.engine().LoadScene(w[1]); });
  return {};
}

constexpr std::string_view kScrollUsage = "scroll needs a value from 0 to 1";

std::string Scroll(SimSession& sim, const Words& w, Result&) {
  auto v = ToDecimal(w[1]);
  if (!v || *v < 0 || *v > 1) return std::string(kScrollUsage);
  GameScene* scene = GameScene::Inst.Get();
  if (sim.engine().sceneName() != kGameScene || !scene) return "scroll needs the game scene";
  auto* scroll = scene->scrView->GetComponent<engine::ScrollRect>();
  sim.engine().RunEvent([&] { scroll->horizontalScrollbar->SetValue(static_cast<float>(*v)); });
  return {};
}

std::string Pref(SimSession& sim, const Words& w, Result&) {
  auto v = ToInt(w[2]);
  if (!v) return "pref needs an integer value";
  if (!engine::IsValidPrefKey(w[1])) return "pref key '" + w[1] + "' cannot be stored";
  sim.engine().RunEvent([&] { Common::SetInt(w[1], *v); });
  return {};
}

constexpr std::string_view kAdsUsage =
    "ads takes first fill|nofill, second fill|nofill|unsupported or video complete|fail";

std::string Ads(SimSession& sim, const Words& w, Result&) {
  adsim::SimAdNetworks& networks = sim.networks();
  const std::string setting = Join(w, 1);
  if (setting == "first fill" || setting == "first nofill") {
    networks.first().fill = setting == "first fill";
  } else if (setting == "second fill" || setting == "second nofill") {
    networks.second().supported = true;
    networks.second().fill = setting == "second fill";
  } else if (setting == "second unsupported") {
    networks.second().supported = false;
  } else if (setting == "video complete" || setting == "video fail") {
    networks.SetNextVideoFails(setting == "video fail");
  } else {
    return std::string(kAdsUsage);
  }
  return {};
}

// The game goes to the background (another app in front, the phone locked, the window left) and
// comes back: the time a level takes counts only while it is in front.
std::string Background(SimSession& sim, const Words&, Result&) {
  sim.engine().RunEvent([&] { sim.engine().SetInFront(false); });
  return {};
}

std::string Foreground(SimSession& sim, const Words&, Result&) {
  sim.engine().RunEvent([&] { sim.engine().SetInFront(true); });
  return {};
}

const std::string kScreenUsage = "screen needs WIDTHxHEIGHT, each from " + std::to_string(cli::kLeastSide) + " to " +
                                 std::to_string(cli::kMostSide);

// The screen changes size, as a phone turned or a window resized: the game lays itself out anew.
std::string ScreenCommand(SimSession& sim, const Words& w, Result&) {
  int width = 0;
  int height = 0;
  if (!cli::ParseSize(w[1], width, height)) return kScreenUsage;
  sim.SetScreen(width, height);
  return {};
}

// What the player pastes into the move dialog's field, or the text of a file they choose there;
// "\n" in it stands for a line end, so that a store file's text fits on one line.
std::string Paste(SimSession& sim, const Words& w, Result&) {
  std::string text = Join(w, 1);
  for (size_t at = 0; (at = text.find("\\n", at)) != std::string::npos;) text.replace(at, 2, "\n");
  bool taken = false;
  sim.engine().RunEvent([&] { taken = PasteText(sim.engine(), text); });
  return taken ? "" : "paste needs the move dialog on screen";
}

std::string Quit(SimSession&, const Words&, Result& result) {
  result.quit = true;
  return {};
}

struct Command {
  std::string_view name;
  // The words after the name, as the protocol writes them; a last word ending in "..." stands for
  // one word or more.
  std::string_view shape;
  // The answer to a line whose words do not fit the shape; empty: the line is an unknown command.
  std::string_view usage;
  std::string (*run)(SimSession& sim, const Words& w, Result& result);

  bool Fits(size_t given) const {
    size_t words = 0;
    bool more = false;
    for (size_t at = 0; at < shape.size();) {
      const size_t end = std::min(shape.find(' ', at), shape.size());
      ++words;
      more = shape.substr(at, end - at).ends_with("...");
      at = end + 1;
    }
    return more ? given >= words : given == words;
  }
};

// The protocol's commands, in the order of its table, but for the read-only ones (where, state, log),
// which the inspector answers as it does for the browser build.
constexpr Command kCommands[] = {
    {"tap", "WIDGET...", "tap needs a widget", Tap},
    {"press", "X Y", "press needs X and Y", Press},
    {"back", "", "", Back},
    {"drag", "X1 Y1 X2 Y2", "drag needs X1 Y1 X2 Y2", Drag},
    {"pinch", "X Y F", kPinchUsage, Pinch},
    {"key", "NAME", kKeyUsage, KeyCommand},
    {"wait", "S", "wait needs a number of seconds", Wait},
    {"load", "SCENE", kLoadUsage, Load},
    {"scroll", "V", kScrollUsage, Scroll},
    {"pref", "KEY VALUE", "pref needs a key and an integer", Pref},
    {"ads", "SETTING...", kAdsUsage, Ads},
    {"screen", "WxH", "screen needs WIDTHxHEIGHT", ScreenCommand},
    {"paste", "TEXT...", "paste needs a text", Paste},
    {"background", "", "", Background},
    {"foreground", "", "", Foreground},
    {"quit", "", "", Quit},
};

const Command* FindCommand(std::string_view name) {
  for (const Command& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace

SimSession::Result SimSession::Execute(const std::string& rawLine, int lineNo) {
  engine::Engine::Scope scope(engine());
  Result result;
  const inspect::ProtocolLine line = inspect::ReadLine(rawLine, lineNo);
  if (line.skipped()) return result;
  if (auto reply = inspector_->AnswerReadOnly(line, outside())) {
    result.understood = reply->understood;
    result.output.push_back(reply->line);
    return result;
  }
  const Words& w = line.words;
  auto fail = [&](const std::string& why) {
    result.understood = false;
    result.output.push_back(inspect::ErrorLine(why, lineNo));
    return result;
  };
  const Command* command = FindCommand(w[0]);
  if (!command) return fail("unknown command '" + w[0] + "'");
  if (!command->Fits(w.size() - 1))
    return fail(command->usage.empty() ? "unknown command '" + w[0] + "'" : std::string(command->usage));
  if (std::string why = command->run(*this, w, result); !why.empty()) return fail(why);
  return result;
}

namespace {

enum class LineRead { Line, TooLong, End };

// One line into line, never holding more of it than the longest line taken.
LineRead ReadBoundedLine(std::istream& in, std::string& line, size_t max) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  if (buffer == nullptr) return LineRead::End;
  bool tooLong = false;
  bool any = false;
  for (int c; (c = buffer->sbumpc()) != std::char_traits<char>::eof();) {
    any = true;
    if (c == '\n') return tooLong ? LineRead::TooLong : LineRead::Line;
    if (line.size() < max)
      line.push_back(static_cast<char>(c));
    else
      tooLong = true;
  }
  if (tooLong) return LineRead::TooLong;
  return any ? LineRead::Line : LineRead::End;
}

}  // namespace

int SimSession::Run(std::istream& in, std::ostream& out) {
  bool allUnderstood = true;
  std::string line;
  for (int lineNo = 1;; ++lineNo) {
    const LineRead read = ReadBoundedLine(in, line, kMaxLineBytes);
    if (read == LineRead::End) break;
    Result result;
    if (read == LineRead::TooLong) {
      result.understood = false;
      result.output.push_back(
          inspect::ErrorLine("the line is longer than " + std::to_string(kMaxLineBytes) + " bytes", lineNo));
    } else {
      result = Execute(line, lineNo);
    }
    for (const auto& text : result.output) out << text << '\n';
    out.flush();
    allUnderstood = allUnderstood && result.understood;
    if (result.quit) break;
  }
  return allUnderstood ? 0 : 2;
}

inspect::Outside SimSession::outside() {
  return {services_.urls.opened(), services_.audio.CountOf("click"), [this] { return services_.log.TakeNew(); }};
}

json SimSession::State() { return inspector_->State(outside()); }

}  // namespace digitfit::sim
