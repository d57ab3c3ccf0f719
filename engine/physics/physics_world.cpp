/*
 * Simulates colliders and rigidbodies in a Bullet world and reports new contacts and trigger
 * entries to components. A collider in the world is represented either by the body of the
 * Rigidbody driving it or by an object of its own, and the Bullet object's user pointer leads back
 * to it. Each fixed step pushes transforms changed by game code into Bullet, applies drag, moves
 * fast bodies up to what they would hit, steps Bullet, writes poses back, collects events and only
 * then calls the handlers. Poses remembered at each sync tell a move by game code from one by the
 * simulation. Raycasts and overlap queries sync first, so they see current transforms.
 */
#include "engine/physics/physics_world.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"

namespace sevens {

using physics::BodyState;
using physics::ColliderState;
using physics::FromBt;
using physics::ToBt;

namespace {

// Bullet tests group against mask in both directions, so kQuery has to be in an object's mask for
// raycasts, sweeps and overlap probes to find it.
constexpr int kDynamicMask =
    physics::kDynamic | physics::kStatic | physics::kKinematic | physics::kQuery;
constexpr int kFixedMask = physics::kDynamic | physics::kQuery;
// A body advanced to its time of impact is left this deep in the surface it found, so the step's
// contact pass cannot miss it: the triangles of a flat mesh have no thickness to be near to.
constexpr btScalar kImpactDepth = 0.002f;
// Motion into a surface below this is left to the ordinary contacts: it is a touch along the
// way, like the ground under a rolling ball, not an impact.
constexpr btScalar kGrazing = 0.01f;

// Averaging lets a bouncy ball still bounce off a dead post, as game engines combine surfaces by
// default; Bullet's own rule multiplies them.
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  // A ball of 0.8 on a post of 0 gives 0.4, where a product would give 0.
  return (a->getRestitution() + b->getRestitution()) / 2;
}
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) / 2;
}

// Valid for objects in the world: Drive and CreateOwn set the pointer before adding the object,
// because the pair filter may already read it during the add.
Collider* ColliderOf(const btCollisionObject* object) {
  return static_cast<Collider*>(object->getUserPointer());
}

// The walk starts at `of` itself, so two components on the same object count as related.
bool IsSelfOrAncestor(const Transform& candidate, const Transform& of) {
  for (const Transform* t = &of; t; t = t->parent()) {
    if (t == &candidate) return true;
  }
  return false;
}

// Tested both ways because either side may be the ancestor. Two siblings under a common parent are
// not related by this test.
bool Related(const Collider& a, const Collider& b) {
  return IsSelfOrAncestor(a.transform(), b.transform()) ||
         IsSelfOrAncestor(b.transform(), a.transform());
}

// The pose of the shape, not of the object: the centre offset is scaled, rotated and added. An
// unrotated object at (5, 0, 0) with scale 2 and centre (0, 1, 0) gives (5, 2, 0). The scale
// itself is left out because CreateShape has already built it into the shape. WriteBack undoes
// this calculation, so the two must change together.
btTransform PoseOf(const Collider& c) {
  const Transform& t = c.transform();
  const Quat rotation = t.rotation();
  Vec3 position = t.position();
  if (c.center() != Vec3{}) position += rotation * Scale(t.lossyScale(), c.center());
  return btTransform(ToBt(rotation), ToBt(position));
}

