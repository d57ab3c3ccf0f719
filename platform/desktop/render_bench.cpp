#include "platform/desktop/render_bench.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace sevens::platform {
namespace {

double Seconds(RenderBench::Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Processor time of every thread of the process so far (the rasteriser's too).
double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t i = std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
  return values[i];
}

}  // namespace

void RenderBench::Frame(Clock::time_point begin, Clock::time_point end, double logic) {
  if (!firstFrame_) firstFrame_ = Seconds(end - processStart_);
  ++frames_;
  // The first frames upload the scene's models and pictures: not what a match costs.
  if (frames_ == 10) processorStart_ = ProcessorSeconds();
  if (frames_ <= 10) return;
  const double frame = Seconds(end - begin);
  frameMilliseconds_.push_back(frame * 1000);
  logicSeconds_ += logic;
  frameSeconds_ += frame;
}

void RenderBench::Print(const std::string& scene, int width, int height) const {
  const double processor = ProcessorSeconds() - processorStart_;
  std::printf("bench-render: %s at %dx%d, %zu frames in %.1f s\n", scene.c_str(), width, height,
              frameMilliseconds_.size(), frameSeconds_);
  std::printf("frame time: median %.2f ms, 95th percentile %.2f ms, 99th percentile %.2f ms\n",
              Percentile(frameMilliseconds_, 0.5), Percentile(frameMilliseconds_, 0.95),
              Percentile(frameMilliseconds_, 0.99));
  std::printf("game logic: %.1f %% of frame time\n",
              frameSeconds_ > 0 ? 100 * logicSeconds_ / frameSeconds_ : 0.0);
  // Steadier than wall time on a shared machine, where other work stretches the frames; the
  // start-up's painting and uploads are left out.
  std::printf("processor time: %.2f ms a frame, all threads, over the measured frames\n",
              frameMilliseconds_.empty()
                  ? 0.0
                  : processor * 1000 / static_cast<double>(frameMilliseconds_.size()));
  std::printf("first frame: %.3f s after start\n", firstFrame_.value_or(0));
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024);
}

}  // namespace sevens::platform
