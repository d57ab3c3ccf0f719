#include "game/match/audio_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/store/preferences.h"
#include "engine/ui/screen_texture.h"
#include "game/ads/facade/ads_manager.h"
#include "game/content/clips.h"
#include "game/match/sound_bank.h"
#include "game/match/sound_switches.h"
#include "tests/game/game_fixture.h"

namespace sevens {
namespace {

class AudioManagerTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Registered after the game is installed, so that the timed load opens this scene of one
    // object rather than a whole menu.
    engine->RegisterScene("MainMenu", [](Engine& e) { e.CreateObject("Menu"); });
  }

  // Plays the start-up scene's first frame: the audio manager reads the stored switches.
  AudioManager* StartUp() {
    engine->LoadSceneImmediately("Splash");
    Frames(1);
    return AudioManager::au;
  }
};

TEST_F(AudioManagerTest, FirstRunStoresBothSwitchesOnAndOpensTheMenuTwoSecondsLater) {
  ASSERT_NE(StartUp(), nullptr);
  PreferenceStore& store = Preferences::Current();
  EXPECT_EQ(store.GetInt("jtsounds"), 1);
  EXPECT_EQ(store.GetInt("isMusicOn"), 1);
  EXPECT_EQ(store.GetInt("isSFXOn"), 1);
  EXPECT_TRUE(AudioManager::isMusicOn);
  EXPECT_TRUE(AudioManager::isSFXOn);
  AdsManager* ads = AdsManager::SharedObject();
  EXPECT_TRUE(ads->showBannerAtTop);
  EXPECT_FALSE(ads->loggerEnabled);
  EXPECT_GT(ads->admobBannerID.size(), 5u);
  // The two waits close in on the delay: still the first scene at 1.9 s, and the menu by 2.1 s.
  Seconds(1.9);
  EXPECT_EQ(engine->activeScene().name, "Splash");
  Seconds(0.2);
  EXPECT_EQ(engine->activeScene().name, "MainMenu");
  // It survives the load, and stays the one audio manager when its scene is seen again.
  EXPECT_NE(AudioManager::au, nullptr);
  AudioManager* first = AudioManager::au;
  engine->LoadSceneImmediately("Splash");
  Frames(2);
  EXPECT_EQ(AudioManager::au, first);
  EXPECT_EQ(engine->FindObjectsOfType<AudioManager>().size(), 1u);
}

TEST_F(AudioManagerTest, ALaterRunWithMusicOffStartsSilentAndEffectsStillPlay) {
  PreferenceStore& store = Preferences::Current();
  // With this key set the run does not count as the first, so the stored switches are read instead
  // of both being set to 1.
  store.SetInt("jtsounds", 1);
  store.SetInt("isMusicOn", 0);
  store.SetInt("isSFXOn", 1);
  AudioManager* audio = StartUp();
  EXPECT_FALSE(AudioManager::isMusicOn);
  AudioManager::PlayBackgroundMusic();
  AudioManager::PlayKickSound();
  EXPECT_FALSE(audio->backgroundMusic->isPlaying());
  EXPECT_TRUE(audio->footballKicked->isPlaying());
}

TEST_F(AudioManagerTest, EffectsOffSilencesEveryEffectButNotTheMusic) {
  AudioManager* audio = StartUp();
  AudioManager::isSFXOn = false;
  AudioManager::PlayKickSound();
  AudioManager::PlayPauseWhistle();
  AudioManager::PlayResumeWhistle();
  AudioManager::PlayOnGoalRoar();
  AudioManager::PlayAudienceSound();
  // One source for each of the five calls above, so an effect that ignores the switch is named in
  // the failure.
  for (const char* field :
       {"footballKicked", "pauseWhistle", "resumeWhistle", "onGoal", "onMatchStart"}) {
    EXPECT_FALSE(audio->SourceNamed(field)->isPlaying()) << field;
  }
  AudioManager::PlayBackgroundMusic();
  EXPECT_TRUE(audio->backgroundMusic->isPlaying());
}

TEST_F(AudioManagerTest, MusicIsNotRestartedWhenAlreadyPlayingButEffectsAre) {
  AudioManager* audio = StartUp();
  // The same 1.5 s sound on both: a restart shows as still playing past 1.5 s.
  auto clip = AudioClip::Create("beat", 1, 8000, std::vector<float>(12000, 0.1f));
  for (AudioSource* s : {audio->backgroundMusic.get(), audio->onGoal.get()}) {
    s->setClip(clip);
    // Looping is turned off because a looping source would never end, and a restart could not be
    // told from a sound that just went on.
    s->setLoop(false);
  }
  AudioManager::PlayBackgroundMusic();
  AudioManager::PlayOnGoalRoar();
  Seconds(1);
  AudioManager::PlayBackgroundMusic();
  AudioManager::PlayOnGoalRoar();
  // At 1.7 s the music begun at 0 has ended, since its second call at 1 s was ignored. The roar
  // was started again at 1 s and runs until 2.5 s.
  Seconds(0.7);
  EXPECT_FALSE(audio->backgroundMusic->isPlaying());
  EXPECT_TRUE(audio->onGoal->isPlaying());
}

