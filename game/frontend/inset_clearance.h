// Keeps a rect of a screen clear of the strips that the screen's insets take while they show (the
// ad banner at the top): the rect moves down below them, or, told to keep its bottom edge where
// it is, shrinks towards it, as far as it must and no further. Where no inset drawn over its
// canvas overlaps it, it stands as the scene placed it.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace sevens {

class InsetClearance : public Component {
  SEVENS_COMPONENT(InsetClearance)

  // Reference units of the rect's canvas left between the rect and an inset's edge.
  float gap = 8;
  // Shrink about the bottom edge instead of moving down.
  bool keepBottom = false;

  void Awake() override;
  // At once too, so that a rect switched on in the middle of a frame (one of a screen's looks)
  // is never drawn under the banner.
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Fit();

  Vec2 placed_;
};

}  // namespace sevens
