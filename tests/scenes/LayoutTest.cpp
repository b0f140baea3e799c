// The scenes fill any phone's shape: the canvas is 750 units wide and as tall as the screen asks, the
// title band at the top, the panel and the heads-up display at the bottom above the banner's room,
// the board taking the rest; a wide screen shows the whole reference canvas between side bands.
#include <gtest/gtest.h>

#include "TestEnv.h"
#include "adsim/SimAdNetworks.h"
#include "board/GameScene.h"
#include "data/Common.h"
#include "scenes/Scenes.h"
#include "ui/GameFace.h"

namespace {

using digitfit::GameFace;
using digitfit::GameScene;

struct Game {
  Game(int width, int height) {
    env.screen.Set(width, height, 160.0f);
    env.resources.Put("Data/lst_0", "12,12\n0,0,1,1|0,1,2,1|0,2,3,1\n0,0,1,1|1,0,4,0|2,0,5,0");
    networks = digitfit::adsim::SimAdNetworks::Create(env.engine, "rewardedVideo");
    digitfit::InstallGame(env.engine, networks->first(), networks->second());
    env.engine.LoadScene(digitfit::kGameScene);
  }
  // A rectangle as the player sees it: top and bottom edges from the canvas' top.
  struct Edges {
    float top, bottom;
  };
  Edges Of(const engine::Object* o) {
    engine::Rect r = env.engine.WorldRect(o);
    const float h = env.engine.CanvasHeight();
    return {h - (r.y + r.h), h - r.y};
  }
  TestEnv env;
  digitfit::adsim::SimAdNetworks* networks = nullptr;
};

// growth: how much higher the panel reaches, from the board, so that a number is 44 px tall (a 390 x 844
// screen's numbers would be 26 px tall at the reference's size; the same shape at 1170 x 2532 has room).
TEST(Layout, APhoneShapeGetsATallerCanvasWithTheHudAtTheBottomAndNoBands) {
  for (auto [w, h, canvas, growth] :
       {std::tuple{390, 844, 1623.0f, 140.0f}, {1170, 2532, 1623.0f, 0.0f}, {750, 1334, 1334.0f, 0.0f}}) {
    Game g(w, h);
    engine::Engine& e = g.env.engine;
    EXPECT_FLOAT_EQ(e.CanvasHeight(), canvas) << w << "x" << h;
    EXPECT_NEAR(e.CanvasOffset().x, 0.0f, 0.5f) << "no band at the sides";
    EXPECT_NEAR(e.CanvasOffset().y, 0.0f, 0.5f) << "no band above or below";
    GameFace* face = GameFace::Inst.Get();
    GameScene* scene = GameScene::Inst.Get();
    ASSERT_TRUE(face && scene);
    EXPECT_FLOAT_EQ(g.Of(face->txtLevel->object()).top, 24.0f) << "the title band stays at the top";
    EXPECT_FLOAT_EQ(g.Of(face->btnHint->object()).bottom, canvas - 110.0f) << "the HUD within thumb reach";
    EXPECT_FLOAT_EQ(g.Of(scene->scrView).bottom, canvas - 218.0f);
    EXPECT_FLOAT_EQ(g.Of(scene->frameOfCellBtns).top, 110.0f);
    EXPECT_FLOAT_EQ(g.Of(scene->frameOfCellBtns).bottom, canvas - 484.0f - growth) << "the board takes the rest";
    EXPECT_FLOAT_EQ(g.Of(scene->scrView).top, canvas - 468.0f - growth);
    const engine::Object* number = scene->PanelRow(0)->rowLst[0]->object();
    EXPECT_GE(e.WorldRect(number).h * e.CanvasScale(), 44.0f) << "a number is a finger's size";
    EXPECT_LE(e.WorldRect(number).y + e.WorldRect(number).h, e.WorldRect(scene->scrView).y + e.WorldRect(scene->scrView).h);
    // The message dialog still stands clear of the board.
    EXPECT_GE(g.Of(face->canvasAlert->Find("Window")).top, g.Of(scene->frameOfCellBtns).bottom);
  }
}

TEST(Layout, TheFourHudButtonsSitSideBySideAtThumbSize) {
  Game g(390, 844);
  GameFace* face = GameFace::Inst.Get();
  engine::Engine& e = g.env.engine;
  const engine::Object* buttons[] = {face->btnCoins->object(), face->btnHint->object(), face->btnScan->object(),
                                     face->btnSettings->object()};
  float right = 0.0f;
  for (const engine::Object* b : buttons) {
    const engine::Rect r = e.WorldRect(b);
    // 92 canvas units are 48 points on this phone: the least a thumb hits surely.
    EXPECT_GE(r.w, 92.0f) << b->name();
    EXPECT_GE(r.h, 92.0f) << b->name();
    EXPECT_GE(r.x, right) << b->name() << " overlaps the button left of it";
    right = r.x + r.w;
    EXPECT_FLOAT_EQ(g.Of(b).bottom, e.CanvasHeight() - 110.0f) << b->name();
  }
  EXPECT_LE(right, engine::kCanvasWidth);
}

// Sideways the canvas covers the screen too: the board takes the left side at the height the banner's
// room leaves it, and the title, the panel and the heads-up display stand beside it.
TEST(Layout, SidewaysTheBoardTakesOneSideAndTheRestStandsBesideIt) {
  Game g(844, 390);  // a phone turned on its side
  engine::Engine& e = g.env.engine;
  EXPECT_EQ(e.CanvasSize(), (engine::Vec2{1623.0f, 750.0f}));
  EXPECT_NEAR(e.CanvasOffset().x, 0.0f, 0.5f) << "no band at the sides";
  GameFace* face = GameFace::Inst.Get();
  GameScene* scene = GameScene::Inst.Get();
  const engine::Rect board = e.WorldRect(scene->frameOfCellBtns);
  EXPECT_FLOAT_EQ(board.w, board.h);
  EXPECT_FLOAT_EQ(g.Of(scene->frameOfCellBtns).top, 15.0f);
  EXPECT_FLOAT_EQ(g.Of(scene->frameOfCellBtns).bottom, 750.0f - 110.0f) << "the banner's room below it";
  for (const engine::Object* beside : {face->txtLevel->object(), scene->scrView, face->btnHint->object()})
    EXPECT_GE(e.WorldRect(beside).x, board.x + board.w) << beside->name();
  EXPECT_FLOAT_EQ(g.Of(face->btnHint->object()).bottom, 750.0f - 110.0f);
}

}  // namespace
