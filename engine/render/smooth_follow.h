// The follow camera: trails a target at a distance and a height, easing its yaw and height
// towards the target's after all other per-frame work, then looks at the target.
#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace sevens {

class SmoothFollow : public Component {
  SEVENS_COMPONENT(SmoothFollow)

  Handle<GameObject> target;
  float distance = 10;
  float height = 5;
  float heightDamping = 2;
  float rotationDamping = 3;

  void LateUpdate() override;
};

}  // namespace sevens