// The time of impact of a fast body moving into solid things this step.
struct ImpactSweep : btCollisionWorld::ClosestConvexResultCallback {
  ImpactSweep(const Collider& mover, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), mover(mover) {
    m_collisionFilterGroup = physics::kQuery;
    // Dynamic bodies are left out, so two fast balls are not swept against each other.
    m_collisionFilterMask = physics::kStatic | physics::kKinematic;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // The base class checks groups and masks. Related colliders are skipped here as in PairFilter,
    // or a player's own parts would stop its body.
    if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
    return !Related(mover, *ColliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorldSpace) override {
    // Some shapes report the normal in the hit object's local axes; it is rotated to world space
    // before being compared with the motion.
    const btVector3 normal =
        normalInWorldSpace
            ? result.m_hitNormalLocal
            : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // The dot product is the distance moved along the normal this step, negative when moving in. A
    // ball going 0.3 forward and 0.005 down gives -0.005 against the ground and is ignored.
    // Leaving without the base call keeps the closest hit as it was, so a wall further along can
    // still be found.
    if (normal.dot(m_convexToWorld - m_convexFromWorld) >= -kGrazing) return 1;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  const Collider& mover;
};

struct PenetrationTest : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Bullet also reports points of shapes that are merely close, with a positive distance. Those
    // and an exact touch at 0 do not count as being inside.
    if (point.getDistance() < 0) penetrates = true;
    return 0;
  }
  bool penetrates = false;
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const btCollisionObject& probe, bool hitTriggers) : probe(probe) {
    m_collisionFilterGroup = physics::kQuery;
    m_collisionFilterMask = physics::kDynamic | physics::kStatic | physics::kKinematic |
                            (hitTriggers ? physics::kTrigger : 0);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet may pass the two objects in either order, so the probe is recognised by address.
    const btCollisionObject* other =
        a->getCollisionObject() == &probe ? b->getCollisionObject() : a->getCollisionObject();
    // An exact touch counts here, unlike in PenetrationTest. A collider is added once per contact
    // point, so the list can hold duplicates until OverlapSphere removes them.
    if (point.getDistance() <= 0) found.push_back(ColliderOf(other));
    return 0;
  }
  const btCollisionObject& probe;
  std::vector<Collider*> found;
};

}  // namespace

namespace physics {

btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  // Installing a filter callback replaces Bullet's own group and mask test, so that test has to be
  // repeated here.
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
    return false;
  }
  const Collider* ca = ColliderOf(static_cast<btCollisionObject*>(a->m_clientObject));
  const Collider* cb = ColliderOf(static_cast<btCollisionObject*>(b->m_clientObject));
  return !Related(*ca, *cb);
}

}  // namespace physics

// A report waiting for the end of the step, so handlers that move, disable or add things cannot
// disturb the search for the others.
struct PhysicsWorld::Impl::Event {
  // Handles, because an earlier handler of the same step may destroy either collider; Step tests
  // both again before delivering.
  Handle<Collider> receiver;
  Handle<Collider> other;
  bool trigger = false;
  Collision collision;
};

PhysicsWorld::Impl::Impl(PhysicsWorld& owner) : owner(owner) {
  world.setGravity(ToBt(gravity));
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Static objects keep their bounds until they are moved; only active ones are refreshed.
  world.setForceUpdateAllAabbs(false);
  // These hooks are Bullet globals, so they apply to any Bullet world in the process, not just
  // this one.
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
  gCalculateCombinedFrictionCallback = &AverageFriction;
}

// The shape must exist before DriverFor is asked, since that checks whether it is convex. The
// collider then gets exactly one representation: the waiting body of its object or an object of
// its own.
void PhysicsWorld::Impl::AddCollider(Collider& c) {
  c.world_ = &owner;
  // Zero means it has not joined before. A rejoining collider keeps its number although it goes to
  // the end of the list, so the order of reports survives a resize.
  if (c.serial_ == 0) c.serial_ = ++nextSerial;
  colliders.push_back(&c);
  ColliderState& s = *c.state_;
  s.shape = c.CreateShape(c.transform().lossyScale());
  btVector3 lo, hi;
  // Measured without rotation, so the result belongs to the shape itself: a sphere of radius 0.11
  // has extents of 0.22 and a thinnest of 0.11.
  s.shape->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 extent = hi - lo;
  s.thinnest = extent[extent.minAxis()] / 2;
  if (Rigidbody* rb = DriverFor(c)) {
    Drive(*rb, c);
  } else {
    CreateOwn(c);
  }
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
  std::erase(colliders, &c);
  // Cleared before NextDriven runs below. The collider has no driver after Undrive, and this null
  // is what keeps it from being picked again.
  c.world_ = nullptr;
  // Forgetting the pairs and overlaps avoids dangling pointers and makes a rejoin report enter
  // again. Erasing keeps the rest of touching sorted, which FindCollisionEnters relies on.
  std::erase_if(touching, [&](const Touch& t) { return t.first == &c || t.second == &c; });
  for (Collider* other : colliders) std::erase(other->state_->inside, &c);
  c.state_->inside.clear();
  if (Rigidbody* rb = c.driver_) {
    Undrive(*rb);
    // The body passes to another eligible collider of the object, whose own object must go first
    // so that it is not simulated twice. With none left, the body stays out of the Bullet world.
    if (Collider* next = NextDriven(*rb)) {
      DestroyOwn(*next);
      Drive(*rb, *next);
    }
  } else {
    DestroyOwn(c);
  }
  // Last, because the Bullet objects pointed at this shape until they were removed.
  c.state_->shape.reset();
}