TEST_F(AudioManagerTest, SaveStoresTheSwitches) {
  StartUp();
  AudioManager::isMusicOn = false;
  // Changing the flag does not count as storing it; Save writes it. The effects switch, stored as
  // 1 at start-up, must keep its value.
  AudioManager::Save();
  EXPECT_EQ(Preferences::Current().GetInt("isMusicOn"), 0);
  EXPECT_EQ(Preferences::Current().GetInt("isSFXOn"), 1);
}

// No scene is loaded here, so there is no manager to go through. Every call must simply return,
// and Save must leave the store without the key.
TEST_F(AudioManagerTest, WithNoAudioManagerEverySoundIsSkipped) {
  ASSERT_EQ(AudioManager::au, nullptr);
  AudioManager::PlayKickSound();
  AudioManager::StopAudienceSound();
  AudioManager::PlayBackgroundMusic();
  AudioManager::Save();
  EXPECT_FALSE(Preferences::Current().HasKey("isMusicOn"));
}

// The worst pile-up a match makes: the end of a half blows both whistles over the crowd while a
// kick and a goal's roar still ring and the music has not yet stopped. At the start-up scene's
// levels, through the mixer, not one sample reaches full scale.
TEST_F(AudioManagerTest, EveryMatchSoundAtOnceDoesNotClip) {
  ASSERT_NE(StartUp(), nullptr);
  AudioManager::PlayBackgroundMusic();
  AudioManager::PlayAudienceSound();
  AudioManager::PlayOnGoalRoar();
  AudioManager::PlayKickSound();
  AudioManager::PlayPauseWhistle();
  AudioManager::PlayResumeWhistle();
  // This whistle is played at a point and not through one of the manager's sources, so it adds to
  // the mix with a volume of its own.
  engine->Module<AudioSystem>()->PlayClipAtPoint(GameSound("restart_whistle"), {}, kWhistleVolume);
  constexpr int kRate = 48000;
  std::vector<float> out(2 * kRate * 2);
  // The buffer holds two seconds of two channels, 192000 samples, but the mixer is given the
  // number of frames, which is 96000.
  engine->Module<AudioSystem>()->Mix(out.data(), kRate * 2, 2, kRate);
  float peak = 0;
  int clipped = 0;
  for (float x : out) {
    peak = std::max(peak, std::fabs(x));
    // The limit lies just under 1, so that samples held at full scale are counted in spite of
    // rounding.
    if (std::fabs(x) >= 0.999f) ++clipped;
  }
  EXPECT_EQ(clipped, 0);
  EXPECT_GT(peak, 0.3f) << "the pile-up is heard";
}

TEST_F(AudioManagerTest, CrowdFiguresPickANewClipOnlyWhenTheirsHasEnded) {
  GameObject* fan;
  {
    // The figure is put together inside one build scope, with the clips added before the script,
    // so that the script has all six to choose from when it starts.
    Engine::BuildScope build(*engine);
    fan = engine->CreateObject("Fan");
    auto* animation = fan->AddComponent<Animation>();
    for (const char* clip :
         {"idle", "applause", "applause2", "celebration", "celebration2", "celebration3"}) {
      animation->AddClip({clip, 0.5f, WrapMode::Once});
    }
    fan->AddComponent<AudienceScript>();
  }
  auto* script = fan->GetComponent<AudienceScript>();
  auto* animation = fan->GetComponent<Animation>();
  std::string last;
  int changes = 0;
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    // Asserted in every frame, so the figure may not stand without a running clip even between two
    // picks.
    ASSERT_TRUE(animation->IsPlaying(script->currentAnimation));
    if (script->currentAnimation != last) {
      ++changes;
      last = script->currentAnimation;
    }
  }
  // Ten seconds of half-second clips: a new pick about every half second, often a different one.
  EXPECT_GT(changes, 8);
}

