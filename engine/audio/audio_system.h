// The engine's audio: owns the mixer and the device that plays it, and the one-shot sounds
// played at a point. Add it once at startup, before any AudioSource:
//
//   engine.AddModule<AudioSystem>(engine);                       // null device: headless, tests
//   engine.AddModule<AudioSystem>(engine, std::move(sdlDevice));  // desktop
//
// Sound follows real time: it keeps playing while the game is paused by a time scale of 0, and
// an AudioSource's isPlaying follows the unscaled clock. To silence a paused game, pause the
// listener.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "engine/math/vec.h"

namespace sevens {

class AudioSource;

class AudioSystem : public EngineModule {
 public:
  explicit AudioSystem(Engine& engine,
                       std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>());
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioMixer& mixer() { return mixer_; }

  // What a device pulls: see AudioMixer::Mix.
  void Mix(float* out, int frames, int channels, int sampleRate) {
    mixer_.Mix(out, frames, channels, sampleRate);
  }

  // Plays `clip` once from a temporary object "One shot audio" at `position`, which is destroyed
  // once the sound has ended (or with the scene). The mix is not positional: the point places the
  // object in the scene but does not change the sound.
  void PlayClipAtPoint(AudioClipPtr clip, Vec3 position, float volume = 1);

  // AudioListener.volume: 0 mutes everything, 1 is full.
  float listenerVolume() const { return mixer_.listenerVolume(); }
  void setListenerVolume(float volume) { mixer_.setListenerVolume(volume); }
  // AudioListener.pause: silence, and every sound holds where it is until unpaused.
  bool paused() const { return mixer_.paused(); }
  void setPaused(bool paused) { mixer_.setPaused(paused); }

  // The device catches up with the real time of the frame before anything of this frame runs,
  // so a sound started during a frame is heard from that frame's moment on.
  void BeginFrame(Engine& engine) override;

 private:
  Engine& engine_;
  // Declared before the device, so the device stops pulling before the mixer goes.
  AudioMixer mixer_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<Handle<AudioSource>> atPoint_;
};

}  // namespace sevens
