// The models of the world by the names the scenes give their MeshRenderers: "pitch", "board",
// "stand", "goal", "ball", "highlight" (figures and fans are in figure.h), built at the size the
// renderer asks for; plus the backdrop every match is played in: the sky, the upper tier round
// the ground and the floodlights.
#pragma once

#include <string_view>

#include "engine/math/vec.h"
#include "platform/gl/mesh_data.h"

namespace sevens::platform {

// `size` is the model's extent along its object's axes. A stand's seats rise away from the pitch:
// `facing` is the yaw in degrees of the direction its front looks. Unknown names give a box.
MeshData BuildWorldMesh(std::string_view name, Vec3 size, float facing);

// Grass to the horizon, for scenes with figures but no pitch.
MeshData BuildGroundPlane();
// The sky dome round the eye, unit radius.
MeshData BuildSkyDome();
// The upper tier, its roof and the floodlight towers round a pitch centred on the origin.
MeshData BuildStadiumBackdrop();

// The backdrop's skyline: its roof's top edge is an ellipse of these half-axes at this height,
// and its inner wall at the foot an ellipse of the others.
inline constexpr float kSkylineX = 96, kSkylineZ = 78, kSkylineHeight = 37;
inline constexpr float kBowlX = 90, kBowlZ = 72;

}  // namespace sevens::platform
