// The mixer: every sound playing now, and the code that turns them into output frames.
//
// Playback positions advance only in Mix (and Skip): a voice has played exactly as many frames as
// have been pulled since it started, so whatever pulls the output (a sound card's thread, or the
// null device once per engine frame) also decides when a voice ends. A non-looping voice ends after
// its clip's length / pitch seconds of mixed output.
//
// Thread safety: Mix may run on a device thread while the game calls everything else on the main
// thread. One mutex guards all of it; a Mix of a few voices for a device buffer takes microseconds,
// so the main thread never waits for long.
#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sevens {

class AudioMixer {
 public:
  // A group of voices that share volume, pitch and mute: one audio source. It has one main voice
  // (its clip, restarted by Play) and any number of one-shots overlapping it.
  using EmitterId = uint64_t;

  struct EmitterSettings {
    // 0 to 1.
    float volume = 1;
    // Playback rate: 2 plays an octave up in half the time; 0 holds the sound.
    float pitch = 1;
    // A muted emitter goes on playing, silently.
    bool mute = false;
  };

  static constexpr float kCeiling = 0.97f;
  static constexpr float kLimiterRelease = 0.25f;

  EmitterId AddEmitter();
  // Stops the emitter's voices and forgets it.
  void RemoveEmitter(EmitterId emitter);
  void SetEmitter(EmitterId emitter, EmitterSettings settings);

  // Starts the emitter's main voice from the beginning of `clip`, replacing the one playing.
  void Play(EmitterId emitter, AudioClipPtr clip, bool loop);
  void SetLoop(EmitterId emitter, bool loop);
  // Adds a voice that plays `clip` once at volumeScale × the emitter's volume.
  void PlayOneShot(EmitterId emitter, AudioClipPtr clip, float volumeScale);
  // Stops the main voice and every one-shot of the emitter.
  void Stop(EmitterId emitter);
  // Whether any voice of the emitter, main or one-shot, is playing.
  bool IsPlaying(EmitterId emitter) const;

  // Scales everything; 0 mutes the whole game (voices go on playing, silently).
  float listenerVolume() const;
  void setListenerVolume(float volume);
  // While paused the output is silence and no voice advances.
  bool paused() const;
  void setPaused(bool paused);

  // Writes `frames` interleaved frames of `channels` channels at `sampleRate` into `out`, and
  // advances every voice by that much. Clips are resampled by linear interpolation. Mono output
  // gets the average of left and right; channels beyond the second are silent. A limiter keeps
  // the sum at or below kCeiling: where sounds pile up (two whistles over the crowd) the whole
  // mix dips at once and recovers over kLimiterRelease seconds, so nothing clips.
  void Mix(float* out, int frames, int channels, int sampleRate);
  // Advances every voice exactly as Mix would, without making the sound: for a device that has
  // nowhere to play it.
  void Skip(int frames, int sampleRate);

 private:
  struct Voice {
    EmitterId emitter;
    AudioClipPtr clip;
    // In frames of the clip; fractional between two samples.
    double position = 0;
    float gain = 1;
    bool loop = false;
    bool main = false;
    bool done = false;
  };

  // Advances every voice by `frames` output frames, adding their sound to `stereo` unless null.
  void Advance(int frames, int sampleRate, float* stereo);
  void AdvanceVoice(Voice& v, const EmitterSettings& settings, int frames, int sampleRate,
                    float* stereo) const;

  mutable std::mutex mutex_;
  std::unordered_map<EmitterId, EmitterSettings> emitters_;
  std::vector<Voice> voices_;
  EmitterId nextEmitter_ = 1;
  float listenerVolume_ = 1;
  bool paused_ = false;
  // Stereo frames being summed by Mix, before the limiter and the device's channel layout.
  std::vector<float> stereo_;
  // The limiter's gain now: 1 when the mix has room, lower while it holds a peak down.
  float limiterGain_ = 1;
};

}  // namespace sevens
