/*
 * Connects the device to the mixer and, once per engine frame, advances the device before clearing
 * away temporary objects whose sounds have ended.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace sevens {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device)
    : engine_(engine), device_(std::move(device)) {
  device_->Attach(mixer_);
}

void AudioSystem::PlayClipAtPoint(AudioClipPtr clip, Vec3 position, float volume) {
  if (!clip) {
    Log::Warning("PlayClipAtPoint without a clip");
    return;
  }
  GameObject* o = engine_.CreateObject("One shot audio");
  o->transform().setPosition(position);
  auto* source = o->AddComponent<AudioSource>();
  source->setClip(std::move(clip));
  source->setVolume(volume);
  source->Play();
  // An empty clip gets no voice in the mixer, so its object goes at the next BeginFrame.
  atPoint_.emplace_back(source);
}

void AudioSystem::BeginFrame(Engine& engine) {
  device_->Frame(engine.time().unscaledDeltaTime);
  // Runs after the device's Frame, so a sound that ended there is cleared in the same call. A
  // handle that yields null is dropped with nothing to destroy.
  std::erase_if(atPoint_, [&](const Handle<AudioSource>& h) {
    AudioSource* s = h.get();
    if (s && s->isPlaying()) return false;
    if (s) engine.Destroy(&s->gameObject());
    return true;
  });
}

}  // namespace sevens
