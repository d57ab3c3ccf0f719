// Where mixed sound goes. The desktop's device opens the sound card and pulls frames from the
// mixer on the card's own thread; the null device stands in when there is no sound card (the
// headless runner, tests, machines without audio) and pulls the same frames once per engine
// frame, so every source starts, plays and ends exactly as it would with a card.
#pragma once

#include "engine/audio/audio_mixer.h"

namespace sevens {

class AudioDevice {
 public:
  // A device that pulls on its own thread stops pulling before its destructor returns.
  virtual ~AudioDevice() = default;
  // Called once, by the audio system that owns the device. From then on the device may call
  // mixer.Mix from any thread, for as long as it lives.
  virtual void Attach(AudioMixer& mixer) = 0;
  // Called at the start of every engine frame on the main thread, with the real (unscaled)
  // seconds since the previous frame. A device with its own thread has nothing to do here.
  virtual void Frame(float /*unscaledDt*/) {}
};

// No sound card: advances the mixer by the frames that real time has used up since the last
// engine frame, by the same code that mixes them for a card, without making the sound. Sound
// follows real time, not game time, as it does through a card: a time scale of 0 leaves sounds
// playing on to their end.
class NullAudioDevice : public AudioDevice {
 public:
  explicit NullAudioDevice(int sampleRate = 48000) : sampleRate_(sampleRate) {}

  void Attach(AudioMixer& mixer) override { mixer_ = &mixer; }
  void Frame(float unscaledDt) override;

 private:
  AudioMixer* mixer_ = nullptr;
  int sampleRate_;
  // Frames of real time not mixed yet: a frame's duration rarely makes whole output frames.
  double pendingFrames_ = 0;
};

}  // namespace sevens
