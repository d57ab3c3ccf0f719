// The low-poly jointed figure of players and fans: thirteen bones, a model whose parts each hang
// on one bone, and the poses of every clip by name and normalised time. Headless: the renderer
// turns the bone matrices into vertices.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/vec.h"
#include "platform/gl/mat4.h"
#include "platform/gl/mesh_data.h"

namespace sevens::platform {

enum Bone : uint8_t {
  kPelvis,
  kChest,
  kHead,
  kUpperArmL,
  kForeArmL,
  kUpperArmR,
  kForeArmR,
  kThighL,
  kShinL,
  kFootL,
  kThighR,
  kShinR,
  kFootR,
  kBoneCount
};

// The figure's texture is laid out as the kit atlases are: shirt front and back in the top half,
// sleeves, skin and hair in a band, shorts, socks and boots below. v runs down from the top row.
namespace FigureLayout {
inline constexpr UvBox kShirtFront{0.0f, 0.0f, 0.5f, 0.5f};
inline constexpr UvBox kShirtBack{0.5f, 0.0f, 1.0f, 0.5f};
inline constexpr UvBox kSleeves{0.0f, 0.5f, 0.5f, 0.625f};
inline constexpr UvBox kSkin{0.5f, 0.5f, 0.75f, 0.625f};
inline constexpr UvBox kHair{0.75f, 0.5f, 1.0f, 0.625f};
inline constexpr UvBox kShorts{0.0f, 0.625f, 0.5f, 1.0f};
inline constexpr UvBox kSocks{0.5f, 0.625f, 0.75f, 1.0f};
inline constexpr UvBox kBoots{0.75f, 0.625f, 1.0f, 1.0f};
}  // namespace FigureLayout

// A figure's model: vertices in the space of the bone each one hangs on.
struct FigureModel {
  std::vector<Vertex> vertices;
  std::vector<uint8_t> bones;
  std::vector<uint32_t> indices;
};

// `sides` faces round each limb. Fewer than six builds a fan's model for the stands, seen from
// far off: boxy limbs, no shins or feet. Keepers wear long sleeves.
FigureModel BuildFigureModel(int sides, bool longSleeves);

// Joint angles in degrees as (pitch, yaw, roll) about each bone's joint, and the whole body's
// offset and turn about the pelvis.
struct Pose {
  std::array<Vec3, kBoneCount> joints{};
  Vec3 rootOffset;
  Vec3 rootEuler;
};

// The pose of a clip at normalised time `t` (0 to 1). `variety` (0 to 1) shifts the rhythm of
// idle and crowd clips so neighbours do not move in step. Unknown clips stand.
Pose PoseFor(std::string_view clip, float t, float variety = 0);

// Each bone's model-to-figure matrix; the figure's origin is between its feet.
std::array<Mat4, kBoneCount> BoneMatrices(const Pose& pose);

// Where a bone's joint is in the figure's rest pose.
Vec3 RestJoint(Bone bone);

}  // namespace sevens::platform
