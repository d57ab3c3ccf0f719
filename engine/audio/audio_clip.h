// A sound: PCM samples at a sample rate, mono or stereo. Clips are made once (game/content
// synthesizes them) and shared read-only between every source that plays them, including the
// device's mixing thread, so they travel as shared pointers to const. They keep 16 bits a sample,
// as a CD does: the game's loops run to tens of seconds, and floats would take twice the memory
// for nothing a listener could hear.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace sevens {

class AudioClip {
 public:
  // `samples` are interleaved, `channels` (1 or 2) to a frame, full scale at ±1 (anything beyond
  // is held at full scale). Throws std::invalid_argument for another channel count, a sample rate
  // not above 0, or a sample count that is not whole frames.
  AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

  static std::shared_ptr<const AudioClip> Create(std::string name, int channels, int sampleRate,
                                                 std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), channels, sampleRate,
                                             std::move(samples));
  }

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
  // Seconds at pitch 1.
  double length() const { return static_cast<double>(frames()) / sampleRate_; }
  // Full scale is ±kFullScale.
  std::span<const int16_t> samples() const { return samples_; }
  static constexpr float kFullScale = 32767;

 private:
  std::string name_;
  int channels_;
  int sampleRate_;
  std::vector<int16_t> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace sevens
