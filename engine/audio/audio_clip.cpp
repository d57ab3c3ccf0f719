/*
 * Turns float samples into 16-bit ones, either in the constructor or at the first call to
 * samples(). Both paths go through made_, so a clip built from samples has already used the flag
 * up and later reads just return the stored data. The frame count is fixed at construction, and
 * Store fits the data to it.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sevens {
namespace {

// std::lround of a value within ±32767, without the library call: the sum with one half is
// exact in double precision, so truncating it rounds halves away from zero as lround does.
int16_t RoundToSample(float value) {
  const double v = value;
  return static_cast<int16_t>(v < 0 ? -static_cast<int>(0.5 - v) : static_cast<int>(v + 0.5));
}

}  // namespace

// Initializers run before Check, so the division is guarded here: 0 channels would otherwise
// divide by zero before the exception.
AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(channels == 1 || channels == 2 ? samples.size() / static_cast<size_t>(channels) : 0) {
  Check();
  if (samples.size() % static_cast<size_t>(channels_) != 0) {
    throw std::invalid_argument("audio clip " + name_ + ": " + std::to_string(samples.size()) +
                                " samples do not make whole stereo frames");
  }
  std::call_once(made_, [&] { Store(samples); });
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, size_t frames, Maker make)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(frames),
      make_(std::move(make)) {
  Check();
}

void AudioClip::Check() const {
  if (channels_ != 1 && channels_ != 2) {
    throw std::invalid_argument("audio clip " + name_ + ": " + std::to_string(channels_) +
                                " channels; a clip is mono or stereo");
  }
  if (sampleRate_ <= 0) {
    throw std::invalid_argument("audio clip " + name_ + ": sample rate " +
                                std::to_string(sampleRate_));
  }
}

std::span<const int16_t> AudioClip::samples() const {
  // Concurrent first readers wait for one conversion. If the maker throws, the flag stays unset
  // and the next read tries again.
  std::call_once(made_, [this] { Store(make_ ? make_() : std::vector<float>()); });
  return samples_;
}

void AudioClip::Store(const std::vector<float>& samples) const {
  samples_.assign(frames_ * static_cast<size_t>(channels_), 0);
  const size_t count = std::min(samples.size(), samples_.size());
  for (size_t i = 0; i < count; ++i) {
    // Clamping first keeps the product within RoundToSample's range: 1.5 becomes 32767, and 0.5
    // gives 16383.5, stored as 16384.
    samples_[i] = RoundToSample(std::clamp(samples[i], -1.0f, 1.0f) * kFullScale);
  }
}

}  // namespace sevens
