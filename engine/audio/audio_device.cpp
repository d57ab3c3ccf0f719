/*
 * Turns elapsed real time into whole frames for the mixer to skip.
 */
#include "engine/audio/audio_device.h"

#include <cmath>

namespace sevens {

void NullAudioDevice::Frame(float unscaledDt) {
  pendingFrames_ += static_cast<double>(unscaledDt) * sampleRate_;
  // The fraction carries over: 800.5 pending frames skip 800 and leave 0.5 for the next call.
  const double whole = std::floor(pendingFrames_);
  pendingFrames_ -= whole;
  mixer_->Skip(static_cast<int>(whole), sampleRate_);
}

}  // namespace sevens
