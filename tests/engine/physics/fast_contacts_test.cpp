// Triggers, contacts and determinism at the ball speeds of a real shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/math/mathf.h"
#include "tests/engine/physics/recorder.h"

namespace sevens {
namespace {

// At 20 the ball covers 0.4 in a step and at 40 it covers 0.8, more than the thickness of the
// trigger or the posts. Testing for overlap only at the end of each step could therefore miss
// them.
constexpr float kDt = 0.02f;

// A goal-line trigger 0.2 thick across z = 0: 6 wide (|x| <= 3), 4 high.
constexpr Vec3 kLineSize{6, 4, 0.2f};

// Where a 45° path crosses z = 0 when it passes the trigger's vertical edge at (3, -0.1) with
// `gap` between the ball's surface and the edge (negative: the ball clips the corner).
Vec3 PastCorner(float gap) { return {3.1f + std::sqrt(2.0f) * (Ball::kRadius + gap), 1, 0}; }

struct CrossingCase {
  const char* name;
  float speed;
  // Degrees from +z towards +x.
  float angle;
  // Where the path crosses z = 0; trials spread it over `spread` in x.
  Vec3 through;
  // The full width, so trials lie within half of it on either side: 2 gives -1 to 1. The corner
  // cases use 0.02, which changes a gap of 0.05 by only about 0.007 on a 45° path.
  float spread;
  // A hard board just behind the trigger sends the ball back out within the same step.
  bool board;
  // Counts for one pass in one direction; the test doubles it when the ball is sent back through
  // the trigger.
  int entersEachPass;
};

// Each near miss keeps 0.05 between the ball's surface and the trigger. In the case over the top,
// the trigger ends at y = 2, so the centre passes at 2 plus the radius plus 0.05.
const CrossingCase kCrossings[] = {
    {"straight at 20", 20, 0, {0, 1, 0}, 2, false, 1},
    {"straight at 40", 40, 0, {0, 1, 0}, 2, false, 1},
    {"angled at 20", 20, 35, {0, 1, 0}, 2, false, 1},
    {"angled at 40", 40, 35, {0, 1, 0}, 2, false, 1},
    {"nearly along the line at 40", 40, 70, {0, 1, 0}, 2, false, 1},
    {"clipping the corner at 40", 40, 45, PastCorner(-0.05f), 0.02f, false, 1},
    {"just past the corner at 20", 20, 45, PastCorner(0.05f), 0.02f, false, 0},
    {"just past the corner at 40", 40, 45, PastCorner(0.05f), 0.02f, false, 0},
    {"just over the top at 40", 40, 35, {0, 2 + Ball::kRadius + 0.05f, 0}, 2, false, 0},
    {"off a board behind the line at 40", 40, 0, {0, 1, 0}, 2, true, 1},
    {"off a board behind the line at an angle at 20", 20, 35, {0, 1, 0}, 2, true, 1},
};

TEST(Trigger, FastBallEntersOncePerCrossing) {
  for (const CrossingCase& c : kCrossings) {
    SCOPED_TRACE(c.name);
    Engine e;
    e.AddModule<PhysicsWorld>()->setGravity({});
    GameObject* line = e.CreateObject("Line");
    line->AddComponent<BoxCollider>(kLineSize)->setTrigger(true);
    auto* seen = line->AddComponent<Recorder>();
    if (c.board) {
      GameObject* board = e.CreateObject("Board");
      // The board's front face is at z = 0.3 and the trigger's back face at 0.1, so the ball turns
      // round just after it has entered.
      board->transform().setPosition({0, 0, 0.35f});
      board->AddComponent<BoxCollider>(Vec3{10, 6, 0.1f})->setBounciness(1);
    }
    Ball ball(e, {0, 1, -5});
    ball.collider->setBounciness(0.5f);
    const Vec3 dir{std::sin(c.angle * kDeg2Rad), 0, std::cos(c.angle * kDeg2Rad)};
    // Steps until the condition fails, but for at most 100 frames, so a ball that gets stuck fails
    // the checks instead of hanging the test.
    auto run = [&](auto&& more) {
      for (int i = 0; i < 100 && more(); ++i) e.Frame(kDt);
    };
    for (int k = 0; k < 40; ++k) {
      const Vec3 through = c.through + Vec3{(Spread(k, 0.4142136f) - 0.5f) * c.spread, 0, 0};
      auto along = [&] { return Dot(ball.object->transform().position() - through, dir); };
      // Starts vary within one step's travel, so the crossing falls at every phase of a step.
      const float start = 2 + Spread(k, 0.618034f) * c.speed * kDt;
      // The teleport comes first because it clears the velocity. At 40 the start lies between 2
      // and 2.8 before the crossing point.
      ball.body->Teleport(through - dir * start, Quat::Identity());
      ball.body->setVelocity(dir * c.speed);
      size_t expected = c.entersEachPass;
      if (c.board) {
        // The ball starts with along() at -2 or less, so waiting for its return right away would
        // end at once. The first run therefore lasts until the board has turned the ball round.
        run([&] { return ball.body->velocity().z > 0; });
        run([&] { return along() > -2; });
        EXPECT_LT(ball.object->transform().position().z, 0) << "trial " << k << " went through";
      } else {
        run([&] { return along() < 2; });
        EXPECT_EQ(seen->triggers.size(), expected) << "trial " << k << " on the way there";
        // Sends the ball back along the same path; this second pass must add as many entries as
        // the first, including none for the near misses.
        ball.body->setVelocity(-dir * c.speed);
        run([&] { return along() > -2; });
        expected *= 2;
      }
      // Jumps across the trigger are not crossings.
      ball.body->Teleport(through + dir * 3, Quat::Identity());
      // A frame on each side makes the world see the ball there before it jumps across. The
      // teleports leave it without velocity, so it does not reach the trigger by moving.
      e.Frame(kDt);
      ball.body->Teleport(through - dir * 3, Quat::Identity());
      e.Frame(kDt);
      EXPECT_EQ(seen->triggers.size(), expected) << "trial " << k;
      for (Collider* other : seen->triggers) EXPECT_EQ(other, ball.collider);
      // The engine, the ball and the trigger are shared by all 40 trials, so each count has to
      // start from zero.
      seen->Clear();
    }
  }
}

// Half the width of the square post and also the radius of the round one.
constexpr float kPostHalf = 0.06f;
constexpr float kPostHeight = 2.44f;

struct PostCase {
  const char* name;
  bool round;
  float speed;
};

const PostCase kPosts[] = {
    {"square post at 20", false, 20},
    {"square post at 40", false, 40},
    {"round post at 20", true, 20},
    {"round post at 40", true, 40},
};

// Signed distance from `p` to the surface of a post standing on the origin.
float PostSurfaceDistance(bool round, Vec3 p) {
  // Measures from the nearest point on the capsule's axis, which ends one radius short of the top
  // and bottom, and then takes off the radius.
  if (round) {
    const float y = Clamp(p.y, kPostHalf, kPostHeight - kPostHalf);
    return Distance(p, {0, y, 0}) - kPostHalf;
  }
  // How far the point lies beyond the box's faces on each axis, negative when it is within them.
  // For (-0.06, 1, 0.02) this is (0, -1, -0.04), and the result is 0: on the surface.
  const Vec3 q{std::fabs(p.x) - kPostHalf, std::fabs(p.y - kPostHeight / 2) - kPostHeight / 2,
               std::fabs(p.z) - kPostHalf};
  const Vec3 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f), std::max(q.z, 0.0f)};
  // The first term is the distance for a point outside the box. The second is zero there, and
  // inside it gives the negative distance to the nearest face.
  return outside.Length() + std::min(std::max({q.x, q.y, q.z}), 0.0f);
}

