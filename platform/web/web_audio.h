// Sound in the browser: the engine's mixer (and its limiter) mixes on the page's thread, a little
// ahead of what the browser plays, and hands the frames to a small AudioWorklet of ours that plays
// them as they come. Browsers refuse sound before a person has touched the page, so the device
// starts at the first touch, click or key; until then, and for good where the page has no
// AudioWorklet (a page that is not a secure origin), it keeps the mixer going as the null device
// does, so every source starts, plays and ends on time.
#pragma once

#include <vector>

#include "engine/audio/audio_device.h"

namespace sevens::web {

class WebAudioDevice : public AudioDevice {
 public:
  // How far ahead of the browser's playing the mixer is kept: a frame that takes this long
  // leaves a gap.
  static constexpr double kLeadSeconds = 0.1;

  WebAudioDevice();
  // Closes the browser's audio context.
  ~WebAudioDevice() override;
  WebAudioDevice(const WebAudioDevice&) = delete;
  WebAudioDevice& operator=(const WebAudioDevice&) = delete;

  void Attach(AudioMixer& mixer) override { mixer_ = &mixer; }
  void Frame(float unscaledDt) override;

 private:
  // The page's script's name for this device.
  int id_;
  AudioMixer* mixer_ = nullptr;
  // Until the browser plays: the null device's way.
  NullAudioDevice waiting_;
  bool waitingAttached_ = false;
  bool toldWhy_ = false;
  bool playing_ = false;
  // Frames handed to the browser since it started playing.
  long long written_ = 0;
  std::vector<float> buffer_;
};

}  // namespace sevens::web