// Where nothing draws, the crowd's figures are not animated; their picks, drawn from the
// engine's shared numbers, must fall on the same frames as where they are.
TEST(AudienceScriptTest, PicksOnTheSameFramesWhetherItsFigureIsAnimatedOrNot) {
  auto play = [](bool animated) {
    Engine engine(7);
    GameObject* fan;
    {
      Engine::BuildScope build(engine);
      fan = engine.CreateObject("Fan");
      auto* animation = fan->AddComponent<Animation>();
      for (const content::ClipSpec& clip : content::CrowdClips()) {
        animation->AddClip({std::string(clip.name), clip.length, WrapMode::Once});
      }
      animation->setEnabled(animated);
      fan->AddComponent<AudienceScript>();
    }
    const auto* script = fan->GetComponent<AudienceScript>();
    const auto* animation = fan->GetComponent<Animation>();
    // Where the shared numbers stand after each frame, and the clip picked last.
    std::vector<std::pair<uint64_t, std::string>> frames;
    for (int i = 0; i < 4000; ++i) {
      // Stretches at 60 and at 24 frames a second, and pauses.
      engine.time().timeScale = i % 900 >= 800 ? 0 : 1;
      engine.Frame(i % 1300 < 700 ? 1.0f / 60 : 1.0f / 24);
      Random next = engine.random();
      frames.emplace_back(next.Next(), script->currentAnimation);
      if (animated) {
        EXPECT_TRUE(animation->IsPlaying(script->currentAnimation)) << i;
      }
    }
    return frames;
  };
  const auto animated = play(true);
  EXPECT_EQ(play(false), animated);
  EXPECT_NE(animated.front().first, animated.back().first) << "nothing was picked";
}

// A script that writes the figure's clip name: another name than the playing clip's is a clip
// that has not played, so the figure picks again in the next frame; the same name changes nothing.
TEST_F(AudioManagerTest, ACrowdFigureWhoseClipNameAScriptWritesPicksAgainUnlessItIsTheSame) {
  GameObject* fan;
  {
    Engine::BuildScope build(*engine);
    fan = engine->CreateObject("Fan");
    auto* animation = fan->AddComponent<Animation>();
    for (const content::ClipSpec& clip : content::CrowdClips()) {
      animation->AddClip({std::string(clip.name), clip.length, WrapMode::Once});
    }
    fan->AddComponent<AudienceScript>();
  }
  auto* script = fan->GetComponent<AudienceScript>();
  const FieldInfo& field = engine->types().Find("AudienceScript")->fields.at("currentAnimation");
  auto pickedNextFrame = [&](const std::string& name) {
    EXPECT_EQ(field.set(script, Value(name)), std::nullopt);
    EXPECT_EQ(std::get<std::string>(field.get(script)), name);
    const Random before = engine->random();
    Frames(1);
    Random now = engine->random();
    Random then = before;
    return now.Next() != then.Next();
  };
  Frames(1);
  EXPECT_FALSE(pickedNextFrame(script->currentAnimation));
  EXPECT_TRUE(pickedNextFrame("no such clip"));
  EXPECT_FALSE(pickedNextFrame(script->currentAnimation));
}

}  // namespace
}  // namespace sevens

namespace sevens {
namespace {

TEST_F(AudioManagerTest, ImageSwitchesShowTheirFlagAndFlipItWhenPressed) {
  AudioManager* audio = StartUp();
  GameObject* music;
  GameObject* effects;
  {
    Engine::BuildScope build(*engine);
    music = engine->CreateObject("MusicSwitch");
    music->AddComponent<ScreenTexture>()->pixelInset = {10, 10, 64, 64};
    music->AddComponent<MusicButton>();
    effects = engine->CreateObject("SfxSwitch");
    effects->AddComponent<ScreenTexture>()->pixelInset = {100, 10, 64, 64};
    effects->AddComponent<SFXButton>();
  }
  AudioManager::PlayBackgroundMusic();
  Frames(1);
  EXPECT_EQ(music->GetComponent<ScreenTexture>()->texture, "ui/music_on");
  auto* input = engine->Module<Input>();
  input->InjectTouch(0, TouchPhase::Began, {30, 30});
  Frames(1);
  input->InjectTouch(0, TouchPhase::Ended, {30, 30});
  // The music switch is checked after a whole touch: the flag must have flipped once, and the
  // release must not flip it back.
  Frames(2);
  EXPECT_FALSE(AudioManager::isMusicOn);
  EXPECT_FALSE(audio->backgroundMusic->isPlaying());
  EXPECT_EQ(music->GetComponent<ScreenTexture>()->texture, "ui/music_off");
  EXPECT_EQ(Preferences::Current().GetInt("isMusicOn"), 0);
  // The finger stays down this time, so the press alone has to flip the effects switch and store
  // it. The point lies in the second picture, which spans 100 to 164 across.
  input->InjectTouch(1, TouchPhase::Began, {120, 30});
  Frames(1);
  EXPECT_FALSE(AudioManager::isSFXOn);
  EXPECT_EQ(Preferences::Current().GetInt("isSFXOn"), 0);
}

}  // namespace
}  // namespace sevens
