// What the renderer draws for an object: a named model built by the desktop's generators
// ("ball", "figure", "goal", ...) with a named texture, at the object's transform. Headless runs
// keep these as plain state.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace sevens {

class MeshRenderer : public Component {
  SEVENS_COMPONENT(MeshRenderer)

  MeshRenderer() = default;
  MeshRenderer(std::string mesh_, std::string texture_, Vec3 size_ = Vec3::One())
      : mesh(std::move(mesh_)), texture(std::move(texture_)), size(size_) {}

  std::string mesh;
  std::string texture;
  // Extent of the model in world units along its local axes (for boxes, boards, stands).
  Vec3 size = Vec3::One();
  bool castShadows = true;
};

}  // namespace sevens
