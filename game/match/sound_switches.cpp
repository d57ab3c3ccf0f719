/*
 * Each frame a switch sets its picture from a flag held in AudioManager and polls for a press,
 * which flips the flag and saves it at once. The music switch also starts or stops the music,
 * while the effects switch changes only its flag.
 */
#include "game/match/sound_switches.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/match/audio_manager.h"

namespace sevens {
namespace {

// Shows the picture for the flag and reports whether the switch was pressed this frame.
bool ShowAndPoll(Component& c, ScreenPress& press, bool on, const std::string& onTexture,
                 const std::string& offTexture) {
  auto* picture = c.gameObject().GetComponent<ScreenTexture>();
  // Without a picture on the same object the switch cannot be pressed either.
  if (!picture) return false;
  picture->texture = on ? onTexture : offTexture;
  auto* input = c.engine().Module<Input>();
  return input && press.Update(*input, *picture).pressed;
}

}  // namespace

void MusicButton::Update() {
  if (ShowAndPoll(*this, press_, AudioManager::isMusicOn, onTexture, offTexture)) Press();
}

void MusicButton::Press() {
  AudioManager::isMusicOn = !AudioManager::isMusicOn;
  AudioManager::Save();
  if (AudioManager::isMusicOn) {
    AudioManager::PlayBackgroundMusic();
  } else {
    AudioManager::StopBackgroundMusic();
  }
}

void SFXButton::Update() {
  if (ShowAndPoll(*this, press_, AudioManager::isSFXOn, onTexture, offTexture)) Press();
}

void SFXButton::Press() {
  AudioManager::isSFXOn = !AudioManager::isSFXOn;
  AudioManager::Save();
}

}  // namespace sevens