TEST(Collision, FastBallBouncesOffThinPost) {
  constexpr float kBounce = 0.6f;
  for (const PostCase& c : kPosts) {
    SCOPED_TRACE(c.name);
    Engine e;
    e.AddModule<PhysicsWorld>()->setGravity({});
    GameObject* postObject = e.CreateObject("Post");
    const Vec3 middle{0, kPostHeight / 2, 0};
    // The two branches create different collider types, so one is cast to the base for the
    // conditional to have a common type.
    Collider* post =
        c.round ? static_cast<Collider*>(postObject->AddComponent<CapsuleCollider>(
                      kPostHalf, kPostHeight, CapsuleCollider::Axis::Y, middle))
                : postObject->AddComponent<BoxCollider>(Vec3{0.12f, kPostHeight, 0.12f}, middle);
    post->setBounciness(kBounce);
    auto* felt = postObject->AddComponent<Recorder>();
    Ball ball(e, {-5, 1, 0});
    ball.collider->setBounciness(kBounce);
    constexpr int kTrials = 31;
    for (int k = 0; k < kTrials; ++k) {
      SCOPED_TRACE(k);
      // Across the post from one grazing side to the other (it is hit up to 0.22 off centre).
      const float offset = -0.19f + 0.38f * k / (kTrials - 1);
      ball.body->Teleport({-2 - Spread(k, 0.618034f) * c.speed * kDt, 1, offset}, Quat::Identity());
      ball.body->setVelocity({c.speed, 0, 0});
      // 12 steps cover 4.8 at speed 20 and 9.6 at 40. The start is at most 2.4 or 2.8 away, so the
      // ball reaches the post and has time to leave it again.
      for (int i = 0; i < 12; ++i) e.Frame(kDt);

      ASSERT_EQ(ball.recorder->collisions.size(), 1u);
      ASSERT_EQ(felt->collisions.size(), 1u);
      const Collision& hit = ball.recorder->collisions[0];
      EXPECT_EQ(hit.collider, post);
      EXPECT_EQ(hit.gameObject, postObject);
      EXPECT_EQ(hit.rigidbody, nullptr);
      // This is the post's velocity relative to the ball as it was before the bounce, hence the
      // minus sign; the post's own record below has the opposite sign.
      ExpectNear(hit.relativeVelocity, {-c.speed, 0, 0}, 1e-3f * c.speed);
      ASSERT_FALSE(hit.contacts.empty());
      for (const ContactPoint& p : hit.contacts) {
        EXPECT_NEAR(PostSurfaceDistance(c.round, p.point), 0, 0.005f);
        EXPECT_NEAR(p.normal.Length(), 1, 1e-3f);
        EXPECT_NEAR(p.normal.y, 0, 1e-3f);
        EXPECT_GT(Dot(p.normal, Vec3{p.point.x, 0, p.point.z}), 0) << "normal leaves the post";
        // The ball's centre at the moment of contact lies on its path.
        const Vec3 centre = p.point + p.normal * (Ball::kRadius + p.separation);
        // The centre is found by going from the contact point along the normal by the radius plus
        // the separation. It must lie at the height and sideways offset the ball was shot at,
        // which a contact computed at the wrong moment would miss.
        EXPECT_NEAR(centre.y, 1, 0.01f);
        EXPECT_NEAR(centre.z, offset, 0.01f);
      }
      const Collision& other = felt->collisions[0];
      EXPECT_EQ(other.collider, ball.collider);
      EXPECT_EQ(other.rigidbody, ball.body);
      ExpectNear(other.relativeVelocity, {c.speed, 0, 0}, 1e-3f * c.speed);
      ASSERT_EQ(other.contacts.size(), hit.contacts.size());
      for (size_t i = 0; i < hit.contacts.size(); ++i) {
        ExpectNear(other.contacts[i].normal, -hit.contacts[i].normal, 1e-5f);
        EXPECT_NEAR(Distance(other.contacts[i].point, hit.contacts[i].point), 0, 0.01f);
      }

      const Vec3 v = ball.body->velocity();
      // A ball that passed through unchanged would give a difference of 0.
      EXPECT_GT((v - Vec3{c.speed, 0, 0}).Length(), 0.2f * c.speed) << "went through the post";
      // Only the three middle trials, at offsets of about -0.013, 0 and 0.013, are central enough
      // to expect a straight rebound. At speed 20 that is 12, give or take 0.24.
      if (std::fabs(offset) < 0.02f) {
        EXPECT_NEAR(-v.x, kBounce * c.speed, 0.02f * kBounce * c.speed);
      }
      ball.recorder->Clear();
      felt->Clear();
    }
  }
}

