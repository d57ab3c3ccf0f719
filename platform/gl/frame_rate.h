// The frame rate that the F3 overlay shows: frames counted over half a second at a time.
#pragma once

#include "platform/gl/ui_renderer.h"

namespace sevens::platform {

class FrameRate {
 public:
  // One more frame that took `seconds`; every half second the overlay's read-outs follow.
  void Count(double seconds, Overlay& overlay);

 private:
  double window_ = 0;
  int frames_ = 0;
};

}  // namespace sevens::platform
