/*
 * Plays the match's sounds through one surviving manager and keeps a crowd figure cheering. The
 * static sound operations reach their source through `au`, which Start sets, so before that they
 * do nothing. Start also loads the two switches from the preference store, and Save writes them
 * back. AudienceScript shares nothing with the manager: it runs a clock for the current clip and
 * picks another when that runs out.
 */
#include "game/match/audio_manager.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/store/preferences.h"
#include "game/ads/ad_manager.h"
#include "game/ads/facade/ads_manager.h"

namespace sevens {

AudioManager* AudioManager::au = nullptr;
bool AudioManager::isMusicOn = false;
bool AudioManager::isSFXOn = false;

AudioManager::AudioManager() {
  DefineStep("OpenMainMenu", [this] { engine().LoadScene("MainMenu"); });
}

void AudioManager::Start() {
  AdsManager* ads = AdsManager::SharedObject();
  ads->testMode = false;
  ads->loggerEnabled = false;
  ads->showBannerAtTop = true;
  ads->admobAccountID = kAdmobAccountId;
  ads->admobBannerID = kAdmobTestBanner;
  ads->admobIntertitialID = kAdmobTestInterstitial;
  ads->ChartboostAppID.clear();
  ads->ChartboostAppSignature.clear();
  ads->StartAppID.clear();
  ads->StartAppDeveloperID.clear();
  ads->HeyzapPublisherID.clear();
  ads->LeadboltApiKey.clear();
  ads->BrisaAdsId.clear();

  PreferenceStore& store = Preferences::Current();
  // "jtsounds" marks a store that already holds the switches. Without a 1 there, both are stored
  // as on, so a first run starts with sound.
  if (store.GetInt("jtsounds") == 1) {
    isMusicOn = store.GetInt("isMusicOn") == 1;
    isSFXOn = store.GetInt("isSFXOn") == 1;
  } else {
    store.SetInt("jtsounds", 1);
    store.SetInt("isMusicOn", 1);
    store.SetInt("isSFXOn", 1);
    store.Save();
    isMusicOn = true;
    isSFXOn = true;
  }

  // The first manager outlives its scene, since loading "MainMenu" would otherwise take the sound
  // sources with it. One started while another lives destroys its own object and leaves `au`
  // alone.
  if (!au) {
    engine().DontDestroyOnLoad(&gameObject());
    au = this;
  } else {
    engine().Destroy(&gameObject());
  }
  if (AdManager::instance) AdManager::instance->RequestAd();
  Invoke("OpenMainMenu", 2.0);
}

void AudioManager::OnDestroy() {
  // A duplicate being destroyed must not clear the pointer to the manager that stays.
  if (au == this) au = nullptr;
}

AudioSource* AudioManager::SourceNamed(std::string_view field) const {
  // A source missing from this table cannot be found by name, so a new field needs a row here. An
  // unknown name gives null, as does a field with no source set.
  static constexpr std::pair<std::string_view, Handle<AudioSource> AudioManager::*> kFields[] = {
      {"backgroundMusic", &AudioManager::backgroundMusic},
      {"footballKicked", &AudioManager::footballKicked},
      {"pauseWhistle", &AudioManager::pauseWhistle},
      {"resumeWhistle", &AudioManager::resumeWhistle},
      {"restartWhistle", &AudioManager::restartWhistle},
      {"onGoal", &AudioManager::onGoal},
      {"onMiss", &AudioManager::onMiss},
      {"onMatchStart", &AudioManager::onMatchStart},
  };
  for (auto [name, member] : kFields) {
    if (name == field) return (this->*member).get();
  }
  return nullptr;
}

// Takes the field rather than the source, because there may be no manager to read it from until
// `au` has been checked.
void AudioManager::PlayEffect(Handle<AudioSource> AudioManager::*source) {
  if (!au || !isSFXOn) return;
  if (AudioSource* s = (au->*source).get()) s->Play();
}

void AudioManager::PlayKickSound() { PlayEffect(&AudioManager::footballKicked); }
void AudioManager::PlayResumeWhistle() { PlayEffect(&AudioManager::resumeWhistle); }
void AudioManager::PlayPauseWhistle() { PlayEffect(&AudioManager::pauseWhistle); }
void AudioManager::PlayOnGoalRoar() { PlayEffect(&AudioManager::onGoal); }
void AudioManager::PlayAudienceSound() { PlayEffect(&AudioManager::onMatchStart); }
void AudioManager::PlayRestartWhistle() { PlayEffect(&AudioManager::restartWhistle); }
void AudioManager::PlayOnMissRoar() { PlayEffect(&AudioManager::onMiss); }

// The effects switch is not asked here, so a crowd sound begun before effects were turned off can
// still be stopped.
void AudioManager::StopAudienceSound() {
  if (!au) return;
  if (AudioSource* s = au->onMatchStart.get()) s->Stop();
}

void AudioManager::PlayBackgroundMusic() {
  if (!au || !isMusicOn) return;
  AudioSource* s = au->backgroundMusic.get();
  // Music already playing is left to run on, so repeated calls do not start it over.
  if (s && !s->isPlaying()) s->Play();
}

void AudioManager::StopBackgroundMusic() {
  if (!au) return;
  if (AudioSource* s = au->backgroundMusic.get()) s->Stop();
}

void AudioManager::Save() {
  // Until a manager has started, the switches still hold their initial false, and storing them
  // would turn the player's sound off.
  if (!au) return;
  PreferenceStore& store = Preferences::Current();
  // The switches are the player's own: a run that could not read the store still keeps them.
  store.SetInt("isMusicOn", isMusicOn ? 1 : 0, PreferenceStore::SetBy::Player);
  store.SetInt("isSFXOn", isSFXOn ? 1 : 0, PreferenceStore::SetBy::Player);
  store.Save();
}

void AudienceScript::Start() {
  Animation* animation = gameObject().GetComponent<Animation>();
  animation_ = animation;
  // Only a clip that plays once has an end to wait for. With any other, playing_ stays false and
  // the first Update picks a new clip.
  if (animation && animation->isPlaying() &&
      animation->currentClip()->wrapMode() == WrapMode::Once) {
    Playing(*animation->currentClip());
  }
}

void AudienceScript::Playing(const AnimationState& clip) {
  playing_ = true;
  playingName_ = clip.name();
  clipTime_ = clip.time();
  clipEnd_ = clip.length();
  speed_ = clip.speed();
}

// The name given is not played: it only ends the wait, and Pick then overwrites it. Writing the
// name of the clip already playing changes nothing.
void AudienceScript::SetCurrentAnimation(std::string name) {
  currentAnimation = std::move(name);
  written_ = true;
}

void AudienceScript::Update() {
  if (playing_) {
    clipTime_ += static_cast<double>(engine().time().deltaTime) * speed_;
    // A clip 2 s long at speed 1, with frames of 0.5 s, returns here at 0.5, 1.0 and 1.5 and goes
    // on to Pick at 2.0. The epsilon counts a clip just short of its end as ended. Names are
    // compared only after an outside write, which spares the crowd a string comparison every
    // frame.
    if (clipTime_ + Animation::kTimeEpsilon < clipEnd_ &&
        (!written_ || playingName_ == currentAnimation)) {
      return;
    }
    playing_ = false;
  }
  Pick();
}

void AudienceScript::Pick() {
  Animation* animation = animation_.get();
  if (!animation) return;
  static constexpr const char* kClips[] = {"idle",        "applause",     "applause2",
                                           "celebration", "celebration2", "celebration3"};
  currentAnimation = kClips[engine().random().Int(0, 5)];
  written_ = false;
  // If the clip does not start, playing_ stays false and the next Update picks again.
  if (animation->Play(currentAnimation)) Playing(*animation->currentClip());
}

}  // namespace sevens
