// What the physics world reports to an object, kept for the tests to read.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace sevens {

class Recorder : public Component {
  SEVENS_COMPONENT(Recorder)
  void OnTriggerEnter(Collider& other) override { triggers.push_back(&other); }
  void OnCollisionEnter(const Collision& collision) override {
    collisions.push_back(collision);
    positionsAtCollision.push_back(transform().position());
  }
  void Clear() {
    triggers.clear();
    collisions.clear();
    positionsAtCollision.clear();
  }

  std::vector<Collider*> triggers;
  std::vector<Collision> collisions;
  // Where this object was when each collision was reported.
  std::vector<Vec3> positionsAtCollision;
};

inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A ball the size and mass of a football.
struct Ball {
  Ball(Engine& e, Vec3 position) {
    object = e.CreateObject("Ball");
    object->transform().setPosition(position);
    collider = object->AddComponent<SphereCollider>(kRadius);
    body = object->AddComponent<Rigidbody>();
    body->setMass(0.45f);
    recorder = object->AddComponent<Recorder>();
  }
  static constexpr float kRadius = 0.16f;
  GameObject* object;
  SphereCollider* collider;
  Rigidbody* body;
  Recorder* recorder;
};

// Deterministic, well spread fractions in [0, 1) for the k-th trial.
inline float Spread(int k, float step) {
  float f = k * step;
  return f - static_cast<float>(static_cast<int>(f));
}

}  // namespace sevens