void PhysicsWorld::Impl::AddRigidbody(Rigidbody& rb) {
  rb.world_ = &owner;
  bodies.push_back(&rb);
  // Without an eligible collider the body waits outside the Bullet world; AddCollider picks it up
  // through DriverFor when one joins.
  if (Collider* c = NextDriven(rb)) {
    DestroyOwn(*c);
    Drive(rb, *c);
  }
}

void PhysicsWorld::Impl::RemoveRigidbody(Rigidbody& rb) {
  std::erase(bodies, &rb);
  if (Collider* c = rb.driven_) {
    Undrive(rb);
    // The collider outlives its body and continues as a static object at its current pose.
    CreateOwn(*c);
  }
  rb.world_ = nullptr;
}

// Returns the body that should take this collider: on the same object, in this world and not yet
// driving another. Triggers and concave shapes such as meshes are refused.
Rigidbody* PhysicsWorld::Impl::DriverFor(const Collider& c) const {
  if (c.isTrigger_ || !c.state_->shape->isConvex()) return nullptr;
  Rigidbody* rb = c.gameObject().GetComponent<Rigidbody>();
  return rb && rb->world_ == &owner && !rb->driven_ ? rb : nullptr;
}

// The same conditions as DriverFor seen from the body's side; a change to one belongs in the
// other.
Collider* PhysicsWorld::Impl::NextDriven(const Rigidbody& rb) const {
  for (Collider* c : rb.gameObject().GetComponents<Collider>()) {
    if (c->world_ == &owner && !c->driver_ && !c->isTrigger_ && c->state_->shape->isConvex()) {
      return c;
    }
  }
  return nullptr;
}

// Expects a body that drives nothing and a collider without an object of its own. Shape, surface,
// pose and settings are in place before the body is added to the world.
void PhysicsWorld::Impl::Drive(Rigidbody& rb, Collider& c) {
  rb.driven_ = &c;
  c.driver_ = &rb;
  BodyState& s = *rb.state_;
  btRigidBody& b = *s.body;
  b.setCollisionShape(c.state_->shape.get());
  b.setUserPointer(&c);
  b.setFriction(c.friction_);
  b.setRestitution(c.bounciness_);
  const btTransform pose = PoseOf(c);
  b.setWorldTransform(pose);
  // The interpolation pose is what a kinematic body's velocity is derived from; a stale one would
  // look like a sudden jump on joining.
  b.setInterpolationWorldTransform(pose);
  s.lastPosition = rb.transform().position();
  s.lastRotation = rb.transform().rotation();
  s.joinedAtStep = steps;
  rb.ApplySettings();
  world.addRigidBody(&b, rb.isKinematic_ ? physics::kKinematic : physics::kDynamic,
                     rb.isKinematic_ ? kFixedMask : kDynamicMask);
}

// Unlinks both sides but keeps the Bullet body for the next Drive. A collider that stays in the
// world needs CreateOwn afterwards, or ObjectOf would dereference null.
void PhysicsWorld::Impl::Undrive(Rigidbody& rb) {
  btRigidBody& b = *rb.state_->body;
  world.removeRigidBody(&b);
  b.setCollisionShape(nullptr);
  b.setUserPointer(nullptr);
  rb.driven_->driver_ = nullptr;
  rb.driven_ = nullptr;
}

// Group and mask are set when a body is added, hence the removal and second add. The body must be
// driving a collider. Touching pairs and trigger lists stay, so a contact still there after the
// next step is not reported as new.
void PhysicsWorld::Impl::Rejoin(Rigidbody& rb) {
  btRigidBody& b = *rb.state_->body;
  world.removeRigidBody(&b);
  rb.ApplySettings();
  world.addRigidBody(&b, rb.isKinematic_ ? physics::kKinematic : physics::kDynamic,
                     rb.isKinematic_ ? kFixedMask : kDynamicMask);
}

