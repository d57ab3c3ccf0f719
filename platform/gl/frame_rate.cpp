/*
 * Adds up frame times until half a second has passed, then publishes the averages and starts a new
 * window.
 */
#include "platform/gl/frame_rate.h"

namespace sevens::platform {

void FrameRate::Count(double seconds, Overlay& overlay) {
  window_ += seconds;
  ++frames_;
  if (window_ < 0.5) return;
  overlay.framesPerSecond = static_cast<float>(frames_ / window_);
  overlay.frameMilliseconds = static_cast<float>(window_ / frames_ * 1000);
  window_ = 0;
  frames_ = 0;
}

}  // namespace sevens::platform
