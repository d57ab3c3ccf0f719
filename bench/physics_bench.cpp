// One physics step of a match-sized world: a ball in play among 30 static colliders (ground,
// boards, goal frames, posts) and 12 triggers (goal lines, boxes, touchlines). Target: a median
// step of at most 5 µs on one core.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace sevens {
namespace {

void AddStatic(Engine& e, Vec3 position, Vec3 size) {
  GameObject* o = e.CreateObject("Static");
  o->transform().setPosition(position);
  o->AddComponent<BoxCollider>(size)->setBounciness(1);
}

void BM_PhysicsStep(benchmark::State& state) {
  Engine e;
  auto* world = e.AddModule<PhysicsWorld>();
  AddStatic(e, {0, -0.5f, 0}, {40, 1, 30});
  AddStatic(e, {-20, 1, 0}, {0.2f, 2, 30});
  AddStatic(e, {20, 1, 0}, {0.2f, 2, 30});
  AddStatic(e, {0, 1, -15}, {40, 2, 0.2f});
  AddStatic(e, {0, 1, 15}, {40, 2, 0.2f});
  // Two goals of a bar and two posts each, with a back board.
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * 18;
    AddStatic(e, {x, 2.44f, 0}, {0.12f, 0.12f, 5});
    AddStatic(e, {x, 1.22f, -2.5f}, {0.12f, 2.44f, 0.12f});
    AddStatic(e, {x, 1.22f, 2.5f}, {0.12f, 2.44f, 0.12f});
    AddStatic(e, {x + side * 1.5f, 1.22f, 0}, {0.05f, 2.44f, 5});
  }
  for (int i = 0; i < 17; ++i) {
    GameObject* post = e.CreateObject("Post");
    post->transform().setPosition({-16 + 2.0f * i, 0, i % 2 ? 6.0f : -6.0f});
    post->AddComponent<CapsuleCollider>(0.1f, 1.5f, CapsuleCollider::Axis::Y, Vec3{0, 0.75f, 0})
        ->setBounciness(1);
  }
  for (int i = 0; i < 12; ++i) {
    GameObject* zone = e.CreateObject("Zone");
    zone->transform().setPosition({-16.5f + 3.0f * i, 1, i % 3 * 8.0f - 8});
    zone->AddComponent<BoxCollider>(Vec3{0.2f, 2, 4})->setTrigger(true);
  }
  GameObject* ball = e.CreateObject("Ball");
  ball->transform().setPosition({0, 0.16f, 0});
  ball->AddComponent<SphereCollider>(0.16f)->setBounciness(1);
  auto* body = ball->AddComponent<Rigidbody>();
  body->setMass(0.45f);
  body->setAngularDrag(0);
  body->setVelocity({14, 0, 9});
  e.Frame(0.02f);
  for (auto _ : state) {
    // Kicked again whenever contacts have slowed it, so every step sweeps a fast ball.
    if (body->speed() < 10) body->setVelocity({14, 0, 9});
    world->FixedStep(e);
  }
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly();

}  // namespace
}  // namespace sevens

BENCHMARK_MAIN();