// The two balls alternate in the lists, a before b in each frame, so 400 frames give 800 entries.
struct MatchTrace {
  std::vector<Vec3> positions;
  std::vector<Quat> rotations;
  size_t collisions = 0;
  size_t enters = 0;
};

// Two balls kicked about a walled pitch with posts, a goal trigger and a player running rings.
MatchTrace PlayMatch() {
  Engine e;
  e.AddModule<PhysicsWorld>();
  GameObject* pitch = e.CreateObject("Pitch");
  // The triangles are wound so that their normals point up, towards the balls.
  pitch
      ->AddComponent<MeshCollider>(
          std::vector<Vec3>{{-8, 0, -8}, {8, 0, -8}, {8, 0, 8}, {-8, 0, 8}},
          std::vector<int>{0, 2, 1, 0, 3, 2})
      ->setBounciness(0.5f);
  // The first two rounds place the walls at x = -6 and 6, the other two those at z = -6 and 6.
  // Each round also adds one of the four posts at x = ±2, z = ±1.
  for (int i = 0; i < 4; ++i) {
    GameObject* wall = e.CreateObject("Wall");
    const float side = i % 2 ? 6.0f : -6.0f;
    wall->transform().setPosition(i < 2 ? Vec3{side, 2, 0} : Vec3{0, 2, side});
    wall->AddComponent<BoxCollider>(i < 2 ? Vec3{0.2f, 4, 12} : Vec3{12, 4, 0.2f})
        ->setBounciness(0.8f);
    GameObject* post = e.CreateObject("Post");
    post->transform().setPosition({i < 2 ? -2.0f : 2.0f, 0, i % 2 ? -1.0f : 1.0f});
    post->AddComponent<CapsuleCollider>(0.06f, 2.44f, CapsuleCollider::Axis::Y, Vec3{0, 1.22f, 0});
  }
  GameObject* goal = e.CreateObject("Goal");
  goal->transform().setPosition({0, 1, 4});
  goal->AddComponent<BoxCollider>(Vec3{4, 2, 0.2f})->setTrigger(true);
  auto* goalSeen = goal->AddComponent<Recorder>();
  GameObject* player = e.CreateObject("Player");
  player->AddComponent<CapsuleCollider>(0.3f, 1.8f, CapsuleCollider::Axis::Y, Vec3{0, 0.9f, 0});

  Ball a(e, {0, 1, 0});
  Ball b(e, {1, 2, 0.5f});
  a.collider->setBounciness(0.7f);
  a.body->setDrag(0.2f);
  a.body->setVelocity({22, 6, 9});
  a.body->setAngularVelocity({0, 20, 5});
  b.body->AddForce({-9, 2, 14}, ForceMode::Impulse);

  MatchTrace trace;
  for (int f = 0; f < 400; ++f) {
    // The time is derived from the frame number, not added up, so the player's path depends on
    // nothing but f. In 400 frames it runs a little more than one full circle.
    const float t = f / 60.0f;
    player->transform().setPosition({3 * std::cos(t), 0, 3 * std::sin(t)});
    e.Frame(1 / 60.0f);
    for (const Ball* ball : {&a, &b}) {
      trace.positions.push_back(ball->object->transform().position());
      trace.rotations.push_back(ball->object->transform().rotation());
    }
  }
  trace.collisions = a.recorder->collisions.size() + b.recorder->collisions.size();
  trace.enters = goalSeen->triggers.size();
  return trace;
}

TEST(Determinism, SameInputsGiveTheSameMatchBitForBit) {
  const MatchTrace first = PlayMatch();
  const MatchTrace second = PlayMatch();
  // Two runs in which nothing happened would also be equal, so the trace must first show a good
  // number of collisions and at least one goal entry.
  EXPECT_GT(first.collisions, 10u);
  EXPECT_GT(first.enters, 0u);
  EXPECT_EQ(first.collisions, second.collisions);
  EXPECT_EQ(first.enters, second.enters);
  // Must stop the test on a mismatch, because the comparison below reads as many bytes from the
  // second list as the first one holds.
  ASSERT_EQ(first.positions.size(), second.positions.size());
  // Compares the stored bytes, which is stricter than comparing values: 0 and -0 count as
  // different here.
  EXPECT_EQ(std::memcmp(first.positions.data(), second.positions.data(),
                        first.positions.size() * sizeof(Vec3)),
            0);
  EXPECT_EQ(std::memcmp(first.rotations.data(), second.rotations.data(),
                        first.rotations.size() * sizeof(Quat)),
            0);
}

}  // namespace
}  // namespace sevens
