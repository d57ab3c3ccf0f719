// The follow camera: trails a target at a distance and a height, easing its yaw and height
// towards the target's after all other per-frame work, then looks at the target.
#pragma once

#include <optional>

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
  // Where the camera may stand on the ground (x and z), when set: the trail from a target inside
  // the area is cut short where it crosses the edge, so the camera closes in on the target
  // instead, at its height. A scene keeps it off its stands this way.
  struct Area {
    float minX, maxX, minZ, maxZ;
  };
  std::optional<Area> area;

  void LateUpdate() override;
};

}  // namespace sevens
