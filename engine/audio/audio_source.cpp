/*
 * Passes a component's settings and play requests to the mixer under one emitter id, which Awake
 * obtains and OnDestroy gives back. The settings are also kept here, so values set before Awake
 * reach the mixer once it runs. Without a mixer, requests to play or stop do nothing.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace sevens {

void AudioSource::Awake() {
  auto* system = engine().Module<AudioSystem>();
  if (!system) {
    Log::Warning("no AudioSystem in this engine: the audio source on " + gameObject().name() +
                 " stays silent");
    return;
  }
  mixer_ = &system->mixer();
  emitter_ = mixer_->AddEmitter();
  PushSettings();
}

void AudioSource::Start() {
  ran_ = true;
  if (playOnAwake_) Play();
}

void AudioSource::OnEnable() {
  // The first enable comes before Start, which plays the clip itself; without the ran_ check the
  // clip would be started twice.
  if (ran_ && playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (mixer_) mixer_->RemoveEmitter(emitter_);
  // Later calls then see no mixer and leave the removed id alone.
  mixer_ = nullptr;
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  // The playing voice holds its own copy of the flag from when Play ran, so it has to be told.
  if (mixer_) mixer_->SetLoop(emitter_, loop);
}

void AudioSource::setVolume(float volume) {
  // Clamped here as well as in the mixer, so volume() returns what is applied: 1.5 reads back as
  // 1.
  settings_.volume = std::clamp(volume, 0.0f, 1.0f);
  PushSettings();
}

void AudioSource::setPitch(float pitch) {
  settings_.pitch = std::max(pitch, 0.0f);
  PushSettings();
}

void AudioSource::setMute(bool mute) {
  settings_.mute = mute;
  PushSettings();
}

void AudioSource::PushSettings() {
  if (mixer_) mixer_->SetEmitter(emitter_, settings_);
}

bool AudioSource::CanPlay(const AudioClipPtr& clip, const char* what) const {
  // Refuses without a message, as Awake has already warned if there is no AudioSystem.
  if (!mixer_) return false;
  if (!isActiveAndEnabled()) {
    Log::Warning(std::string(what) + " on the disabled audio source of " + gameObject().name());
    return false;
  }
  if (!clip) {
    Log::Warning(std::string(what) + " without a clip on " + gameObject().name());
    return false;
  }
  return true;
}

void AudioSource::Play() {
  if (CanPlay(clip_, "Play")) mixer_->Play(emitter_, clip_, loop_);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (CanPlay(clip, "PlayOneShot")) mixer_->PlayOneShot(emitter_, std::move(clip), volumeScale);
}

void AudioSource::Stop() {
  if (mixer_) mixer_->Stop(emitter_);
}

bool AudioSource::isPlaying() const { return mixer_ && mixer_->IsPlaying(emitter_); }

}  // namespace sevens