void PhysicsWorld::Impl::CreateOwn(Collider& c) {
  ColliderState& s = *c.state_;
  const btTransform pose = PoseOf(c);
  s.lastPosition = c.transform().position();
  s.lastRotation = c.transform().rotation();
  // A collider that rejoins starts static again, even if it was kinematic before, until game code
  // moves it.
  s.kinematic = false;
  s.joinedAtStep = steps;
  if (c.isTrigger_) {
    auto trigger = std::make_unique<btCollisionObject>();
    trigger->setCollisionShape(s.shape.get());
    trigger->setWorldTransform(pose);
    trigger->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    trigger->setUserPointer(&c);
    // Resting, so Bullet's per-step refresh of bounds passes it by; it is refreshed when moved.
    trigger->setActivationState(ISLAND_SLEEPING);
    // With kQuery as its whole mask a trigger forms no pairs in Bullet's pass; FindTriggerEnters
    // tests it directly.
    world.addCollisionObject(trigger.get(), physics::kTrigger, physics::kQuery);
    s.own = std::move(trigger);
    return;
  }
  // Mass 0 makes the body static, and there is no motion state because poses are set directly.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s.shape.get());
  info.m_startWorldTransform = pose;
  info.m_friction = c.friction_;
  info.m_restitution = c.bounciness_;
  auto body = std::make_unique<btRigidBody>(info);
  body->setUserPointer(&c);
  world.addRigidBody(body.get(), physics::kStatic, kFixedMask);
  s.own = std::move(body);
}

void PhysicsWorld::Impl::DestroyOwn(Collider& c) {
  // Driven colliders have no object of their own, so this is a no-op for them.
  if (!c.state_->own) return;
  world.removeCollisionObject(c.state_->own.get());
  c.state_->own.reset();
}

