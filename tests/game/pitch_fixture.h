// The ground and the one ball on the centre spot, as the tests of match components want them
// before they add their own figures.
#pragma once

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/match/ball_script.h"

namespace sevens {

struct PitchBall {
  GameObject* object = nullptr;
  SphereCollider* collider = nullptr;
  Rigidbody* body = nullptr;
  BallScript* script = nullptr;
};

// Inside a build scope, so the ball's components wake together with whatever the test adds.
inline PitchBall AddGroundAndBall(Engine& engine, Vec3 groundSize = {150, 1, 110},
                                  const char* ballName = "Ball") {
  GameObject* ground = engine.CreateObject("Ground");
  ground->transform().setPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>(groundSize);
  PitchBall ball;
  ball.object = engine.CreateObject(ballName);
  ball.object->setTag("TheSoccerBall");
  ball.object->transform().setPosition({0, 0.16f, 0});
  ball.collider = ball.object->AddComponent<SphereCollider>(0.16f);
  ball.body = ball.object->AddComponent<Rigidbody>();
  ball.script = ball.object->AddComponent<BallScript>();
  return ball;
}

}  // namespace sevens
