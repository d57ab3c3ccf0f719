// The one audio manager of the run: owns the game's sound sources and the music and effects
// switches kept in the preference store. Every other component makes sound through its static
// operations, so a switched-off effect is simply not started. It also drives its start-up
// scene: it configures the older ad facade, asks for the first ad and opens "MainMenu" 2 s on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/anim/animation.h"
#include "engine/core/component.h"

namespace sevens {

class AudioSource;

class AudioManager : public Component {
  SEVENS_COMPONENT(AudioManager)

  Handle<AudioSource> backgroundMusic;
  Handle<AudioSource> footballKicked;
  Handle<AudioSource> pauseWhistle;
  Handle<AudioSource> resumeWhistle;
  Handle<AudioSource> restartWhistle;
  Handle<AudioSource> onGoal;
  Handle<AudioSource> onMiss;
  Handle<AudioSource> onMatchStart;

  static AudioManager* au;
  static bool isMusicOn;
  static bool isSFXOn;

  AudioManager();
  void Start() override;
  void OnDestroy() override;

  static void PlayKickSound();
  static void PlayResumeWhistle();
  static void PlayPauseWhistle();
  static void PlayOnGoalRoar();
  static void PlayAudienceSound();
  static void StopAudienceSound();
  static void PlayRestartWhistle();
  static void PlayOnMissRoar();
  static void PlayBackgroundMusic();
  static void StopBackgroundMusic();
  // Stores both switches and saves the store.
  static void Save();

  // The source of that field name, for tools and scripts.
  AudioSource* SourceNamed(std::string_view field) const;

 private:
  static void PlayEffect(Handle<AudioSource> AudioManager::*source);
};

// Puts the crowd figures through random cheering: whenever a figure's clip has ended it picks
// another at random. It keeps the clip's clock itself, advanced as the figure's Animation advances
// it, so the picks fall on the same frames whether or not anything draws the figure (and
// advances its Animation); the figure's clips are this script's alone.
class AudienceScript : public Component {
  SEVENS_COMPONENT(AudienceScript)

 private:
  // What every frame reads, first, so a crowd of a hundred figures reads little: the clip
  // started last, as the Animation reckons its time and its end (nothing plays before the first
  // pick), and whether currentAnimation was written from outside since.
  bool playing_ = false;
  bool written_ = false;
  float speed_ = 1;
  double clipTime_ = 0;
  double clipEnd_ = 0;

 public:
  // Written by this script, and by scripts through SetCurrentAnimation.
  std::string currentAnimation = "idle";

  // A clip of another name stops counting as this figure's: it picks again next frame.
  void SetCurrentAnimation(std::string name);

  void Start() override;
  void Update() override;

 private:
  void Playing(const AnimationState& clip);
  void Pick();

  Handle<Animation> animation_;
  std::string playingName_;
};

}  // namespace sevens
