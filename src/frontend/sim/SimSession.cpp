/*
 * Drives the game from lines of text and answers in lines of JSON. The constructor wires services,
 * engine and ad networks together and loads the first scene. Execute then splits a line into
 * words, finds the command in kCommands, checks the number of words against its shape and calls
 * its handler, which acts on the engine and may add answers to the Result. Handlers turn names
 * into objects through ResolveWidget and ResolveArea, and State collects a snapshot of what the
 * loaded scene holds. Points in the lines count down from the top, so they are flipped on the way
 * in and out.
 */
#include "frontend/sim/SimSession.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>
#include <string_view>

#include "ads/AdSettings.h"
#include "ads/Ads.h"
#include "adsim/SimAdNetworks.h"
#include "board/GameScene.h"
#include "data/Common.h"
#include "platform/FilePrefs.h"
#include "scenes/Scenes.h"
#include "ui/CoinCounter.h"
#include "ui/ConfirmDialog.h"
#include "ui/Dialogs.h"
#include "ui/GameFace.h"

namespace digitfit::sim {

using nlohmann::json;

namespace {

using Words = std::vector<std::string>;

// Splits at any white space and drops runs of it, so Join gives back a name with single spaces,
// however it was typed.
Words SplitWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The whole word has to be the number; "12x", "+5" and values that do not fit an int give nothing.
std::optional<int> ToInt(const std::string& s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// A plain decimal such as 3, 0.5 or -2.25; nothing for anything else (no exponents, no inf or nan).
std::optional<double> ToDecimal(const std::string& s) {
  // The empty test guards s[0] below. The length limit keeps the value far inside a double's
  // range, so that stod cannot throw for size.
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
  // Words such as "-" or "." get through the loop without a digit, and stod would throw on them;
  // "5." and ".5" are accepted.
  if (!digit) return std::nullopt;
  return std::stod(s);
}

// One answer line. Text from the input (a widget name, a pref key) is echoed in errors and need not
// be UTF-8: bytes that are not become U+FFFD rather than ending the run.
std::string Line(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

json Rgba(const engine::Color& c) {
  Color32 b = ToColor32(c);
  return json::array({b.r, b.g, b.b, b.a});
}

// Joins the words from first on: for "tap cell 1 2" and first 1 the result is "cell 1 2".
std::string Join(const std::vector<std::string>& words, size_t first) {
  std::string out;
  for (size_t i = first; i < words.size(); ++i) out += (i > first ? " " : "") + words[i];
  return out;
}

}  // namespace

// The order of the steps matters. Prefs and resources go into services before the engine is made
// from it, the networks need the engine, InstallGame needs both, and the first scene is loaded
// once the game is installed.
SimSession::SimSession(const Options& options) : services_(options.seed) {
  services_.screen.Set(options.screenWidth, options.screenHeight, 160.0f);
  engine::Services services = services_.services();
  // Without a path, the prefs that services_ supplies stay in use.
  if (!options.prefsPath.empty()) {
    filePrefs_ = std::make_unique<platform::FilePrefs>(options.prefsPath, &services_.log,
                                                      platform::FilePrefs::Origin::Named, options.files);
    // services gets a plain pointer while the session keeps ownership, so the prefs have to live
    // as long as the engine uses them. The same goes for the resources below.
    services.prefs = filePrefs_.get();
  }
  resources_ = std::make_unique<engine::DirResources>(options.assetsDir);
  services.resources = resources_.get();
  engine_ = std::make_unique<engine::Engine>(services);
  networks_ = adsim::SimAdNetworks::Create(*engine_, AdSettings::rewardedPlacementId);
  InstallGame(*engine_, networks_->first(), networks_->second());
  // Any start other than "game" gives the title scene.
  engine_->LoadScene(options.start == "game" ? kGameScene : kTitleScene);
}

// A playing video's close button comes before the game's own, the same order in which the back
// command looks.
engine::Button* SimSession::BackButton() {
  if (engine::Button* close = networks_->VideoCloseButton()) return close;
  return digitfit::BackButton(*engine_);
}

SimSession::~SimSession() = default;

// Finds the object for the widget name that starts at w[first]. The checks run from names valid in
// some scenes to those that need the game scene, and a null result means the name could not be
// resolved. Execute already holds an engine scope when a command gets here; this one serves
// callers that come by another way.
engine::Object* SimSession::ResolveWidget(const std::vector<std::string>& w, size_t first, std::string& error) {
  engine::Engine::Scope scope(*engine_);
  // first must not be greater than w.size(), or this unsigned difference wraps round.
  const size_t n = w.size() - first;
  const std::string name = n ? w[first] : "";
  error.clear();
  // Fills in the general message only where a branch has not set a more exact one.
  auto none = [&]() -> engine::Object* {
    if (error.empty()) error = "no widget '" + Join(w, first) + "'";
    return nullptr;
  };
  GameScene* scene = GameScene::Inst.Get();
  GameFace* face = GameFace::Inst.Get();
  // The scene's name alone is not enough, because the branches below also use the scene and face
  // pointers.
  auto inGame = [&] { return engine_->sceneName() == kGameScene && scene && face; };

  if (name == "title.level" && n == 1) {
    // The canvas is looked up only while the title scene is loaded, so a root of the same name in
    // another scene is not taken for it.
    engine::Object* canvas = engine_->sceneName() == kTitleScene ? engine_->FindRoot("Canvas") : nullptr;
    engine::Object* level = canvas ? canvas->Find("Level") : nullptr;
    if (!level) error = "title.level is not shown: the title scene is not loaded";
    return level ? level : none();
  }
  if (name == "title.play" && n == 1) {
    engine::Object* canvas = engine_->sceneName() == kTitleScene ? engine_->FindRoot("Canvas") : nullptr;
    engine::Object* play = canvas ? canvas->Find("Play") : nullptr;
    if (!play) error = "title.play is not shown: the title scene is not loaded";
    return play ? play : none();
  }
  if (name == "cell" && n == 3) {
    auto r = ToInt(w[first + 1]);
    auto c = ToInt(w[first + 2]);
    if (!r || !c) return none();
    // Row and column count from 0 and are checked before mapInfo is indexed. A cell without a
    // button is then refused like an unknown name.
    if (!inGame() || !scene->mapInfo.Contains(*r, *c)) return none();
    return scene->mapInfo(*r, *c).cellBtn ? scene->mapInfo(*r, *c).cellBtn : none();
  }
  if (name == "number" && n == 2) {
    if (!inGame()) return none();
    // Searches row by row and takes the first active entry with this text, so of two equal numbers
    // the earlier one is found. Entries that are switched off are passed over.
    for (int r = 0; r < scene->PanelRowCount(); ++r)
      for (TxtInput* t : scene->PanelRow(r)->rowLst)
        if (t->object()->activeSelf() && t->originalStr == w[first + 1]) return t->object();
    return none();
  }
  if (name == "numberat" && n == 3) {
    auto r = ToInt(w[first + 1]);
    auto p = ToInt(w[first + 2]);
    // Both indexes are checked first: PanelRow is asked only for rows that exist, and at() would
    // throw for a position beyond the row.
    if (!r || !p || !inGame() || *r < 0 || *r >= scene->PanelRowCount() || *p < 0 || *p >= Common::NUM_FRAME_ROW)
      return none();
    return scene->PanelRow(*r)->rowLst.at(static_cast<size_t>(*p))->object();
  }
  // Handled before the test for the game scene, so a video's button can be found in any scene.
  if (name == "video.close" && n == 1) {
    engine::Button* close = networks_->VideoCloseButton();
    if (!close) error = "video.close is not shown: no video is playing";
    return close ? close->object() : none();
  }
  // From here on each name is a single word and belongs to the game scene, which lets the lines
  // below use face without testing it again.
  if (n != 1 || !inGame()) return none();
  auto obj = [](engine::Component* c) { return c ? c->object() : nullptr; };
  if (name == "hud.hint") return obj(face->btnHint);
  if (name == "hud.scan") return obj(face->btnScan);
  if (name == "hud.settings") return obj(face->btnSettings);
  if (name == "hud.coins") return obj(face->btnCoins);
  // A dialog's button is found even while its dialog is hidden. Tap asks IsShown afterwards and
  // refuses; where does not ask and answers with the rectangle.
  if (name == "confirm.ok") return obj(face->canvasConfirm->GetComponent<Confirm>()->btnOk);
  if (name == "confirm.close") return obj(face->canvasConfirm->GetComponent<Confirm>()->btnClose);
  if (name == "alert.close") return obj(face->canvasAlert->GetComponent<Alert>()->btnClose);
  if (name == "suggestion.ok") return obj(face->canvasSuggestion->GetComponent<Suggestion>()->btnOk);
  if (name == "suggestion.close") return obj(face->canvasSuggestion->GetComponent<Suggestion>()->btnClose);
  auto* settings = face->canvasSettings->GetComponent<Settings>();
  if (name == "settings.close") return obj(settings->btnClose);
  if (name == "settings.reset") return obj(settings->btnResetGame);
  if (name == "settings.morecoin") return obj(settings->btnMoreCoin);
  if (name == "settings.rate") return obj(settings->btnRate);
  auto* success = face->canvasSS->GetComponent<Success>();
  if (name == "success.next") return obj(success->btnNext);
  if (name == "success.rate") return obj(success->btnRate);
  return none();
}

// Knows the names that stand for a region rather than a control. It returns null for every other
// name without a message, because Where then tries ResolveWidget, which supplies one. It opens no
// engine scope of its own and relies on the one Execute holds.
engine::Object* SimSession::ResolveArea(const std::vector<std::string>& w, size_t first) {
  GameScene* scene = GameScene::Inst.Get();
  GameFace* face = GameFace::Inst.Get();
  if (w.size() != first + 1 || engine_->sceneName() != kGameScene || !scene || !face) return nullptr;
  const std::string& name = w[first];
  if (name == "panel") return scene->scrView->GetComponent<engine::ScrollRect>()->viewport;
  // A dialog's body: the window on its backdrop.
  engine::Object* dialog = name == "alert"        ? face->canvasAlert
                           : name == "suggestion" ? face->canvasSuggestion
                           : name == "settings"   ? face->canvasSettings
                           : name == "success"    ? face->canvasSS
                           : name == "confirm"    ? face->canvasConfirm
                                                  : nullptr;
  return dialog ? dialog->Find("Window") : nullptr;
}

namespace {

using Result = SimSession::Result;

// The protocol's canvas has its origin at the top left, the engine's at the bottom left.
engine::Vec2 FromTop(const engine::Engine& e, float x, float y) { return {x, e.CanvasHeight() - y}; }
// A rectangle's upper edge is y + h in the engine, and that edge becomes the new y: on a canvas
// 600 high, y 100 with height 50 becomes 450.
engine::Rect FromTop(const engine::Engine& e, const engine::Rect& r) {
  return {r.x, e.CanvasHeight() - (r.y + r.h), r.w, r.h};
}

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
  // Resolving also finds hidden objects, so this is the test that keeps a script from tapping what
  // a player could not see.
  if (!sim.engine().IsShown(target)) return Join(w, 1) + " is not shown";
  const engine::Rect r = sim.engine().WorldRect(target);
  // Taps the middle of the rectangle as a point on the canvas instead of clicking the object, so
  // what the engine finds at that point decides who gets the tap. WorldRect is already in the
  // engine's direction and needs no flip.
  sim.engine().Tap({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
  return {};
}

std::string Press(SimSession& sim, const Words& w, Result&) {
  // Indexing w[1] and w[2] is covered by the shape "X Y", which Execute has checked.
  auto point = CanvasPoint(sim.engine(), w[1], w[2]);
  if (!point) return "press needs two numbers";
  sim.engine().Tap(*point);
  return {};
}

// The phone's back key: a playing video's close button, else the game's own back.
std::string Back(SimSession& sim, const Words&, Result& result) {
  // Stays Done when a video's button takes the key, so closing a video never reports a quit.
  BackResult outcome = BackResult::Done;
  sim.engine().RunEvent([&] {
    if (engine::Button* close = sim.networks().VideoCloseButton()) {
      close->Click();
      return;
    }
    outcome = digitfit::Back(sim.engine());
  });
  // Leaving the game is only reported here; result.quit stays as it was, and the session can take
  // further lines.
  if (outcome == BackResult::Quit) result.output.push_back(Line(json{{"back", "quit"}}));
  return {};
}

std::string Wait(SimSession& sim, const Words& w, Result&) {
  auto s = ToDecimal(w[1]);
  if (!s || *s < 0 || *s > 1e6) return "wait needs a number of seconds from 0 to 1000000";
  // The range test above limits a single wait; this one asks the engine about the total, which
  // many waits could build up.
  if (!sim.engine().CanAdvance(*s)) return "wait would run the clock past its end";
  sim.engine().AdvanceThrough(*s);
  return {};
}

// Shared by the handler and the command table, so a wrong number of words and a wrong word get the
// same answer.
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
  // Tested before scrView is used, as the scene pointer may be null outside the game.
  if (sim.engine().sceneName() != kGameScene || !scene) return "scroll needs the game scene";
  auto* scroll = scene->scrView->GetComponent<engine::ScrollRect>();
  // Sets the scrollbar's value, the same one that State reports as "scroll", so a value can be set
  // and read back in the same units.
  sim.engine().RunEvent([&] { scroll->horizontalScrollbar->SetValue(static_cast<float>(*v)); });
  return {};
}

std::string Pref(SimSession& sim, const Words& w, Result&) {
  auto v = ToInt(w[2]);
  if (!v) return "pref needs an integer value";
  // Refused before anything is written, so a bad key leaves the prefs as they were.
  if (!engine::IsValidPrefKey(w[1])) return "pref key '" + w[1] + "' cannot be stored";
  sim.engine().RunEvent([&] { Common::SetInt(w[1], *v); });
  return {};
}

constexpr std::string_view kAdsUsage =
    "ads takes first fill|nofill, second fill|nofill|unsupported or video complete|fail";

std::string Ads(SimSession& sim, const Words& w, Result&) {
  adsim::SimAdNetworks& networks = sim.networks();
  // The shape lets any number of words through from one up, so the whole setting is compared here
  // and whatever does not match gets the usage text.
  const std::string setting = Join(w, 1);
  if (setting == "first fill" || setting == "first nofill") {
    networks.first().fill = setting == "first fill";
  } else if (setting == "second fill" || setting == "second nofill") {
    // Choosing fill or nofill also switches support back on, which undoes an earlier "second
    // unsupported".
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

std::string Where(SimSession& sim, const Words& w, Result& result) {
  std::string error;
  // Areas are tried first. Their names have no dot, unlike the dialogs' buttons, so "settings" is
  // the window and "settings.close" the button in it.
  engine::Object* target = sim.ResolveArea(w, 1);
  if (!target) target = sim.ResolveWidget(w, 1, error);
  if (!target) return error;
  // Flipped to the protocol's direction so that the answer can be used in a press: for the
  // rectangle 10, 20, 100, 40 the middle is "press 60 40".
  const engine::Rect r = FromTop(sim.engine(), sim.engine().WorldRect(target));
  result.output.push_back(Line(json{{"where", Join(w, 1)}, {"rect", {r.x, r.y, r.w, r.h}}}));
  return {};
}

std::string State(SimSession& sim, const Words&, Result& result) {
  result.output.push_back(Line(sim.State()));
  return {};
}

std::string Log(SimSession& sim, const Words&, Result& result) {
  result.output.push_back(Line(json{{"log", sim.log().TakeNew()}}));
  return {};
}

std::string Quit(SimSession&, const Words&, Result& result) {
  // Nothing is torn down here; the flag goes back to the caller of Execute.
  result.quit = true;
  return {};
}

// One row of the command table. Execute checks the shape before it calls run, so a handler may
// index as many words as its shape promises without testing the size.
struct Command {
  std::string_view name;
  // The words after the name, as the protocol writes them; a last word ending in "..." stands for
  // one word or more.
  std::string_view shape;
  // The answer to a line whose words do not fit the shape; empty: the line is an unknown command.
  std::string_view usage;
  std::string (*run)(SimSession& sim, const Words& w, Result& result);

  // Counts the words of the shape and compares them with the number given. "X Y" asks for exactly
  // 2, "WIDGET..." for 1 or more, and an empty shape for none, since the loop then does not run.
  bool Fits(size_t given) const {
    size_t words = 0;
    bool more = false;
    for (size_t at = 0; at < shape.size();) {
      // find gives npos at the last word, and min turns that into the end of the shape; the step
      // past it then ends the loop.
      const size_t end = std::min(shape.find(' ', at), shape.size());
      ++words;
      more = shape.substr(at, end - at).ends_with("...");
      at = end + 1;
    }
    return more ? given >= words : given == words;
  }
};

// The protocol's commands, in the order of its table.
constexpr Command kCommands[] = {
    {"tap", "WIDGET...", "tap needs a widget", Tap},
    {"press", "X Y", "press needs X and Y", Press},
    {"back", "", "", Back},
    {"wait", "S", "wait needs a number of seconds", Wait},
    {"load", "SCENE", kLoadUsage, Load},
    {"scroll", "V", kScrollUsage, Scroll},
    {"pref", "KEY VALUE", "pref needs a key and an integer", Pref},
    {"ads", "SETTING...", kAdsUsage, Ads},
    {"where", "WIDGET...", "where needs a widget", Where},
    {"state", "", "", State},
    {"log", "", "", Log},
    {"quit", "", "", Quit},
};

// The pointer leads into the constant table, so it stays valid and nobody has to free it.
const Command* FindCommand(std::string_view name) {
  for (const Command& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace

// Runs one line and returns its answers. lineNo is used only in error answers. The scope is held
// for the whole call, so the handlers and the scene objects they look up work under this session's
// engine.
SimSession::Result SimSession::Execute(const std::string& rawLine, int lineNo) {
  engine::Engine::Scope scope(*engine_);
  Result result;
  std::string line = rawLine;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const Words w = SplitWords(line);
  // Blank lines and comments give no answer at all. The empty test has to come first, as w[0] is
  // read after it; a word from SplitWords has at least one character.
  if (w.empty() || w[0][0] == '#') return result;

  // The error is added after whatever the handler has already put into the output, so earlier
  // answers of the line are kept.
  auto fail = [&](const std::string& why) {
    result.understood = false;
    result.output.push_back(Line(json{{"error", why}, {"line", lineNo}}));
    return result;
  };
  const Command* command = FindCommand(w[0]);
  if (!command) return fail("unknown command '" + w[0] + "'");
  // The command's own name is not counted. Commands without words have no usage text, so "quit
  // now" is answered as an unknown command.
  if (!command->Fits(w.size() - 1))
    return fail(command->usage.empty() ? "unknown command '" + w[0] + "'" : std::string(command->usage));
  if (std::string why = command->run(*this, w, result); !why.empty()) return fail(why);
  return result;
}

// Builds the snapshot afresh on each call. Scene, time, prefs, banner, video, opened addresses and
// clicks are present in every scene; the board, numbers, panel, dialogs and the other game values
// appear only in the game scene, so a reader has to expect those keys to be absent.
json SimSession::State() {
  engine::Engine::Scope scope(*engine_);
  json s;
  s["scene"] = engine_->sceneName();
  s["time"] = engine_->now();
  s["prefs"] = {{Common::KEY_CURR_LEVEL, Common::GetInt(Common::KEY_CURR_LEVEL)},
                {Common::KEY_TOTAL_COIN, Common::GetInt(Common::KEY_TOTAL_COIN)},
                {Common::KEY_ALERT_TYPE, Common::GetInt(Common::KEY_ALERT_TYPE)},
                {Common::KEY_SUGGESTION, Common::GetInt(Common::KEY_SUGGESTION)}};
  GameScene* scene = GameScene::Inst.Get();
  GameFace* face = GameFace::Inst.Get();
  const bool inGame = engine_->sceneName() == kGameScene && scene && face;
  if (inGame) {
    s["touch_allowed"] = scene->touchAllowed;
    s["level_title"] = face->txtLevel->text();
    s["selected_idx"] = scene->selectedIdx;
    s["last_filled_idx"] = scene->lastFilledIdx;
    s["wrong_idx"] = scene->wrongIdxLst;
    s["banner_ready"] = scene->bannerReady;

    json cells = json::array();
    for (int r = 0; r < scene->mapInfo.rows(); ++r) {
      json row = json::array();
      for (int c = 0; c < scene->mapInfo.cols(); ++c) {
        const CellInfo& cell = scene->mapInfo(r, c);
        // A cell may lack a background or a label. The answer then has an empty array for the
        // colour and an empty string for the text, so every cell has the same keys.
        engine::Image* bg = GameScene::CellBackground(cell);
        engine::Text* label = GameScene::CellLabel(cell);
        row.push_back({{"digit", cell.digit},
                       {"state", cell.state},
                       {"label", label ? label->text() : ""},
                       {"bg", bg ? Rgba(bg->color()) : json::array()},
                       {"fg", label ? Rgba(label->color()) : json::array()}});
      }
      cells.push_back(row);
    }
    s["board"] = {{"rows", scene->mapInfo.rows()}, {"cols", scene->mapInfo.cols()}, {"cells", cells}};

    json numbers = json::array();
    for (const auto& e : scene->numberLst) {
      json coords = json::array();
      for (const auto& c : e.cells) coords.push_back({c.row, c.col});
      // The keys differ from the fields here: "filled" is the text in filledStr, while "given" is
      // the flag isFilled.
      numbers.push_back({{"digits", e.digits},
                         {"dir", e.direction == HOR ? "HOR" : "VER"},
                         {"filled", e.filledStr},
                         {"given", e.isFilled},
                         {"cells", coords}});
    }
    s["numbers"] = numbers;

    json panel = json::array();
    for (int r = 0; r < scene->PanelRowCount(); ++r) {
      json row = json::array();
      // Entries that are switched off are listed too, so an entry's row and position here are the
      // ones that "numberat" takes.
      for (TxtInput* t : scene->PanelRow(r)->rowLst)
        row.push_back({{"text", t->GetTxt()},
                       {"active", t->object()->activeSelf()},
                       {"chosen", t->isChosen},
                       {"mark", t->lineMark->activeSelf()},
                       {"bg", Rgba(t->Background()->color())},
                       {"fg", Rgba(t->txt->color())}});
      panel.push_back(row);
    }
    s["panel"] = panel;
    s["scroll"] = scene->scrView->GetComponent<engine::ScrollRect>()->horizontalScrollbar->value();

    auto* alert = face->canvasAlert->GetComponent<Alert>();
    auto* suggestion = face->canvasSuggestion->GetComponent<Suggestion>();
    auto* settings = face->canvasSettings->GetComponent<Settings>();
    auto* success = face->canvasSS->GetComponent<Success>();
    // Texts are read whether or not the dialog is showing, so "visible" has to be looked at before
    // a text is taken as being on screen.
    s["dialogs"] = {
        {"alert", {{"visible", face->canvasAlert->activeSelf()}, {"text", alert->txtAlert->text()}}},
        {"suggestion",
         {{"visible", face->canvasSuggestion->activeSelf()},
          {"title", suggestion->txtTitle->text()},
          {"content", suggestion->txtContent->text()}}},
        {"settings", {{"visible", face->canvasSettings->activeSelf()}, {"coins", settings->txtTotalCoin->text()}}},
        {"success", {{"visible", face->canvasSS->activeSelf()}, {"text", success->txtContent->text()}}}};
    auto* confirm = face->canvasConfirm->GetComponent<Confirm>();
    s["dialogs"]["confirm"] = {{"visible", face->canvasConfirm->activeSelf()}, {"text", confirm->txtContent->text()}};
    // The counter may be missing, which gives an empty text instead of a null access.
    s["hud_coins"] = face->coinCounter ? face->coinCounter->txtCoins->text() : "";
  }
  s["banner_visible"] = IsBannerVisible();
  {
    // Read once, so that "playing" and "network" describe the same moment; the network's name is
    // empty when no video plays.
    const auto playing = networks_->VideoNetwork();
    s["video"] = {{"playing", playing != adsim::SimAdNetworks::Network::None},
                  {"network", playing == adsim::SimAdNetworks::Network::First    ? "first"
                              : playing == adsim::SimAdNetworks::Network::Second ? "second"
                                                                                 : ""}};
  }
  s["opened_urls"] = services_.urls.opened();
  // This is the audio service's count for "click", not the number of tap commands.
  s["clicks"] = services_.audio.CountOf("click");
  return s;
}

}  // namespace digitfit::sim
