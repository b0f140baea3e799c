// The table of dialogs: what the back key, the protocol's names and the state read of each dialog.
#include "GameHarness.h"
#include "scenes/DialogTable.h"
#include "scenes/Scenes.h"
#include "ui/GameFace.h"

using digitfit::DialogRow;
using digitfit::GameDialogs;
using digitfit::GameFace;
using nlohmann::json;

namespace {

void Show(GameHarness& g, const DialogRow& row, bool shown) {
  g.session->engine().RunEvent([&] { row.Root(*GameFace::Inst.Get())->SetActive(shown); });
}

// Every row is reached through every name the protocol gives it: its body, its buttons and its state.
TEST(DialogTable, EveryDialogIsNamedByTheProtocolAndReadByTheState) {
  GameHarness g;
  for (const DialogRow& row : GameDialogs()) {
    const std::string name(row.name);
    ASSERT_NE(row.Root(*GameFace::Inst.Get()), nullptr) << name << " is built with the scene";
    EXPECT_FALSE(g.State()["dialogs"][name]["visible"]) << name;
    Show(g, row, true);
    const json dialog = g.State()["dialogs"][name];
    EXPECT_TRUE(dialog["visible"]) << name;
    EXPECT_EQ(dialog.size(), row.texts.size() + 1) << name << ": visible and each of its texts";
    const json body = g.Where(name);
    for (const DialogRow::NamedButton& b : row.buttons) {
      const std::string button = name + "." + std::string(b.name);
      const json rect = g.Where(button);
      EXPECT_GE(rect[0].get<float>(), body[0].get<float>()) << button << " lies on its window";
      EXPECT_GE(rect[1].get<float>(), body[1].get<float>()) << button << " lies on its window";
    }
    if (!row.close.empty()) {
      EXPECT_NE(row.Button(*GameFace::Inst.Get(), row.close), nullptr) << name;
    }
    Show(g, row, false);
  }
}

// The rows stand in the order the dialogs are drawn, so the one the back key closes is the one on top.
TEST(DialogTable, TheRowsStackAsTheDialogsAreDrawnAndBackClosesTheTopmost) {
  GameHarness g;
  std::vector<engine::Object*> drawn;
  for (engine::Object* root : g.session->engine().RootsInDrawOrder())
    for (const DialogRow& row : GameDialogs())
      if (row.Root(*GameFace::Inst.Get()) == root) drawn.push_back(root);
  ASSERT_EQ(drawn.size(), GameDialogs().size());
  for (size_t i = 0; i < drawn.size(); ++i)
    EXPECT_EQ(drawn[i], GameDialogs()[i].Root(*GameFace::Inst.Get())) << GameDialogs()[i].name;

  // Every pair shown at once: the back key presses the upper one's close button.
  for (size_t lower = 0; lower < GameDialogs().size(); ++lower)
    for (size_t upper = lower + 1; upper < GameDialogs().size(); ++upper) {
      const DialogRow& top = GameDialogs()[upper];
      if (top.close.empty()) continue;
      Show(g, GameDialogs()[lower], true);
      Show(g, top, true);
      EXPECT_EQ(digitfit::BackButton(g.session->engine()), top.Button(*GameFace::Inst.Get(), top.close))
          << top.name << " over " << GameDialogs()[lower].name;
      Show(g, top, false);
      Show(g, GameDialogs()[lower], false);
    }
}

}  // namespace
