// Bodies under pushes, drag, gravity, sleep and teleports, and the world following the objects'
// lifecycle.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/engine/physics/recorder.h"

namespace sevens {
namespace {

// One Frame of this length is one physics step in these tests, so the expected values below can be
// worked out step by step.
constexpr float kDt = 0.02f;

// One push on a body at rest without gravity. The expected velocity is the one after the next
// step, when a force or an acceleration has acted for kDt.
struct PushCase {
  const char* name;
  float mass;
  ForceMode mode;
  bool asleep;
  Vec3 push;
  Vec3 velocityAfterStep;
};

// An impulse is divided by the mass: 4.5 / 0.45 gives 10 for the ball, and 4.5 / 5 gives 0.9 for
// the heavy body. A velocity change ignores mass. A force acts for one step, 100 / 2 * 0.02 = 1,
// and an acceleration does the same without the mass, 50 * 0.02 = 1.
const PushCase kPushes[] = {
    {"impulse on a ball", 0.45f, ForceMode::Impulse, false, {4.5f, 0.9f, 0}, {10, 2, 0}},
    {"impulse on a heavy body", 5, ForceMode::Impulse, false, {4.5f, 0.9f, 0}, {0.9f, 0.18f, 0}},
    {"impulse on a sleeping ball", 0.45f, ForceMode::Impulse, true, {0, 0, -9}, {0, 0, -20}},
    {"velocity change on a heavy body", 5, ForceMode::VelocityChange, false, {3, 0, 4}, {3, 0, 4}},
    {"velocity change on a sleeping body",
     5,
     ForceMode::VelocityChange,
     true,
     {3, 0, 4},
     {3, 0, 4}},
    {"force for one step", 2, ForceMode::Force, false, {100, 0, 0}, {1, 0, 0}},
    {"acceleration for one step", 2, ForceMode::Acceleration, true, {0, 50, 0}, {0, 1, 0}},
};

TEST(Rigidbody, PushesChangeVelocityByMass) {
  for (const PushCase& c : kPushes) {
    SCOPED_TRACE(c.name);
    Engine e;
    e.AddModule<PhysicsWorld>()->setGravity({});
    Ball ball(e, {0, 1, 0});
    ball.body->setMass(c.mass);
    e.Frame(kDt);
    // The extra frame shows that the body stays asleep through a step, so it is the push that
    // wakes it later.
    if (c.asleep) {
      ball.body->Sleep();
      e.Frame(kDt);
      ASSERT_TRUE(ball.body->IsSleeping());
    }
    const Vec3 start = ball.object->transform().position();
    ball.body->AddForce(c.push, c.mode);
    // These two modes change the velocity at once. Force and acceleration take effect only during
    // the next step, so they are checked after the frame alone.
    if (c.mode == ForceMode::Impulse || c.mode == ForceMode::VelocityChange) {
      ExpectNear(ball.body->velocity(), c.velocityAfterStep, 1e-5f);
    }
    e.Frame(kDt);
    EXPECT_FALSE(ball.body->IsSleeping());
    ExpectNear(ball.body->velocity(), c.velocityAfterStep, 1e-5f);
    // The step moves the body with its new velocity, not the old one: at 10 along x the ball has
    // already moved 0.2 after the first step.
    ExpectNear(ball.object->transform().position(), start + c.velocityAfterStep * kDt, 1e-5f);
  }
}

// The starting motion of a body and the settings that change it. The expected path is not stored
// but computed in the test.
struct MotionCase {
  const char* name;
  float drag;
  float angularDrag;
  bool useGravity;
  Vec3 velocity;
  Vec3 spin;
};

const MotionCase kMotions[] = {
    {"falling freely", 0, 0, true, {3, 4, 0}, {}},
    {"gliding with drag", 0.5f, 0, false, {10, 0, -5}, {}},
    {"falling with heavy drag", 3, 0, true, {0, 10, 2}, {}},
    {"spinning down", 0, 2, false, {}, {0, 30, 4}},
    {"gravity off", 0, 0, false, {1, 2, 3}, {}},
};

TEST(Rigidbody, DragAndGravityFollowTheStepModel) {
  for (const MotionCase& c : kMotions) {
    SCOPED_TRACE(c.name);
    Engine e;
    auto* world = e.AddModule<PhysicsWorld>();
    EXPECT_EQ(world->gravity(), (Vec3{0, -9.81f, 0}));
    Ball ball(e, {0, 10, 0});
    ball.body->setDrag(c.drag);
    ball.body->setAngularDrag(c.angularDrag);
    ball.body->setUseGravity(c.useGravity);
    ball.body->setVelocity(c.velocity);
    ball.body->setAngularVelocity(c.spin);
    // Each step: v ← v / (1 + drag dt) + g dt, then x ← x + v dt.
    double p[3] = {0, 10, 0};
    // The reference is accumulated in double, so that its own rounding over 50 steps stays well
    // below the 1e-4 tolerance.
    double v[3] = {c.velocity.x, c.velocity.y, c.velocity.z};
    double w[3] = {c.spin.x, c.spin.y, c.spin.z};
    for (int n = 0; n < 50; ++n) {
      e.Frame(kDt);
      for (int i = 0; i < 3; ++i) {
        // Drag is applied before gravity, so the gravity gained in a step is not damped until the
        // next one. With drag 0.5 and no gravity, 10 becomes 10 / 1.01, about 9.90, and the body
        // moves 0.198 in that step.
        v[i] = v[i] / (1 + c.drag * kDt) + (c.useGravity && i == 1 ? -9.81 * kDt : 0);
        p[i] += v[i] * kDt;
        w[i] /= 1 + c.angularDrag * kDt;
      }
    }
    auto vec = [](const double(&d)[3]) { return Vec3{float(d[0]), float(d[1]), float(d[2])}; };
    ExpectNear(ball.object->transform().position(), vec(p), 1e-4f);
    ExpectNear(ball.body->velocity(), vec(v), 1e-4f);
    ExpectNear(ball.body->angularVelocity(), vec(w), 1e-4f);
  }
}

TEST(Rigidbody, SleepsOnlyAtRestAndTeleportsConsistently) {
  Engine e;
  e.AddModule<PhysicsWorld>();
  GameObject* ground = e.CreateObject("Ground");
  ground->transform().setPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>(Vec3{40, 1, 40});
  Ball ball(e, {0, 0.3f, 0});
  // Allows up to 4 s of simulated time for the ball to drop and come to rest, and stops as soon as
  // it sleeps.
  for (int i = 0; i < 200 && !ball.body->IsSleeping(); ++i) e.Frame(kDt);
  EXPECT_TRUE(ball.body->IsSleeping());
  EXPECT_NEAR(ball.object->transform().position().y, Ball::kRadius, 0.01f);

  // A slowly rolling ball keeps rolling.
  ball.body->setVelocity({0.15f, 0, 0});
  EXPECT_FALSE(ball.body->IsSleeping());
  for (int i = 0; i < 200; ++i) e.Frame(kDt);
  EXPECT_FALSE(ball.body->IsSleeping());
  // At a steady 0.15 the ball would cover 0.6 in these 4 s. Half of that is enough to show that it
  // was not put to sleep, with room for losses from rolling.
  EXPECT_GT(ball.object->transform().position().x, 0.3f);

  const Quat turned = Quat::Euler(0, 90, 0);
  ball.body->setVelocity({5, 0, 0});
  // Without the third argument a teleport clears both velocities. The transform shows the new
  // place at once, before any frame runs.
  ball.body->Teleport({1, 2, 3}, turned);
  EXPECT_EQ(ball.object->transform().position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(ball.body->velocity(), Vec3{});
  EXPECT_EQ(ball.body->angularVelocity(), Vec3{});
  e.Frame(kDt);
  // One step from rest gives a speed of 9.81 * 0.02 = 0.1962 and so a fall of about 0.0039. Any
  // velocity left over from before the teleport would show up in x.
  ExpectNear(ball.object->transform().position(), {1, 2 - 9.81f * kDt * kDt, 3}, 1e-5f);
  EXPECT_LT(Angle(ball.object->transform().rotation(), turned), 0.01f);

  ball.body->setVelocity({5, 0, 0});
  // Passing true keeps the velocity, so the next step carries the ball 5 * 0.02 = 0.1 along x,
  // from -1 to -0.9.
  ball.body->Teleport({-1, 2, 0}, Quat::Identity(), true);
  ExpectNear(ball.body->velocity(), {5, 0, 0}, 0);
  e.Frame(kDt);
  ExpectNear(ball.object->transform().position(), {-1 + 5 * kDt, 2 - 9.81f * kDt * kDt, 0}, 1e-5f);

  // Game code moving the transform moves the body, which keeps its velocity.
  const Vec3 v = ball.body->velocity();
  // This writes to the transform directly instead of calling Teleport; the body takes the new
  // position over in the next frame and then steps on from there.
  ball.object->transform().setPosition({0, 3, 0});
  e.Frame(kDt);
  ExpectNear(ball.object->transform().position(),
             {v.x * kDt, 3 + (v.y - 9.81f * kDt) * kDt, v.z * kDt}, 1e-5f);
  EXPECT_NEAR(ball.body->velocity().x, v.x, 1e-5f);

  // Sleep drops the velocity, and a sleeping body is not moved even with gravity on. After WakeUp
  // gravity acts again in the next step.
  ball.body->Sleep();
  EXPECT_TRUE(ball.body->IsSleeping());
  EXPECT_EQ(ball.body->velocity(), Vec3{});
  const Vec3 held = ball.object->transform().position();
  e.Frame(kDt);
  EXPECT_EQ(ball.object->transform().position(), held);
  ball.body->WakeUp();
  e.Frame(kDt);
  EXPECT_FALSE(ball.body->IsSleeping());
  EXPECT_LT(ball.object->transform().position().y, held.y);
}

// The world's contact pools are sized for a match; a pile with more touching pairs than they
// hold (435 against 256) must still collide every pair, from the heap.
TEST(PhysicsWorld, MoreTouchingPairsThanThePoolsHoldAllCollide) {
  Engine e;
  e.AddModule<PhysicsWorld>()->setGravity({});
  constexpr int kBalls = 30;
  std::vector<std::unique_ptr<Ball>> pile;
  for (int k = 0; k < kBalls; ++k) {
    // Each pair has to touch, so the factor of 0.1 keeps the centres close together, while the
    // different steps per axis keep them from coinciding.
    const Vec3 at{0.1f * Spread(k, 0.618f), 0.1f * Spread(k, 0.414f), 0.1f * Spread(k, 0.732f)};
    pile.push_back(std::make_unique<Ball>(e, at));
  }
  e.Frame(kDt);
  size_t contacts = 0;
  for (const auto& ball : pile) {
    // Each ball reports each of the other 29 once after this single step.
    EXPECT_EQ(ball->recorder->collisions.size(), static_cast<size_t>(kBalls - 1));
    contacts += ball->recorder->collisions.size();
  }
  // Both sides of a pair are told, so the total is 30 * 29 = 870, twice the 435 pairs.
  EXPECT_EQ(contacts, static_cast<size_t>(kBalls * (kBalls - 1)));
}

TEST(PhysicsWorld, CollidersLeaveAndRejoinWithTheirObjects) {
  Engine e;
  auto* world = e.AddModule<PhysicsWorld>();
  world->setGravity({});
  GameObject* wall = e.CreateObject("Wall");
  wall->transform().setPosition({2, 0, 0});
  auto* wallCollider = wall->AddComponent<BoxCollider>(Vec3{0.2f, 4, 4});
  auto* wallSeen = wall->AddComponent<Recorder>();
  Ball ball(e, {0, 0, 0});
  // The ray runs at height 1, above the ball at the origin but within the wall, which reaches from
  // -2 to 2 in height.
  auto look = [&] { return world->Raycast({0, 1, 0}, {1, 0, 0}, 10); };
  // Without a wall, 30 steps at 10 cover 6, well beyond the limit of 4 used below. The velocity
  // must be set after the teleport, which clears it.
  auto shoot = [&] {
    ball.body->Teleport({0, 0, 0}, Quat::Identity());
    ball.body->setVelocity({10, 0, 0});
    for (int i = 0; i < 30; ++i) e.Frame(kDt);
    return ball.object->transform().position().x;
  };

  const auto hit = look();
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, wallCollider);
  // The wall is centred on x = 2 and 0.2 thick, so its near face is at 1.9.
  ExpectNear(hit->point, {1.9f, 1, 0}, 1e-4f);
  ExpectNear(hit->normal, {-1, 0, 0}, 1e-4f);
  EXPECT_NEAR(hit->distance, 1.9f, 1e-4f);

  // Queries follow SetActive at once: no frame runs between the change and the ray, here or when
  // the wall comes back.
  wall->SetActive(false);
  EXPECT_FALSE(look());
  EXPECT_GT(shoot(), 4);
  EXPECT_TRUE(ball.recorder->collisions.empty());

  wall->SetActive(true);
  EXPECT_TRUE(look());
  EXPECT_LT(shoot(), 1.9f);
  EXPECT_EQ(ball.recorder->collisions.size(), 1u);
  EXPECT_EQ(wallSeen->collisions.size(), 1u);

  // The wall's collider and recorder go with it, so wallCollider and wallSeen must not be used
  // from here on. A frame runs before the world is queried again.
  e.Destroy(wall);
  e.Frame(kDt);
  EXPECT_FALSE(look());
  EXPECT_TRUE(world->OverlapSphere({2, 1.5f, 0}, 0.3f).empty());
  EXPECT_GT(shoot(), 4);
}

TEST(Trigger, ReportsAgainAfterTheBallLeftOrTheWorldLostEitherSide) {
  Engine e;
  auto* world = e.AddModule<PhysicsWorld>();
  world->setGravity({});
  GameObject* zone = e.CreateObject("Zone");
  auto* trigger = zone->AddComponent<BoxCollider>(Vec3{2, 2, 2});
  trigger->setTrigger(true);
  auto* seen = zone->AddComponent<Recorder>();
  Ball ball(e, {0, 0, 0});
  for (int i = 0; i < 10; ++i) e.Frame(kDt);
  EXPECT_EQ(seen->triggers.size(), 1u) << "a ball resting inside entered once";
  // Overlap queries leave triggers out unless the third argument asks for them. The comparison
  // also fixes the order of the results.
  EXPECT_EQ(world->OverlapSphere({}, 0.1f), (std::vector<Collider*>{ball.collider}));
  EXPECT_EQ(world->OverlapSphere({}, 0.1f, true), (std::vector<Collider*>{trigger, ball.collider}));

  // The frame while the zone is inactive lets the world step without it, so its return counts as a
  // new entry although the ball never moved. The same is done with the ball below.
  zone->SetActive(false);
  e.Frame(kDt);
  zone->SetActive(true);
  e.Frame(kDt);
  EXPECT_EQ(seen->triggers.size(), 2u);

  ball.object->SetActive(false);
  e.Frame(kDt);
  ball.object->SetActive(true);
  e.Frame(kDt);
  EXPECT_EQ(seen->triggers.size(), 3u);

  // 20 steps at 5 take the ball 2 along x, out of a zone that ends at 1, and the next 20 bring it
  // back. Only the return adds an entry.
  ball.body->setVelocity({5, 0, 0});
  for (int i = 0; i < 20; ++i) e.Frame(kDt);
  ball.body->setVelocity({-5, 0, 0});
  for (int i = 0; i < 20; ++i) e.Frame(kDt);
  EXPECT_EQ(seen->triggers.size(), 4u);
}

TEST(PhysicsWorld, MovedCollidersPushLikeKinematicBodies) {
  Engine e;
  auto* world = e.AddModule<PhysicsWorld>();
  GameObject* ground = e.CreateObject("Ground");
  ground->transform().setPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>(Vec3{40, 1, 40});
  GameObject* zone = e.CreateObject("Zone");
  zone->transform().setPosition({-4, 1, 0});
  zone->AddComponent<BoxCollider>(Vec3{1, 2, 4})->setTrigger(true);
  auto* zoneSeen = zone->AddComponent<Recorder>();
  // Scenery placed after its collider was added stays scenery: the zone never sees the post.
  GameObject* post = e.CreateObject("Post");
  post->AddComponent<CapsuleCollider>(0.06f, 2.44f, CapsuleCollider::Axis::Y, Vec3{0, 1.22f, 0});
  post->transform().setPosition({-4, 0, 1.5f});
  Ball ball(e, {-1, Ball::kRadius, 0});
  GameObject* player = e.CreateObject("Player");
  auto* capsule =
      player->AddComponent<CapsuleCollider>(0.3f, 1.8f, CapsuleCollider::Axis::Y, Vec3{0, 0.9f, 0});
  auto* felt = player->AddComponent<Recorder>();
  player->transform().setPosition({0.5f, 0, 0});
  // Setting the player's position before the first frame must not count as movement that pushes
  // anything, so the ball is expected to stay where it is.
  for (int i = 0; i < 20; ++i) e.Frame(kDt);
  EXPECT_TRUE(zoneSeen->triggers.empty());
  ExpectNear(ball.object->transform().position(), {-1, Ball::kRadius, 0}, 1e-4f);

  // The player runs through the ball's spot and on into the zone.
  for (int i = 0; i < 60; ++i) {
    // Each frame moves the player 0.08, which amounts to a speed of 4. After 60 frames it has gone
    // from 0.5 to -4.3, past the ball's place at -1 and into the zone between -4.5 and -3.5.
    player->transform().Translate({-4 * kDt, 0, 0}, Space::World);
    e.Frame(kDt);
  }
  EXPECT_LT(ball.object->transform().position().x, player->transform().position().x - 0.3f);
  EXPECT_LT(ball.body->velocity().x, -3);
  // The ball also collides with the ground, so the player's contact has to be picked out. The
  // pointer refers into the recorder's list and is used before another frame can add to it.
  const Collision* push = nullptr;
  for (const Collision& c : ball.recorder->collisions) {
    if (c.collider == capsule) push = &c;
  }
  ASSERT_NE(push, nullptr);
  // The velocity is that of the other collider relative to the ball. The ball was at rest, so this
  // is the player's own speed, derived from its moved transform.
  ExpectNear(push->relativeVelocity, {-4, 0, 0}, 1e-3f);
  ASSERT_EQ(felt->collisions.size(), 1u);
  EXPECT_EQ(felt->collisions[0].collider, ball.collider);
  // The ball is pushed ahead of the player and so enters first.
  EXPECT_EQ(zoneSeen->triggers, (std::vector<Collider*>{ball.collider, capsule}));

  const Vec3 at = player->transform().position();
  // Here the ray also passes through the zone, whose near side is at z = -2. Hitting the capsule
  // at -0.3 shows both that triggers are skipped and that the moved collider is found at its new
  // place.
  const auto hit = world->Raycast({at.x, 1, -3}, {0, 0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, capsule);
  EXPECT_NEAR(hit->point.z, -0.3f, 1e-3f);
}

}  // namespace
}  // namespace sevens
