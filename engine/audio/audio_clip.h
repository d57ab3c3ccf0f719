// A sound: PCM samples at a sample rate, mono or stereo. Clips are made once (game/content
// synthesizes them) and shared read-only between every source that plays them, including the
// device's mixing thread, so they travel as shared pointers to const. They keep 16 bits a sample,
// as a CD does: the game's loops run to tens of seconds, and floats would take twice the memory
// for nothing a listener could hear.
//
// A clip may also be made of its length alone, with its samples made the first time they are
// read: sources play, time and end it all the same, and where nothing is heard (the null device
// only counts frames) its samples are never made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace sevens {

class AudioClip {
 public:
  // Makes the samples of a clip made of its length: `frames` frames of interleaved samples, as
  // the constructor below takes them.
  using Maker = std::function<std::vector<float>()>;

  // `samples` are interleaved, `channels` (1 or 2) to a frame, full scale at ±1 (anything beyond
  // is held at full scale). Throws std::invalid_argument for another channel count, a sample rate
  // not above 0, or a sample count that is not whole frames.
  AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);
  // A clip of `frames` frames whose samples `make` makes on first use; samples it makes beyond
  // the length are cut and any missing are silence. Throws as above.
  AudioClip(std::string name, int channels, int sampleRate, size_t frames, Maker make);

  static std::shared_ptr<const AudioClip> Create(std::string name, int channels, int sampleRate,
                                                 std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), channels, sampleRate,
                                             std::move(samples));
  }

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  size_t frames() const { return frames_; }
  // Seconds at pitch 1.
  double length() const { return static_cast<double>(frames()) / sampleRate_; }
  // Full scale is ±kFullScale. Makes them first if they are not made yet (from any thread, once).
  std::span<const int16_t> samples() const;
  // Makes the samples now, so that the first read does not wait for them.
  void Prepare() const { samples(); }
  static constexpr float kFullScale = 32767;

 private:
  void Check() const;
  void Store(const std::vector<float>& samples) const;

  std::string name_;
  int channels_;
  int sampleRate_;
  size_t frames_;
  Maker make_;
  mutable std::once_flag made_;
  mutable std::vector<int16_t> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace sevens
