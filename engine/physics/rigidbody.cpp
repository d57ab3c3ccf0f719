/*
 * Keeps a body's settings on the component and mirrors them into one Bullet body that lives as
 * long as the component. Setters for mass, kind, gravity and rotation freeze store a value, and
 * ApplySettings then pushes the whole set to Bullet again; the two drags are only stored. OnEnable
 * and OnDisable join and leave the world, so settings and velocities can be given before any world
 * exists. Changing the kind and teleporting go through the world when the body is in one and
 * drives a collider.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/physics_internal.h"

namespace sevens {

using physics::FromBt;
using physics::ToBt;

namespace {

// Bullet would never divide by a zero mass; keep the smallest mass a real thing could have.
constexpr float kMinMass = 1e-4f;
// Bullet's default thresholds (0.8 units/s) would stop a slowly rolling ball dead; these let only
// bodies that have truly come to rest fall asleep.
constexpr btScalar kSleepLinear = 0.1f;
constexpr btScalar kSleepAngular = 0.1f;

}  // namespace

// The body starts without a shape, so ApplySettings leaves its inertia at zero, which Bullet reads
// as no turning from torques.
Rigidbody::Rigidbody() : state_(std::make_unique<physics::BodyState>()) {
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, nullptr);
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  state_->body = std::make_unique<btRigidBody>(info);
  ApplySettings();
}

// Defined here because the header only forward-declares BodyState, and unique_ptr needs the full
// type to delete it.
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
  if (auto* world = engine().Module<PhysicsWorld>()) world->impl_->AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->impl_->RemoveRigidbody(*this);
}

void Rigidbody::setMass(float mass) {
  // Bullet takes a mass of 0 to mean static, so setMass(0) or a negative mass stores 1e-4 and the
  // body stays dynamic.
  mass_ = std::max(mass, kMinMass);
  ApplySettings();
}

void Rigidbody::setDrag(float drag) { drag_ = std::max(drag, 0.0f); }

void Rigidbody::setAngularDrag(float angularDrag) { angularDrag_ = std::max(angularDrag, 0.0f); }

void Rigidbody::setUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  ApplySettings();
}

void Rigidbody::setKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  if (world_ && driven_) {
    world_->impl_->Rejoin(*this);
  } else {
    ApplySettings();
  }
}

void Rigidbody::setFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  // A zero angular factor blocks new torques but would let an existing spin run on, so the spin is
  // cleared here.
  if (freeze) state_->body->setAngularVelocity(btVector3(0, 0, 0));
  ApplySettings();
}

Vec3 Rigidbody::velocity() const { return FromBt(state_->body->getLinearVelocity()); }

void Rigidbody::setVelocity(Vec3 velocity) {
  state_->body->activate(true);
  state_->body->setLinearVelocity(ToBt(velocity));
}

Vec3 Rigidbody::angularVelocity() const { return FromBt(state_->body->getAngularVelocity()); }

void Rigidbody::setAngularVelocity(Vec3 angularVelocity) {
  state_->body->activate(true);
  state_->body->setAngularVelocity(ToBt(angularVelocity));
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody& b = *state_->body;
  // A sleeping body drops whatever it is given, so wake it first.
  b.activate(true);
  // For a vector of length 10, mass 2 and a 0.02 s step, the speed gained is 0.1 with Force, 0.2
  // with Acceleration, 5 with Impulse and 10 with VelocityChange.
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: b.applyCentralForce(ToBt(force * mass_)); break;
    case ForceMode::Impulse: b.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + ToBt(force)); break;
  }
}

void Rigidbody::Sleep() {
  if (isKinematic_) return;
  btRigidBody& b = *state_->body;
  // Bullet keeps the velocities of a sleeping body, so without this it would resume its old motion
  // on waking.
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const { return state_->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() { state_->body->activate(true); }

void Rigidbody::Teleport(Vec3 position, Quat rotation, bool keepVelocity) {
  transform().setPosition(position);
  transform().setRotation(rotation);
  if (world_ && driven_) {
    world_->impl_->Teleport(*this, keepVelocity);
  } else if (!keepVelocity) {
    state_->body->setLinearVelocity(btVector3(0, 0, 0));
    state_->body->setAngularVelocity(btVector3(0, 0, 0));
  }
}

void Rigidbody::ApplySettings() {
  btRigidBody& b = *state_->body;
  // Copied before setMassProps, which raises the static flag for a zero mass; writing this copy
  // back afterwards leaves a kinematic body marked kinematic only.
  const int flags = b.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (isKinematic_) {
    b.setMassProps(0, btVector3(0, 0, 0));
    b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    if (const btCollisionShape* shape = b.getCollisionShape()) {
      shape->calculateLocalInertia(mass_, inertia);
    }
    b.setMassProps(mass_, inertia);
    b.setCollisionFlags(flags);
    // Plain setActivationState refuses to leave DISABLE_DEACTIVATION, hence the forced call.
    // Testing for that state keeps a sleeping dynamic body asleep when a setting changes.
    if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
  }
  b.updateInertiaTensor();
  b.setAngularFactor(freezeRotation_ ? 0 : 1);
  const bool falls = useGravity_ && !isKinematic_;
  b.setFlags(falls ? b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                   : b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Bullet turns this acceleration into a force using the current mass, so it must follow
  // setMassProps.
  b.setGravity(falls && world_ ? ToBt(world_->gravity()) : btVector3(0, 0, 0));
}

}  // namespace sevens
