#include "engine/render/smooth_follow.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"

namespace sevens {
namespace {

// The trail from the target to the camera, cut where it leaves the area. A target outside the
// area (a ball flying into the stands, for a moment) is trailed as usual: a camera pinned at the
// edge would have it behind and turn round.
Vec3 InArea(const SmoothFollow::Area& a, Vec3 target, Vec3 camera) {
  const auto inside = [](float v, float lo, float hi) { return v >= lo && v <= hi; };
  if (!inside(target.x, a.minX, a.maxX) || !inside(target.z, a.minZ, a.maxZ)) return camera;
  float keep = 1;
  const auto cut = [&](float from, float to, float lo, float hi) {
    if (to < lo) keep = std::min(keep, (lo - from) / (to - from));
    if (to > hi) keep = std::min(keep, (hi - from) / (to - from));
  };
  cut(target.x, camera.x, a.minX, a.maxX);
  cut(target.z, camera.z, a.minZ, a.maxZ);
  return target + (camera - target) * keep;
}

}  // namespace

void SmoothFollow::LateUpdate() {
  if (!target) return;
  const Transform& t = target->transform();
  Transform& self = transform();
  const float dt = engine().time().deltaTime;
  Vec3 targetPosition = t.position();
  float yaw = LerpAngle(self.eulerAngles().y, t.eulerAngles().y, rotationDamping * dt);
  float y = LerpF(self.position().y, targetPosition.y + height, heightDamping * dt);
  Vec3 p = targetPosition - Quat::Euler(0, yaw, 0) * Vec3::Forward() * distance;
  if (area) p = InArea(*area, targetPosition, p);
  self.setPosition({p.x, y, p.z});
  self.LookAt(targetPosition);
}

}  // namespace sevens
