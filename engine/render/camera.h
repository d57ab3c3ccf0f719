// A camera: what the renderer looks through. The enabled camera with the highest depth draws
// the scene; the game switches views by enabling and disabling cameras or their objects.
#pragma once

#include "engine/core/component.h"

namespace sevens {

class Camera : public Component {
  SEVENS_COMPONENT(Camera)

  // Vertical field of view in degrees.
  float fieldOfView = 60;
  float nearClip = 0.3f;
  float farClip = 500;
  // Among enabled cameras, the highest depth is the one drawn.
  int depth = 0;
};

}  // namespace sevens