// For solid colliders only: a trigger is not a rigid body and the upcast would give null. The body
// is taken out and added again because its group changes.
void PhysicsWorld::Impl::MakeKinematic(Collider& c) {
  btRigidBody* b = btRigidBody::upcast(c.state_->own.get());
  world.removeRigidBody(b);
  b->setCollisionFlags((b->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                       btCollisionObject::CF_KINEMATIC_OBJECT);
  // A sleeping kinematic body would get neither fresh bounds nor a derived velocity from Bullet,
  // so it is kept awake.
  b->forceActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(b, physics::kKinematic, kFixedMask);
  c.state_->kinematic = true;
}

// Places a driven body at its object's current pose. With keepVelocity false it also comes to rest
// and loses accumulated forces.
void PhysicsWorld::Impl::Teleport(Rigidbody& rb, bool keepVelocity) {
  BodyState& s = *rb.state_;
  btRigidBody& b = *s.body;
  const btTransform pose = PoseOf(*rb.driven_);
  b.setWorldTransform(pose);
  b.setInterpolationWorldTransform(pose);
  if (!keepVelocity) {
    const btVector3 zero(0, 0, 0);
    b.setLinearVelocity(zero);
    b.setAngularVelocity(zero);
    b.setInterpolationLinearVelocity(zero);
    b.setInterpolationAngularVelocity(zero);
    b.clearForces();
  }
  // Pairs cached at the old place are dropped before the bounds move, so stale contacts cannot
  // push the body at the new one.
  world.getPairCache()->cleanProxyFromPairs(b.getBroadphaseHandle(), &dispatcher);
  world.updateSingleAabb(&b);
  b.activate(true);
  // Recorded so that the next sync does not take this move for another one by game code.
  s.lastPosition = rb.transform().position();
  s.lastRotation = rb.transform().rotation();
}

// Finds moves by comparing each pose exactly with the last one synced. The full pass runs before a
// step or query; the triggersOnly pass runs after WriteBack, so a trigger parented to a body is
// tested where the body ended up.
void PhysicsWorld::Impl::SyncTransforms(bool triggersOnly) {
  for (Collider* c : colliders) {
    if (c->driver_ || (triggersOnly && !c->isTrigger_)) continue;
    ColliderState& s = *c->state_;
    const Transform& t = c->transform();
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    if (position == s.lastPosition && rotation == s.lastRotation) continue;
    s.lastPosition = position;
    s.lastRotation = rotation;
    const btTransform pose = PoseOf(*c);
    // A collider that joined at count 7 and moves while the count is still 7 is only being placed
    // and stays static. A move found at count 8 makes it kinematic, and so it remains until it
    // rejoins.
    if (!c->isTrigger_ && !s.kinematic && s.joinedAtStep != steps) MakeKinematic(*c);
    s.own->setWorldTransform(pose);
    // A kinematic body keeps last step's pose as its interpolation pose, so the step derives the
    // velocity it pushes with; everything else is placed outright.
    if (!s.kinematic) s.own->setInterpolationWorldTransform(pose);
    world.updateSingleAabb(s.own.get());
  }
  if (triggersOnly) return;
  for (Rigidbody* rb : bodies) {
    if (!rb->driven_) continue;
    BodyState& s = *rb->state_;
    const Transform& t = rb->transform();
    if (t.position() == s.lastPosition && t.rotation() == s.lastRotation) continue;
    // Game code moving a dynamic body is a teleport that keeps its velocity. A kinematic body past
    // its first step only gets the new pose, so Bullet derives a velocity from the distance
    // travelled.
    if (!rb->isKinematic_ || s.joinedAtStep == steps) {
      Teleport(*rb, true);
      continue;
    }
    s.body->setWorldTransform(PoseOf(*rb->driven_));
    world.updateSingleAabb(s.body.get());
    s.lastPosition = t.position();
    s.lastRotation = t.rotation();
  }
}

void PhysicsWorld::Impl::Step(float dt) {
  SyncTransforms(false);
  BeginStep(dt);
  // Zero substeps makes Bullet advance once by exactly dt, without its own time accumulator or
  // interpolation.
  world.stepSimulation(dt, 0);
  ++steps;
  WriteBack();
  SyncTransforms(true);
  std::vector<Event> events;
  FindTriggerEnters(events);
  FindCollisionEnters(events);
  for (Event& e : events) {
    Collider* receiver = e.receiver.get();
    Collider* other = e.other.get();
    // An earlier handler may have destroyed or disabled either side; the report is then dropped.
    if (!receiver || !other || !receiver->world_ || !other->world_) continue;
    GameObject& object = receiver->gameObject();
    // Counted once, so components added by a handler miss this event. The list is indexed afresh
    // on each turn because adding may move its storage.
    const size_t count = object.components().size();
    for (size_t i = 0; i < count; ++i) {
      Component* component = object.components()[i].get();
      if (!component->isActiveAndEnabled()) continue;
      if (e.trigger) {
        component->OnTriggerEnter(*other);
      } else {
        component->OnCollisionEnter(e.collision);
      }
    }
  }
}

void PhysicsWorld::Impl::BeginStep(float dt) {
  for (Rigidbody* rb : bodies) {
    if (!rb->driven_) continue;
    btRigidBody& b = *rb->state_->body;
    if (!rb->isKinematic_ && b.isActive()) {
      // Dividing instead of subtracting keeps a large drag from reversing the motion: 10 with drag
      // 0.5 and dt 0.02 becomes 10 / 1.01, about 9.9.
      b.setLinearVelocity(b.getLinearVelocity() / (1 + rb->drag_ * dt));
      b.setAngularVelocity(b.getAngularVelocity() / (1 + rb->angularDrag_ * dt));
    }
    // Saved after drag but before Bullet resolves contacts, so Collision::relativeVelocity can
    // show the speed of the impact.
    rb->state_->stepStartVelocity = b.getLinearVelocity();
  }
  movers_.clear();
  for (Collider* c : colliders) {
    if (!c->driver_ && !c->state_->kinematic) continue;
    movers_.push_back(c);
    ColliderState& s = *c->state_;
    const btCollisionObject& object = ObjectOf(*c);
    // A kinematic object already stands at its new pose, so its start is the interpolation pose
    // left from the last step. A dynamic body has not moved yet. The start must be stored before
    // AdvanceToImpact shifts the body.
    s.stepStart = object.isKinematicObject() ? object.getInterpolationWorldTransform()
                                             : object.getWorldTransform();
    s.advanced = false;
    if (c->driver_ && !c->driver_->isKinematic_ && object.isActive()) AdvanceToImpact(*c, dt);
  }
}

// Keeps a fast dynamic body from tunnelling: the step's motion is swept through static and
// kinematic things and the body placed at the first real hit. Velocity stays untouched, so
// Bullet's contact pass can answer the impact from there. The cast to a convex shape holds because
// DriverFor and NextDriven admit no others.
void PhysicsWorld::Impl::AdvanceToImpact(Collider& c, float dt) {
  ColliderState& s = *c.state_;
  btRigidBody& b = *c.driver_->state_->body;
  const btVector3 motion = b.getLinearVelocity() * dt;
  const btScalar length = motion.length();
  // Slower bodies overlap what they hit for several steps before they could pass it.
  if (length <= s.thinnest / 2) return;
  const btTransform from = b.getWorldTransform();
  const btTransform to(from.getBasis(), from.getOrigin() + motion);
  ImpactSweep sweep(c, from.getOrigin(), to.getOrigin());
  world.convexSweepTest(static_cast<const btConvexShape*>(s.shape.get()), from, to, sweep);
  if (!sweep.hasHit()) return;
  // Above kGrazing, since ImpactSweep refuses shallower hits, so the division below cannot be by
  // zero.
  const btScalar into = -sweep.m_hitNormalWorld.dot(motion);
  // Goes past the hit by kImpactDepth measured along the normal. Moving 1 straight in with a hit
  // at 0.4 gives 0.402; at a slant with into 0.5 it gives 0.404. The cap keeps the body within
  // this step's motion.
  const btScalar fraction = std::min<btScalar>(1, sweep.m_closestHitFraction + kImpactDepth / into);
  s.advancedTo = btTransform(from.getBasis(), from.getOrigin() + motion * fraction);
  s.advanced = true;
  b.setWorldTransform(s.advancedTo);
  b.setInterpolationWorldTransform(s.advancedTo);
}

void PhysicsWorld::Impl::WriteBack() {
  for (Rigidbody* rb : bodies) {
    // Kinematic bodies are skipped because game code owns their transforms.
    if (!rb->driven_ || rb->isKinematic_) continue;
    BodyState& s = *rb->state_;
    const btTransform& pose = s.body->getWorldTransform();
    const Quat rotation = FromBt(pose.getRotation());
    Vec3 position = FromBt(pose.getOrigin());
    Transform& t = rb->transform();
    const Vec3 center = rb->driven_->center();
    if (center != Vec3{}) position -= rotation * Scale(t.lossyScale(), center);
    t.setPosition(position);
    t.setRotation(rotation);
    // Read back from the transform rather than copied from Bullet: storing the pose may round it,
    // and a difference would make the next sync teleport the body.
    s.lastPosition = t.position();
    s.lastRotation = t.rotation();
  }
}

// The collider must be in the world; outside it there is neither a driver nor an own object.
btCollisionObject& PhysicsWorld::Impl::ObjectOf(const Collider& c) {
  if (c.driver_) return *c.driver_->state_->body;
  return *c.state_->own;
}

btVector3 PhysicsWorld::Impl::VelocityOf(const Collider& c) {
  if (c.driver_ && !c.driver_->isKinematic_) return c.driver_->state_->stepStartVelocity;
  // A kinematic body's velocity is the one this step derived; a static body's is zero.
  return btRigidBody::upcast(&ObjectOf(c))->getLinearVelocity();
}

// Contact points alone miss a fast ball crossing a thin trigger between two steps, and Bullet's
// continuous collision ignores objects without contact response. So an enter is a penetration at
// the end of the step or a sweep of the mover's path through the trigger, while the mover was
// not inside before; the swept bounds of the path pick the pairs worth testing.
void PhysicsWorld::Impl::FindTriggerEnters(std::vector<Event>& events) {
  // The bounds of each mover's whole path this step.
  pathBounds_.clear();
  for (const Collider* mover : movers_) {
    const ColliderState& s = *mover->state_;
    btVector3 lo, hi, plo, phi;
    s.shape->getAabb(ObjectOf(*mover).getWorldTransform(), lo, hi);
    s.shape->getAabb(s.stepStart, plo, phi);
    lo.setMin(plo);
    hi.setMax(phi);
    // The path bends at an impact. A ball that goes from 0 to a post at 1 and ends at 0.5 has also
    // passed 0.9, which start and end alone would not cover.
    if (s.advanced) {
      s.shape->getAabb(s.advancedTo, plo, phi);
      lo.setMin(plo);
      hi.setMax(phi);
    }
    pathBounds_.push_back({lo, hi});
  }
  for (Collider* trigger : colliders) {
    if (!trigger->isTrigger_) continue;
    ColliderState& ts = *trigger->state_;
    btCollisionObject& t = *ts.own;
    const btBroadphaseProxy& bounds = *t.getBroadphaseHandle();
    for (size_t i = 0; i < movers_.size(); ++i) {
      Collider* mover = movers_[i];
      const bool wasInside =
          std::find(ts.inside.begin(), ts.inside.end(), mover) != ts.inside.end();
      bool inside = false;
      bool crossed = false;
      // A mover that fails these tests counts as outside and is taken off the list below, so its
      // next entry is reported again.
      if (mover->entersTriggers_ &&
          TestAabbAgainstAabb2(pathBounds_[i].first, pathBounds_[i].second, bounds.m_aabbMin,
                               bounds.m_aabbMax) &&
          !Related(*trigger, *mover)) {
        btCollisionObject& m = ObjectOf(*mover);
        PenetrationTest test;
        world.contactPairTest(&m, &t, test);
        inside = test.penetrates;
        // The sweep runs only when neither this step's penetration nor an earlier one settles the
        // question.
        crossed = !inside && !wasInside && Crosses(*mover, t);
      }
      // A mover that crossed but ended outside is reported without joining the list, so flying
      // through again next step reports again. Leaving produces no event.
      if ((inside || crossed) && !wasInside) events.push_back({trigger, mover, true, {}});
      if (inside && !wasInside) ts.inside.push_back(mover);
      if (!inside && wasInside) std::erase(ts.inside, mover);
    }
  }
}

bool PhysicsWorld::Impl::Crosses(const Collider& mover, btCollisionObject& trigger) const {
  const ColliderState& s = *mover.state_;
  // Bullet sweeps convex shapes only, so a moving mesh enters a trigger by penetration at the end
  // of a step.
  if (!s.shape->isConvex()) return false;
  const auto* shape = static_cast<const btConvexShape*>(s.shape.get());
  auto sweeps = [&](const btTransform& from, const btTransform& to) {
    if (from == to) return false;
    btCollisionWorld::ClosestConvexResultCallback hit(from.getOrigin(), to.getOrigin());
    // Tests this one trigger directly, without a search of the world or its group filter.
    btCollisionWorld::objectQuerySingle(shape, from, to, &trigger, trigger.getCollisionShape(),
                                        trigger.getWorldTransform(), hit, 0);
    return hit.hasHit();
  };
  const btTransform& end = ObjectOf(mover).getWorldTransform();
  // Two legs when the step was cut at an impact: up to the hit, then from there to the end. A
  // single line would cut the corner.
  if (s.advanced) return sweeps(s.stepStart, s.advancedTo) || sweeps(s.advancedTo, end);
  return sweeps(s.stepStart, end);
}

void PhysicsWorld::Impl::FindCollisionEnters(std::vector<Event>& events) {
  // Serial numbers, not addresses, so the order of events follows the order of joining.
  auto earlier = [](const Touch& x, const Touch& y) {
    return std::pair(x.first->serial_, x.second->serial_) <
           std::pair(y.first->serial_, y.second->serial_);
  };
  // The other side of the contact, as `self` sees it. Bullet's normals point from body 1 to
  // body 0.
  auto collision = [](const btPersistentManifold& m, const Collider& self, Collider& other) {
    Collision c;
    c.collider = &other;
    c.gameObject = &other.gameObject();
    c.rigidbody = other.driver_;
    c.relativeVelocity = FromBt(VelocityOf(other) - VelocityOf(self));
    const bool selfIsBody0 = ColliderOf(m.getBody0()) == &self;
    for (int i = 0; i < m.getNumContacts(); ++i) {
      const btManifoldPoint& p = m.getContactPoint(i);
      const Vec3 normal = FromBt(p.m_normalWorldOnB);
      // Body 1 is Bullet's B side. As body 0, self takes the point on B and the normal as it is;
      // as body 1 it takes the point on A and flips the normal, so both see the other's surface
      // and a normal towards themselves.
      c.contacts.push_back(
          selfIsBody0 ? ContactPoint{FromBt(p.getPositionWorldOnB()), normal, p.getDistance()}
                      : ContactPoint{FromBt(p.getPositionWorldOnA()), -normal, p.getDistance()});
    }
    return c;
  };

  contacts_.clear();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    // Bullet keeps a manifold while the bounds overlap, even if the shapes do not meet.
    if (m->getNumContacts() == 0) continue;
    Collider* a = ColliderOf(m->getBody0());
    Collider* b = ColliderOf(m->getBody1());
    // One fixed order per pair, so it compares equal from step to step whichever body Bullet lists
    // first.
    if (b->serial_ < a->serial_) std::swap(a, b);
    contacts_.push_back({{a, b}, m});
  }
  std::sort(contacts_.begin(), contacts_.end(),
            [&](const auto& x, const auto& y) { return earlier(x.first, y.first); });
  nextTouching_.clear();
  for (const auto& [pair, manifold] : contacts_) {
    // Sorting puts several manifolds of one pair side by side; the first supplies the contacts and
    // the others are passed over.
    if (!nextTouching_.empty() && nextTouching_.back() == pair) continue;
    nextTouching_.push_back(pair);
    // The search needs touching sorted by the same order, which holds because it is the list built
    // here last step.
    if (std::binary_search(touching.begin(), touching.end(), pair, earlier)) continue;
    events.push_back(
        {pair.first, pair.second, false, collision(*manifold, *pair.first, *pair.second)});
    events.push_back(
        {pair.second, pair.first, false, collision(*manifold, *pair.second, *pair.first)});
  }
  // A pair absent this step drops out, so its next contact is an enter again. Swapping lets both
  // buffers keep their memory.
  touching.swap(nextTouching_);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(Vec3 gravity) {
  impl_->gravity = gravity;
  impl_->world.setGravity(ToBt(gravity));
  // Bullet hands the new gravity to awake bodies only; sleeping ones would wake with the old.
  for (Rigidbody* rb : impl_->bodies) rb->ApplySettings();
}

void PhysicsWorld::FixedStep(Engine& engine) { impl_->Step(engine.time().fixedDeltaTime); }

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                bool hitTriggers) {
  const Vec3 dir = direction.Normalized();
  // Written as a negation so that a NaN distance is refused along with zero and negative ones.
  if (dir == Vec3{} || !(maxDistance > 0)) return std::nullopt;
  // This can move Bullet objects and turn a moved static collider kinematic, just as a step would.
  impl_->SyncTransforms(false);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * maxDistance);
  btCollisionWorld::ClosestRayResultCallback ray(from, to);
  ray.m_collisionFilterGroup = physics::kQuery;
  ray.m_collisionFilterMask = physics::kDynamic | physics::kStatic | physics::kKinematic |
                              (hitTriggers ? physics::kTrigger : 0);
  ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  impl_->world.rayTest(from, to, ray);
  if (!ray.hasHit()) return std::nullopt;
  // The direction is normalized, so the hit fraction times maxDistance is the distance: 0.25 of 40
  // is 10.
  return RaycastHit{ColliderOf(ray.m_collisionObject), FromBt(ray.m_hitPointWorld),
                    FromBt(ray.m_hitNormalWorld.normalized()),
                    ray.m_closestHitFraction * maxDistance};
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, bool hitTriggers) {
  impl_->SyncTransforms(false);
  btSphereShape shape(radius);
  // The probe is not added to the world, so it needs no user pointer and leaves nothing to remove.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCollector overlaps(probe, hitTriggers);
  impl_->world.contactTest(&probe, overlaps);
  std::vector<Collider*>& found = overlaps.found;
  // Sorting by joining order gives a stable result and brings duplicates together, which the
  // unique call below needs.
  std::sort(found.begin(), found.end(),
            [](const Collider* a, const Collider* b) { return a->serial_ < b->serial_; });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

}  // namespace sevens
