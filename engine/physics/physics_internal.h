// The Bullet side of the physics components, shared by the sources of this folder only: game code
// sees our own types, never Bullet's.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace sevens {
namespace physics {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Collision groups. Static and kinematic objects meet dynamic ones only; triggers meet nothing in
// Bullet's own pass (their enters are found by the world itself), only queries.
enum Group : int {
  kDynamic = 1,
  kStatic = 2,
  kKinematic = 4,
  kTrigger = 8,
  kQuery = 16,
};

struct ColliderState {
  std::unique_ptr<btCollisionShape> shape;
  // Half the smallest extent of the shape, the measure of how far it may move in one step before
  // it is swept for a time of impact.
  btScalar thinnest = 0;
  // The collider's own object (a trigger, or a static or kinematic body) while no Rigidbody
  // drives it.
  std::unique_ptr<btCollisionObject> own;
  // Whether the own body has been moved by game code and follows the transform since.
  bool kinematic = false;
  // World step count when the own object was made: moves before its first step only place it.
  uint64_t joinedAtStep = 0;
  // The object's pose the world last synced with.
  Vec3 lastPosition;
  Quat lastRotation;
  // This step's path of a moving collider: its start and, when the step was cut at a time of
  // impact, the pose it was advanced to.
  btTransform stepStart = btTransform::getIdentity();
  btTransform advancedTo = btTransform::getIdentity();
  bool advanced = false;
  // For a trigger: the moving colliders inside it after the last step.
  std::vector<Collider*> inside;
};

struct BodyState {
  std::unique_ptr<btRigidBody> body;
  // The object's pose the world last wrote or read.
  Vec3 lastPosition;
  Quat lastRotation;
  // World step count when the body started driving: a kinematic body moved before its first step
  // is only placed.
  uint64_t joinedAtStep = 0;
  // Velocity going into the step, before contacts changed it.
  btVector3 stepStartVelocity{0, 0, 0};
};

// Bullet's pools sized for a match, not for its default of 4096 contacts: a few dozen colliders
// never fill them, and a full pool only falls back to the heap. The defaults cost 4 MB a world.
btDefaultCollisionConstructionInfo PoolSizes();

// A filter that drops broadphase pairs of related colliders (see collider.h).
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

}  // namespace physics

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddRigidbody(Rigidbody& rb);
  void RemoveRigidbody(Rigidbody& rb);
  // Re-adds a driving body whose kind changed, so it lands in the right collision group.
  void Rejoin(Rigidbody& rb);
  void Teleport(Rigidbody& rb, bool keepVelocity);
  // The collision object a collider in the world is simulated by.
  static btCollisionObject& ObjectOf(const Collider& c);
  // Its velocity going into the last step.
  static btVector3 VelocityOf(const Collider& c);

  // Moves bodies and colliders whose transforms game code changed since the last sync.
  void SyncTransforms(bool triggersOnly);
  void Step(float dt);

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config{physics::PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  physics::PairFilter filter;
  Vec3 gravity{0, -9.81f, 0};
  uint64_t steps = 0;
  uint64_t nextSerial = 0;
  // Everything in the world, in joining order.
  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  // Pairs of colliders in contact after the last step, the earlier joiner first, sorted.
  using Touch = std::pair<Collider*, Collider*>;
  std::vector<Touch> touching;

 private:
  struct Event;

  void Drive(Rigidbody& rb, Collider& c);
  void Undrive(Rigidbody& rb);
  Collider* NextDriven(const Rigidbody& rb) const;
  Rigidbody* DriverFor(const Collider& c) const;
  void CreateOwn(Collider& c);
  void DestroyOwn(Collider& c);
  void MakeKinematic(Collider& c);

  void BeginStep(float dt);
  void AdvanceToImpact(Collider& c, float dt);
  void WriteBack();
  void FindTriggerEnters(std::vector<Event>& events);
  bool Crosses(const Collider& mover, btCollisionObject& trigger) const;
  void FindCollisionEnters(std::vector<Event>& events);

  // Colliders moving this step: driven ones and kinematic ones, in joining order.
  std::vector<Collider*> movers_;
  std::vector<std::pair<btVector3, btVector3>> pathBounds_;
  // Buffers of the contact search, kept between steps.
  std::vector<std::pair<Touch, const btPersistentManifold*>> contacts_;
  std::vector<Touch> nextTouching_;
};

}  // namespace sevens
