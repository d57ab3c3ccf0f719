// The render benchmark's figures (--bench-render): frame times over the measured frames, the
// engine's share of them, processor time of every thread, the first frame and peak memory.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace sevens::platform {

class RenderBench {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RenderBench(Clock::time_point processStart) : processStart_(processStart) {}

  // After each frame: when it began and ended, and the seconds of it the engine's frame took.
  void Frame(Clock::time_point begin, Clock::time_point end, double logic);
  // The figures on stdout, for `scene` drawn at `width` × `height`.
  void Print(const std::string& scene, int width, int height) const;

 private:
  Clock::time_point processStart_;
  int frames_ = 0;
  std::optional<double> firstFrame_;
  std::vector<double> frameMilliseconds_;
  double logicSeconds_ = 0;
  double frameSeconds_ = 0;
  // Processor time when the measured frames begin.
  double processorStart_ = 0;
};

}  // namespace sevens::platform
