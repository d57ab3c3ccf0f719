// The physics world: Bullet behind the engine's Rigidbody and collider components.
//
// Each fixed step (FixedStep, once per engine physics step of fixedDeltaTime):
//   1. transforms moved by game code since the last step move their bodies and colliders
//   2. drag slows the bodies; a body fast enough to pass a thin object within the step is first
//      advanced to its time of impact, so the step's contact meets the full approach speed
//   3. Bullet steps exactly once; dynamic bodies write their poses to their transforms
//   4. trigger enters, then collision enters, are reported to the components
//
// Reports come in a fixed order: triggers in the order they joined the world, each with the
// moving colliders in joining order; then new contacts ordered by their two colliders, the one
// that joined first leading, each reported to that collider's object first. Nothing in a step
// reads a clock, so the same inputs give the same trajectories and reports, bit for bit, within
// one build.
//
// Add the world to the engine before creating objects: colliders and bodies join the world when
// they are enabled and leave it when they are disabled or destroyed.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/math/vec.h"

namespace sevens {

class Collider;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

class PhysicsWorld : public EngineModule {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  Vec3 gravity() const;
  void setGravity(Vec3 gravity);

  void FixedStep(Engine& engine) override;

  // The nearest collider along the ray within maxDistance. Triggers are hit only when asked.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                    bool hitTriggers = false);
  // The colliders touching or inside the sphere, in the order they joined the world.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, bool hitTriggers = false);

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sevens
