/*
 * Plays the game through GameHarness to check three things: the objects that register themselves
 * in a static Inst, the click sound with its stored on/off setting, and the camera size and frame
 * rate. A test steers the game with script lines given to Run, then reads the outcome from the
 * engine, from State() or from the running count in Clicks(). Each test builds its own harness,
 * and only the last sound test passes a store path, shared by two harnesses in turn.
 */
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
  // The second instances are made inside one RunEvent call and looked up only after it returns, so
  // the checks hold even if removal waits for the end of the event.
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
  g.Run("pref HOWTO_SEEN 1\ntap title.play");
  // A handle, not an address: the new instance can take the old one's place in memory.
  engine::Ref<GameFace> first = GameFace::Inst.Get();
  g.Run("tap hud.settings\ntap settings.reset\ntap confirm.ok");
  EXPECT_NE(GameFace::Inst.Get(), nullptr);
  EXPECT_FALSE(first) << "the first scene's instance went with it";
  EXPECT_EQ(AudioPlay::Inst.Get(), player);
  g.Run("load Title\nload GameScene");
  EXPECT_EQ(AudioPlay::Inst.Get(), player);
  int players = 0;
  // Each comparison adds 0 or 1, so the sum counts root objects by name; a second player left over
  // from reloading the title would make it 2.
  for (const auto& r : g.session->engine().roots()) players += r->name() == "AudioPlay";
  EXPECT_EQ(players, 1);
}

TEST(Sound, APlayerWithoutAClipStaysSilent) {
  GameHarness g;
  // Without a clip the tap must still open the settings: only the sound is lost.
  AudioPlay::Inst.Get()->clickClip.reset();
  g.Run("tap hud.settings");
  EXPECT_EQ(g.Clicks(), 0);
  EXPECT_TRUE(g.State()["dialogs"]["settings"]["visible"]);
}

TEST(Sound, TurnedOffInSettingsNothingPlaysAndTheStoreKeepsItOff) {
  // Declared outside the inner block so that the path outlives the first harness, which is
  // destroyed at the closing brace before the second one opens the same store.
  const StoreFile store;
  {
    GameHarness g(1, "game", store.path);
    EXPECT_TRUE(g.State()["sound"]) << "on unless turned off";
    g.Run("tap hud.settings");
    EXPECT_EQ(g.State()["dialogs"]["settings"]["visible"], true);
    EXPECT_EQ(g.Clicks(), 1);
    g.Run("tap settings.sound");
    EXPECT_EQ(g.Clicks(), 2) << "its click plays while the sound is still on";
    EXPECT_FALSE(g.State()["sound"]);
    g.Run("tap settings.close\npref TOTAL_COIN 500\ntap hud.hint\ntap suggestion.close\ntap hud.settings");
    EXPECT_EQ(g.Clicks(), 2) << "no click plays with the sound off";
  }
  GameHarness g(1, "title", store.path);
  EXPECT_FALSE(g.State()["sound"]) << "kept in the store";
  g.Run("pref HOWTO_SEEN 1\ntap title.play\ntap hud.settings");
  EXPECT_EQ(g.Clicks(), 0);
  engine::Object* sound = g.session->ResolveArea({"settings"}, 0)->Find("Sound");
  EXPECT_EQ(sound->GetComponentInChildren<engine::Text>()->text(), "SOUND: OFF");
  g.Run("tap settings.sound");
  EXPECT_TRUE(g.State()["sound"]);
  EXPECT_EQ(sound->GetComponentInChildren<engine::Text>()->text(), "SOUND: ON");
  g.Run("tap settings.close");
  // Two taps give one click: the tap that turned the sound on is silent, as the sound was still
  // off, and the close tap is heard.
  EXPECT_EQ(g.Clicks(), 1);
}

TEST(Camera, OrthographicSizeFollowsTheScreenHeight) {
  GameHarness g(1, "title");
  EXPECT_FLOAT_EQ(g.session->engine().camera.orthographicSize, 1334.0f / 200.0f);
  // The target is -1 while the title shows and 60 once play is tapped, so this check has to come
  // before the tap.
  EXPECT_EQ(g.session->engine().targetFrameRate, -1);
  g.Run("tap title.play");
  EXPECT_EQ(g.session->engine().targetFrameRate, 60);
}

}  // namespace
