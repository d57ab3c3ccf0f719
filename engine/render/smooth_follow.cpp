#include "engine/render/smooth_follow.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"

namespace sevens {

void SmoothFollow::LateUpdate() {
  if (!target) return;
  const Transform& t = target->transform();
  Transform& self = transform();
  const float dt = engine().time().deltaTime;
  Vec3 targetPosition = t.position();
  float yaw = LerpAngle(self.eulerAngles().y, t.eulerAngles().y, rotationDamping * dt);
  float y = LerpF(self.position().y, targetPosition.y + height, heightDamping * dt);
  Vec3 p = targetPosition - Quat::Euler(0, yaw, 0) * Vec3::Forward() * distance;
  self.setPosition({p.x, y, p.z});
  self.LookAt(targetPosition);
}

}  // namespace sevens
