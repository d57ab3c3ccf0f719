/*
 * Stores a clip's float samples as 16-bit integers and then checks its format, so a clip that
 * exists has one or two channels, a positive sample rate and whole frames.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sevens {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      samples_(samples.size()) {
  for (size_t i = 0; i < samples.size(); ++i) {
    // Clamping comes first so the product fits 16 bits: 1.5 is held at 32767, and 0.5 gives
    // 16383.5, which rounds to 16384.
    samples_[i] =
        static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * kFullScale));
  }
  if (channels_ != 1 && channels_ != 2) {
    throw std::invalid_argument("audio clip " + name_ + ": " + std::to_string(channels_) +
                                " channels; a clip is mono or stereo");
  }
  if (sampleRate_ <= 0) {
    throw std::invalid_argument("audio clip " + name_ + ": sample rate " +
                                std::to_string(sampleRate_));
  }
  // The channel count is 1 or 2 by now, so this cannot divide by zero.
  if (samples_.size() % static_cast<size_t>(channels_) != 0) {
    throw std::invalid_argument("audio clip " + name_ + ": " + std::to_string(samples_.size()) +
                                " samples do not make whole stereo frames");
  }
}

}  // namespace sevens
