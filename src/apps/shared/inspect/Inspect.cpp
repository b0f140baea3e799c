/*
 * Answers a text protocol about the running game: ReadLine cuts a line into words, AnswerReadOnly
 * picks the command, and the reply is one line of JSON. "where" looks a name up with ResolveArea,
 * then ResolveWidget, and returns its rectangle; "state" lets State gather the engine,
 * preferences, current scene, dialogs, adverts and the data handed in through Outside.
 * ResolveWidget, ResolveArea, Where and State open an Engine::Scope before they go on. The game
 * scene's objects are read only when its name is current and the singletons needed exist.
 */
#include "apps/shared/inspect/Inspect.h"

#include <charconv>
#include <sstream>

#include "ads/Ads.h"
#include "board/GameScene.h"
#include "data/Common.h"
#include "data/Progress.h"
#include "scenes/DialogTable.h"
#include "scenes/Scenes.h"
#include "ui/AudioPlay.h"
#include "ui/CoinCounter.h"
#include "ui/GameFace.h"
#include "ui/Keyboard.h"
#include "ui/LevelsList.h"
#include "ui/TitleFace.h"

namespace digitfit::inspect {

using nlohmann::json;

namespace {

json Rgba(const engine::Color& c) {
  Color32 b = ToColor32(c);
  return json::array({b.r, b.g, b.b, b.a});
}

}  // namespace

Words SplitWords(const std::string& line) {
  std::istringstream in(line);
  Words words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

ProtocolLine ReadLine(const std::string& raw, int number) {
  ProtocolLine line{raw, {}, number};
  // A line that ended in CR LF may still carry the CR. SplitWords would drop it as white space,
  // but text would keep it.
  if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
  line.words = SplitWords(line.text);
  return line;
}

std::string ErrorLine(const std::string& why, int number) { return Line(json{{"error", why}, {"line", number}}); }

std::optional<int> ToInt(const std::string& s) {
  int v = 0;
  // The whole of s must be a number that fits an int: "-3" is taken; "+3", "3x" and "" are not.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Rebuilds a request for messages: the words where, cell, 1, 2 from index 1 give "cell 1 2"; a
// first past the end gives an empty string.
std::string Join(const Words& words, size_t first) {
  std::string out;
  for (size_t i = first; i < words.size(); ++i) out += (i > first ? " " : "") + words[i];
  return out;
}

// Indent -1 keeps the JSON on one line, with line breaks in strings escaped. Bytes that are not
// valid UTF-8 are replaced, where the default handler would throw.
std::string Line(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Turns the words from first on into a screen object. Each form matches both its name and its
// number of words, so "cell 1" passes by the cell branch and ends at the n != 1 test as "no widget
// 'cell 1'". first must not exceed w.size(), as n is unsigned and would wrap.
engine::Object* Inspector::ResolveWidget(const Words& w, size_t first, std::string& error) {
  engine::Engine::Scope scope(engine_);
  const size_t n = w.size() - first;
  const std::string name = n ? w[first] : "";
  error.clear();
  auto none = [&]() -> engine::Object* {
    if (error.empty()) error = "no widget '" + Join(w, first) + "'";
    return nullptr;
  };
  GameScene* scene = GameScene::Inst.Get();
  GameFace* face = GameFace::Inst.Get();
  auto inGame = [&] { return engine_.sceneName() == kGameScene && scene && face; };

  if (name == "title.level" && n == 1) {
    engine::Object* canvas = engine_.sceneName() == kTitleScene ? engine_.FindRoot("Canvas") : nullptr;
    engine::Object* level = canvas ? canvas->Find("Level") : nullptr;
    if (!level) error = "title.level is not shown: the title scene is not loaded";
    return level ? level : none();
  }
  // The title's buttons, by the names of their objects on its canvas.
  static const std::pair<std::string_view, const char*> kTitleButtons[] = {
      {"title.play", "Play"}, {"title.daily", "Daily"}, {"title.levels", "Levels"}, {"title.stats", "Stats"}};
  for (const auto& [widget, object] : kTitleButtons) {
    if (name != widget || n != 1) continue;
    engine::Object* canvas = engine_.sceneName() == kTitleScene ? engine_.FindRoot("Canvas") : nullptr;
    engine::Object* button = canvas ? canvas->Find(object) : nullptr;
    if (!button) error = name + " is not shown: the title scene is not loaded";
    return button ? button : none();
  }
  if (name == "levels.item" && n == 2) {
    auto level = ToInt(w[first + 1]);
    TitleFace* title = TitleFace::Inst.Get();
    LevelsList* list = title && title->canvasLevels ? title->canvasLevels->GetComponent<LevelsList>() : nullptr;
    engine::Button* tile = level && list ? list->Tile(*level) : nullptr;
    return tile ? tile->object() : none();
  }
  if (name == "cell" && n == 3) {
    auto r = ToInt(w[first + 1]);
    auto c = ToInt(w[first + 2]);
    if (!r || !c) return none();
    // inGame must come first, since scene may be null, and Contains before mapInfo is indexed.
    if (!inGame() || !scene->mapInfo.Contains(*r, *c)) return none();
    return scene->mapInfo(*r, *c).cellBtn ? scene->mapInfo(*r, *c).cellBtn : none();
  }
  if (name == "number" && n == 2) {
    if (!inGame()) return none();
    // Searches row by row and returns the first active widget whose originalStr equals the word.
    // It compares text, so "07" does not match "7"; if two widgets share a string, the earlier one
    // wins.
    for (int r = 0; r < scene->PanelRowCount(); ++r)
      for (TxtInput* t : scene->PanelRow(r)->rowLst)
        if (t->object()->activeSelf() && t->originalStr == w[first + 1]) return t->object();
    return none();
  }
  if (name == "numberat" && n == 3) {
    auto r = ToInt(w[first + 1]);
    auto p = ToInt(w[first + 2]);
    // Both positions count from 0: "numberat 0 2" is the third widget of the first row. Unlike
    // number, this also returns an inactive one. The row count is read only after inGame, as it
    // needs scene.
    if (!r || !p || !inGame() || *r < 0 || *r >= scene->PanelRowCount() || *p < 0 || *p >= Common::NUM_FRAME_ROW)
      return none();
    return scene->PanelRow(*r)->rowLst.at(static_cast<size_t>(*p))->object();
  }
  if (name == "video.close" && n == 1) {
    engine::Button* close = networks_.VideoCloseButton();
    if (!close) error = "video.close is not shown: no video is playing";
    return close ? close->object() : none();
  }
  if (n != 1) return none();
  auto obj = [](engine::Component* c) { return c ? c->object() : nullptr; };
  if (inGame()) {
    if (name == "hud.hint") return obj(face->btnHint);
    if (name == "hud.scan") return obj(face->btnScan);
    if (name == "hud.settings") return obj(face->btnSettings);
    if (name == "hud.coins") return obj(face->btnCoins);
    if (name == "board.zoom") return obj(face->btnZoom);
  }
  // DIALOG.BUTTON, of the scene's own dialogs
  const SceneDialogs dialogs = DialogsOf(engine_);
  const size_t dot = name.find('.');
  // Splits at the first dot: "a.b.c" would be dialog "a" and button "b.c". The npos test is needed
  // because npos + 1 is 0, and a name without a dot would serve whole as both parts.
  const DialogRow* dialog =
      !dialogs || dot == std::string::npos ? nullptr : FindDialog(*dialogs.table, std::string_view(name).substr(0, dot));
  engine::Button* button = dialog ? dialog->Button(*dialogs.face, std::string_view(name).substr(dot + 1)) : nullptr;
  return button ? button->object() : none();
}

// Takes exactly one word, "panel" or a dialog's name, and gives no reason on failure: null lets
// Where go on to ResolveWidget.
engine::Object* Inspector::ResolveArea(const Words& w, size_t first) {
  engine::Engine::Scope scope(engine_);
  const SceneDialogs dialogs = DialogsOf(engine_);
  if (w.size() != first + 1 || !dialogs) return nullptr;
  const std::string& name = w[first];
  GameScene* scene = GameScene::Inst.Get();
  if (name == "panel") return engine_.sceneName() == kGameScene && scene ? scene->scrView->GetComponent<engine::ScrollRect>()->viewport : nullptr;
  // A dialog's body: the window on its backdrop.
  const DialogRow* dialog = FindDialog(*dialogs.table, name);
  engine::Object* root = dialog ? dialog->Root(*dialogs.face) : nullptr;
  return root ? root->Find(kDialogWindow) : nullptr;
}

std::optional<json> Inspector::Where(const Words& w, std::string& error) {
  engine::Engine::Scope scope(engine_);
  // Areas come first, so a bare dialog name gives its window. Only ResolveWidget writes error, and
  // it runs only when no area matched.
  engine::Object* target = ResolveArea(w, 1);
  if (!target) target = ResolveWidget(w, 1, error);
  if (!target) return std::nullopt;
  // The protocol's canvas has its origin at the top left, the engine's at the bottom left.
  const engine::Rect r = engine_.WorldRect(target);
  // On a canvas 1000 high, a rectangle with y 100 and h 50 has its top edge at 150, so the reply
  // gives 1000 - 150 = 850.
  return json{{"where", Join(w, 1)}, {"rect", {r.x, engine_.CanvasHeight() - (r.y + r.h), r.w, r.h}}};
}

// No value means the line is not answered here: it is blank, has another command, or gives state
// or log extra words. Otherwise the Reply holds true with the answer, or false with an error line
// that carries the line's number.
std::optional<Reply> Inspector::AnswerReadOnly(const ProtocolLine& line, const Outside& outside) {
  const Words& w = line.words;
  if (w.empty()) return std::nullopt;
  if (w[0] == "state" && w.size() == 1) return Reply{true, Line(State(outside))};
  if (w[0] == "log" && w.size() == 1) return Reply{true, Line(json{{"log", outside.takeLog()}})};
  if (w[0] != "where") return std::nullopt;
  std::string error = "where needs a widget";
  // With no word after "where" the lookup is skipped, so the default error above is the one sent.
  std::optional<json> answer = w.size() > 1 ? Where(w, error) : std::nullopt;
  return answer ? Reply{true, Line(*answer)} : Reply{false, ErrorLine(error, line.number)};
}

namespace {

// [row][col]: each cell's digit and state, and its label and background as drawn.
json BoardState(const GameScene& scene) {
  json cells = json::array();
  for (int r = 0; r < scene.mapInfo.rows(); ++r) {
    json row = json::array();
    for (int c = 0; c < scene.mapInfo.cols(); ++c) {
      const CellInfo& cell = scene.mapInfo(r, c);
      // A cell may lack either object: a missing label gives "" and [], a missing background [].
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
  return {{"rows", scene.mapInfo.rows()}, {"cols", scene.mapInfo.cols()}, {"cells", cells}};
}

// numberLst in its order.
json NumbersState(const GameScene& scene) {
  json numbers = json::array();
  // Cells are written as [row, col] pairs, and a direction other than HOR as VER.
  for (const auto& e : scene.numberLst) {
    json coords = json::array();
    for (const auto& c : e.cells) coords.push_back({c.row, c.col});
    numbers.push_back({{"digits", e.digits},
                       {"dir", e.direction == HOR ? "HOR" : "VER"},
                       {"filled", e.filledStr},
                       {"given", e.isFilled},
                       {"cells", coords}});
  }
  return numbers;
}

// The panel's rows in panel order, each with its four widgets, inactive ones included.
json PanelState(const GameScene& scene) {
  json panel = json::array();
  // An index in these arrays is the one numberat takes, since inactive widgets keep their place.
  for (int r = 0; r < scene.PanelRowCount(); ++r) {
    json row = json::array();
    for (TxtInput* t : scene.PanelRow(r)->rowLst)
      row.push_back({{"text", t->GetTxt()},
                     {"active", t->object()->activeSelf()},
                     {"chosen", t->isChosen},
                     {"mark", t->lineMark->activeSelf()},
                     {"bg", Rgba(t->Background()->color())},
                     {"fg", Rgba(t->txt->color())}});
    panel.push_back(row);
  }
  return panel;
}

// Each dialog of the scene's table: whether it is shown, and its texts.
json DialogsState(const DialogRoots& face, const std::vector<DialogRow>& table) {
  json dialogs = json::object();
  for (const DialogRow& row : table) {
    json& d = dialogs[std::string(row.name)];
    d["visible"] = row.Shown(face);
    for (const DialogRow::NamedText& t : row.texts) {
      // A text that is not found is written as "", so each name in the table keeps its key.
      engine::Text* text = t.get(row.Root(face));
      d[std::string(t.name)] = text ? text->text() : "";
    }
  }
  return dialogs;
}

json VideoState(const adsim::SimAdNetworks& networks) {
  const auto playing = networks.VideoNetwork();
  return {{"playing", playing != adsim::SimAdNetworks::Network::None},
          {"network", playing == adsim::SimAdNetworks::Network::First    ? "first"
                      : playing == adsim::SimAdNetworks::Network::Second ? "second"
                                                                         : ""}};
}

}  // namespace

// Called by State inside its Scope, once scene and face are known to exist; the keys go straight
// into s beside the general ones.
void Inspector::AddGameScene(json& s, const GameScene& scene, const GameFace& face) {
  s["touch_allowed"] = scene.touchAllowed;
  s["level_title"] = face.txtLevel->text();
  s["selected_idx"] = scene.selectedIdx;
  s["last_filled_idx"] = scene.lastFilledIdx;
  s["wrong_idx"] = scene.wrongIdxLst;
  s["banner_ready"] = scene.bannerReady;
  s["board"] = BoardState(scene);
  s["numbers"] = NumbersState(scene);
  s["panel"] = PanelState(scene);
  s["scroll"] = scene.scrView->GetComponent<engine::ScrollRect>()->horizontalScrollbar->value();
  s["dialogs"] = DialogsState(face, GameDialogs());
  s["hud_coins"] = face.coinCounter ? face.coinCounter->txtCoins->text() : "";
  engine::ZoomView* zoom = scene.BoardZoom();
  // Without a zoom view the factor is given as 1.
  s["zoom"] = zoom ? zoom->zoom() : 1.0f;
  engine::Object* keys = engine_.FindRoot("Keyboard");
  s["typed"] = keys && keys->GetComponent<Keyboard>() ? keys->GetComponent<Keyboard>()->typed() : "";
  AddPlay(s, scene);
}

// What is played: the level's number (null for a daily puzzle), the day of a daily puzzle, the
// level's fingerprint (the same level on every device gives the same one) and the record of this play.
void Inspector::AddPlay(json& s, const GameScene& scene) {
  // levelId.n has two meanings: for a level it counts from 0, so n = 4 is reported as 5; for a
  // daily puzzle it is a day number that DateOfDay turns into a date.
  const bool daily = scene.levelId.kind == LevelId::Kind::Daily;
  s["level"] = daily ? json(nullptr) : json(scene.levelId.n + 1);
  s["daily"] = daily ? json(engine::IsoDate(engine::DateOfDay(scene.levelId.n))) : json(nullptr);
  s["level_check"] = scene.levelFingerprint;
  // RecordOf takes the level's number from 1, hence n + 1, while DailyBest takes the day
  // unchanged. No value here is written as null below.
  std::optional<int> best =
      daily ? Progress::DailyBest(scene.levelId.n) : Progress::RecordOf(scene.levelId.n + 1).bestMs;
  // Times are kept in milliseconds: 12500 is written as 12.5 seconds.
  s["record"] = {{"seconds", static_cast<double>(scene.PlayedMs()) / 1000.0},
                 {"hints", scene.hintsUsed},
                 {"scans", scene.scansUsed},
                 {"best_seconds", best ? json(static_cast<double>(*best) / 1000.0) : json(nullptr)}};
}

// The keys depend on the scene: those of the board come from AddGameScene, and "dialogs" is
// written only in the game or title scene, each with its own table.
json Inspector::State(const Outside& outside) {
  engine::Engine::Scope scope(engine_);
  json s;
  s["scene"] = engine_.sceneName();
  s["time"] = engine_.now();
  const engine::Vec2 canvas = engine_.CanvasSize();
  s["canvas"] = {{"width", canvas.x}, {"height", canvas.y}, {"screen", {engine_.screen().Width(), engine_.screen().Height()}}};
  s["prefs"] = {{Common::KEY_CURR_LEVEL, Common::GetInt(Common::KEY_CURR_LEVEL)},
                {Common::KEY_TOTAL_COIN, Common::GetInt(Common::KEY_TOTAL_COIN)},
                {Common::KEY_ALERT_TYPE, Common::GetInt(Common::KEY_ALERT_TYPE)},
                {Common::KEY_SUGGESTION, Common::GetInt(Common::KEY_SUGGESTION)}};
  GameScene* scene = GameScene::Inst.Get();
  GameFace* face = GameFace::Inst.Get();
  if (engine_.sceneName() == kGameScene && scene && face) AddGameScene(s, *scene, *face);
  if (TitleFace* title = TitleFace::Inst.Get(); engine_.sceneName() == kTitleScene && title)
    s["dialogs"] = DialogsState(*title, TitleDialogs());
  const Progress::Streak streak = Progress::StreakOn(Today(engine_));
  s["streak"] = {{"current", streak.current}, {"best", streak.best}};
  s["banner_visible"] = IsBannerVisible();
  s["video"] = VideoState(networks_);
  s["sound"] = Common::SoundOn();
  s["opened_urls"] = outside.openedUrls;
  s["clicks"] = outside.clicks;
  // When outside.storage is unset the key is left out, not written as null.
  if (outside.storage) s["storage"] = *outside.storage;
  return s;
}

}  // namespace digitfit::inspect
