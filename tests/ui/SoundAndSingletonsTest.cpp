#include "GameHarness.h"
#include "ui/AudioPlay.h"
#include "ui/GameFace.h"

using digitfit::AudioPlay;
using digitfit::GameFace;
using digitfit::GameScene;

namespace {

TEST(Singletons, ASecondInstanceRemovesItsOwnObject) {
  GameHarness g;
  auto& e = g.session->engine();
  GameFace* face = GameFace::Inst.Get();
  GameScene* scene = GameScene::Inst.Get();
  AudioPlay* player = AudioPlay::Inst.Get();
  e.RunEvent([&] {
    e.CreateObject("GameFace2")->AddComponent<GameFace>();
    e.CreateObject("GameScene2")->AddComponent<GameScene>();
    e.CreateObject("AudioPlay2")->AddComponent<AudioPlay>();
  });
  EXPECT_EQ(e.FindRoot("GameFace2"), nullptr);
  EXPECT_EQ(e.FindRoot("GameScene2"), nullptr);
  EXPECT_EQ(e.FindRoot("AudioPlay2"), nullptr);
  EXPECT_EQ(GameFace::Inst.Get(), face);
  EXPECT_EQ(GameScene::Inst.Get(), scene);
  EXPECT_EQ(AudioPlay::Inst.Get(), player);
}

TEST(Singletons, AfterAReloadTheNewSceneRegistersAndTheSoundPlayerStays) {
  GameHarness g(1, "title");
  AudioPlay* player = AudioPlay::Inst.Get();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(g.session->engine().FindRoot("AudioPlay"), player->object()) << "the title's copy went";
  g.Run("tap title.play");
  // A handle, not an address: the new instance can take the old one's place in memory.
  engine::Ref<GameFace> first = GameFace::Inst.Get();
  g.Run("tap hud.settings\ntap settings.reset\ntap confirm.ok");
  EXPECT_NE(GameFace::Inst.Get(), nullptr);
  EXPECT_FALSE(first) << "the first scene's instance went with it";
  EXPECT_EQ(AudioPlay::Inst.Get(), player);
  g.Run("load Title\nload GameScene");
  EXPECT_EQ(AudioPlay::Inst.Get(), player);
  int players = 0;
  for (const auto& r : g.session->engine().roots()) players += r->name() == "AudioPlay";
  EXPECT_EQ(players, 1);
}

TEST(Sound, APlayerWithoutAClipStaysSilent) {
  GameHarness g;
  AudioPlay::Inst.Get()->clickClip.reset();
  g.Run("tap hud.settings");
  EXPECT_EQ(g.Clicks(), 0);
  EXPECT_TRUE(g.State()["dialogs"]["settings"]["visible"]);
}

TEST(Camera, OrthographicSizeFollowsTheScreenHeight) {
  GameHarness g(1, "title");
  EXPECT_FLOAT_EQ(g.session->engine().camera.orthographicSize, 1334.0f / 200.0f);
  EXPECT_EQ(g.session->engine().targetFrameRate, -1);
  g.Run("tap title.play");
  EXPECT_EQ(g.session->engine().targetFrameRate, 60);
}

}  // namespace
