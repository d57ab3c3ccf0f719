/*
 * Checks how the goal-line and touchline triggers turn a ball leaving the pitch into a corner, a
 * goal kick or a throw-in. Most tests set the ball's place, motion and last owner with
 * BallLeaving, call OnTriggerEnter directly and read the record at once, with no frame in between;
 * the last one lets the physics make the call. The side that restarts follows from the last
 * owner's tag and the end or line crossed. The table tests keep one world for all rows, so they
 * reset the record, and where needed the keepers, before each row.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/ai/goal_kick.h"
#include "game/ai/goalkeeper.h"
#include "game/match/ball_script.h"
#include "game/match/game_manager.h"
#include "game/setpieces/foul_trigger_controller.h"
#include "game/setpieces/o_corner_trigger_controller.h"
#include "game/setpieces/p_corner_trigger_controller.h"
#include "tests/game/game_fixture.h"
#include "tests/game/pitch_fixture.h"

namespace sevens {
namespace {

// Compares axis by axis, so a failure names the coordinate that is off.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The ball, a keeper at each end with its keeper and goal-kick components, and a trigger
// component of each kind on an object of its own.
class TriggerTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    record = GameManager::SharedObject();
    // Stays open until SetUp returns, so no frame is played here and the tests run their first one
    // themselves.
    Engine::BuildScope build(*engine);
    const PitchBall pitchBall = AddGroundAndBall(*engine);
    ballCollider = pitchBall.collider;
    body = pitchBall.body;
    ball = pitchBall.script;
    holder = engine->CreateObject("Holder");
    // The holder carries a computer tag even in rows where the last owner is "Player", so those
    // rows show that lastOwnerTag decides and not the present owner.
    holder->setTag("AIStriker");

    userKeeper = engine->CreateObject("PlayerGoalkeeper");
    userKeeper->transform().setPosition({-54, 0, 0});
    userKeeper->AddComponent<PlayerGolie>();
    // Keeping and kicking are separate components of which one is on at a time; a goal kick swaps
    // them.
    userKeeper->AddComponent<PlayerGolieKick>()->setEnabled(false);
    computerKeeper = engine->CreateObject("OpponentGoalkeeper");
    computerKeeper->transform().setPosition({54, 0, 0});
    computerKeeper->AddComponent<OpponentGolie>();
    computerKeeper->AddComponent<OpponentGolieKick>()->setEnabled(false);

    userLine = engine->CreateObject("PlayerGoalLine")->AddComponent<PCornerTriggerController>();
    // The trigger needs its own end's keeper, since that is the one it switches over to the goal
    // kick.
    userLine->Golie = userKeeper;
    computerLine =
        engine->CreateObject("OpponentGoalLine")->AddComponent<OCornerTriggerController>();
    computerLine->Golie = computerKeeper;
    touchline = engine->CreateObject("Touchline")->AddComponent<FoulTriggerController>();
  }

  // The ball on its way out at `at` with `velocity`, last owned by an object tagged `lastTag`,
  // still owned by `holder` when `owned`.
  void BallLeaving(Vec3 at, Vec3 velocity, const std::string& lastTag, bool owned = true) {
    body->Teleport(at, Quat::Identity());
    body->setVelocity(velocity);
    // The spin is there so that a trigger which stops the ball's movement but forgets its rotation
    // is caught.
    body->setAngularVelocity({1, 2, 3});
    ball->lastOwnerTag = lastTag;
    ball->ownerPlayer = owned ? holder : nullptr;
  }

  GameManager* record = nullptr;
  BallScript* ball = nullptr;
  Rigidbody* body = nullptr;
  SphereCollider* ballCollider = nullptr;
  GameObject* holder = nullptr;
  GameObject* userKeeper = nullptr;
  GameObject* computerKeeper = nullptr;
  PCornerTriggerController* userLine = nullptr;
  OCornerTriggerController* computerLine = nullptr;
  FoulTriggerController* touchline = nullptr;
};

TEST_F(TriggerTest, GoalLineGivesACornerOrAGoalKickByTheLastOwner) {
  enum class Restart { ComputerCorner, UserGoalKick, UserCorner, ComputerGoalKick };
  const struct {
    const char* what;
    bool userEnd;
    const char* lastTag;
    float z;
    Restart restart;
    Vec3 spot;
  } cases[] = {
      {"user touched last behind own goal",
       true,
       "Player",
       12,
       Restart::ComputerCorner,
       {-55, 0, 37.3f}},
      {"computer touched last behind user's goal",
       true,
       "AIStriker",
       -12,
       Restart::UserGoalKick,
       {-55, 0, -37.3f}},
      {"no one since a goal, behind user's goal",
       true,
       "",
       -3,
       Restart::UserGoalKick,
       {-55, 0, -37.3f}},
      {"a keeper's hand, behind user's goal",
       true,
       "Hand",
       5,
       Restart::UserGoalKick,
       {-55, 0, 37.3f}},
      {"computer touched last behind its own goal",
       false,
       "AIMidfiielder",
       -20,
       Restart::UserCorner,
       {55, 0, -37.3f}},
      {"no one since a goal, behind computer's goal, z = 0",
       false,
       "",
       0,
       Restart::UserCorner,
       {55, 0, 37.3f}},
      {"user touched last behind computer's goal",
       false,
       "Player",
       -0.01f,
       Restart::ComputerGoalKick,
       {55, 0, -37.3f}},
      {"user touched last behind computer's goal, z = 0",
       false,
       "Player",
       0,
       Restart::ComputerGoalKick,
       {55, 0, 37.3f}},
  };
  Frames(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameManager::ResetForTesting();
    // Fetched again so that the checks read the record in force after the reset.
    record = GameManager::SharedObject();
    // A goal kick in the previous row leaves a keeper switched over, so both are put back into
    // open play. The base types serve the keepers of both sides.
    for (GameObject* keeper : {userKeeper, computerKeeper}) {
      keeper->GetComponent<Goalkeeper>()->setEnabled(true);
      keeper->GetComponent<GolieKick>()->setEnabled(false);
    }
    // Half a unit past the goal line at x 55 and moving outwards, so both place and velocity have
    // to change for the checks below to pass.
    BallLeaving({c.userEnd ? -55.5f : 55.5f, 0.5f, c.z}, {c.userEnd ? -9.0f : 9.0f, 0, 2},
                c.lastTag);
    if (c.userEnd) {
      userLine->OnTriggerEnter(*ballCollider);
    } else {
      computerLine->OnTriggerEnter(*ballCollider);
    }

    // Each row names one restart, so these four checks also demand that the other three flags stay
    // down.
    EXPECT_EQ(record->OpponentGotCornerKick, c.restart == Restart::ComputerCorner);
    EXPECT_EQ(record->PlayerGotCornerKick, c.restart == Restart::UserCorner);
    EXPECT_EQ(record->OpponentMissedGoal, c.restart == Restart::UserGoalKick);
    EXPECT_EQ(record->PlayerMissedGoal, c.restart == Restart::ComputerGoalKick);
    const bool userKick = c.restart == Restart::UserGoalKick;
    const bool computerKick = c.restart == Restart::ComputerGoalKick;
    // Both components are checked on both keepers: the kicker's pair must swap and the other
    // keeper's must not.
    EXPECT_EQ(userKeeper->GetComponent<PlayerGolieKick>()->enabled(), userKick);
    EXPECT_EQ(userKeeper->GetComponent<PlayerGolie>()->enabled(), !userKick);
    EXPECT_EQ(computerKeeper->GetComponent<OpponentGolieKick>()->enabled(), computerKick);
    EXPECT_EQ(computerKeeper->GetComponent<OpponentGolie>()->enabled(), !computerKick);

    // In every case the ball lies dead on the corner spot with no owner.
    ExpectNear(record->foulPosition, c.spot);
    ExpectNear(ball->transform().position(), c.spot);
    EXPECT_FALSE(ball->ownerPlayer);
    ExpectNear(body->velocity(), {});
    ExpectNear(body->angularVelocity(), {});
  }
}

// The throw-in point keeps the ball's x, drops its height to 0 and moves z back to the line on its
// own side: (12.5, 0.3, 38.2) becomes (12.5, 0, 37.5). As at the goal line, a last owner other
// than "Player" gives the throw to the user.
TEST_F(TriggerTest, TouchlineGivesTheThrowInToTheOtherSide) {
  const struct {
    const char* what;
    const char* lastTag;
    Vec3 at;
    bool userThrows;
    Vec3 point;
  } cases[] = {
      {"user put it out", "Player", {12.5f, 0.3f, 38.2f}, false, {12.5f, 0, 37.5f}},
      {"computer put it out", "AIDefender", {-30, 1.2f, -38.1f}, true, {-30, 0, -37.5f}},
      {"no one since a goal", "", {4, 0.2f, -38.3f}, true, {4, 0, -37.5f}},
      {"a keeper's hand", "Hand", {-50, 0.2f, 38.3f}, true, {-50, 0, 37.5f}},
  };
  Frames(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameManager::ResetForTesting();
    record = GameManager::SharedObject();
    // Outwards across whichever touchline the ball is at.
    const Vec3 velocity{3, 0, c.at.z > 0 ? 8.0f : -8.0f};
    BallLeaving(c.at, velocity, c.lastTag);
    touchline->OnTriggerEnter(*ballCollider);

    // The flag names the side that put the ball out, so OpponentMadeFoul means that the user
    // throws.
    EXPECT_EQ(record->OpponentMadeFoul, c.userThrows);
    EXPECT_EQ(record->PlayerMadeFoul, !c.userThrows);
    ExpectNear(record->foulPosition, c.point);
    EXPECT_FALSE(ball->ownerPlayer);
    // The ball rolls on until the thrower picks it up.
    ExpectNear(ball->transform().position(), c.at);
    ExpectNear(body->velocity(), velocity);
  }
}

TEST_F(TriggerTest, ACrossingWhileAThrowInIsPendingChangesNothing) {
  Frames(1);
  BallLeaving({10, 0.2f, 38.2f}, {0, 0, 5}, "Player");
  touchline->OnTriggerEnter(*ballCollider);
  ASSERT_TRUE(record->PlayerMadeFoul);

  // Differs from the first crossing in side, place and last owner. If it were accepted, it would
  // give the user a throw-in at (-20, 0, -37.5).
  BallLeaving({-20, 0.2f, -38.2f}, {0, 0, -5}, "AIStriker");
  touchline->OnTriggerEnter(*ballCollider);
  EXPECT_TRUE(record->PlayerMadeFoul);
  EXPECT_FALSE(record->OpponentMadeFoul);
  ExpectNear(record->foulPosition, {10, 0, 37.5f});
  // The first crossing cleared the owner and BallLeaving set it again, so finding it still there
  // shows that the second call left the ball alone too.
  EXPECT_EQ(ball->ownerPlayer, holder);
}

TEST_F(TriggerTest, OnlyTheBallCounts) {
  Frames(1);
  GameObject* other = engine->CreateObject("Runner");
  // Tagged like a user's player, so a trigger that went by the tag of whatever entered would
  // react. The ball itself is placed out of play, ready to be acted on by mistake.
  other->setTag("Player");
  auto* collider = other->AddComponent<SphereCollider>(0.3f);
  BallLeaving({55.5f, 0.2f, 10}, {5, 0, 0}, "AIStriker");
  for (Component* trigger : std::initializer_list<Component*>{userLine, computerLine, touchline}) {
    trigger->OnTriggerEnter(*collider);
  }
  EXPECT_FALSE(record->PlayerGotCornerKick || record->OpponentGotCornerKick ||
               record->PlayerMadeFoul || record->OpponentMadeFoul);
  // A goal kick would have switched one of the keepers off, so these two checks cover that
  // restart.
  EXPECT_TRUE(userKeeper->GetComponent<PlayerGolie>()->enabled());
  EXPECT_TRUE(computerKeeper->GetComponent<OpponentGolie>()->enabled());
  EXPECT_EQ(ball->ownerPlayer, holder);
}

// The physics calls the trigger: a ball rolling over the goal line into the volume beside the
// goal is stopped on the corner spot of its half.
TEST_F(TriggerTest, ABallRollingIntoTheVolumeIsPutOnTheCornerSpot) {
  GameObject* line = &computerLine->gameObject();
  line->transform().setPosition({56.32f, 0, 0});
  // With the object at x 56.32 the box reaches from x 55.32 to 57.32 and from z 3.5 to 36.5, which
  // keeps it beside the goal mouth and puts the ball's path at z 20 inside it.
  line->AddComponent<BoxCollider>(Vec3{2, 10, 33}, Vec3{0, 5, 20})->setTrigger(true);
  Frames(1);
  // Without an owner the ball is moved by the physics alone. At speed 10 it covers the 2.3 units
  // to the box in about a quarter of a second, so 60 frames leave time to see that it stays on the
  // spot.
  BallLeaving({53, 0.16f, 20}, {10, 0, 0}, "AIStriker", /*owned=*/false);
  Frames(60);
  EXPECT_TRUE(record->PlayerGotCornerKick);
  EXPECT_NEAR(ball->transform().position().x, 55, 0.01f);
  EXPECT_NEAR(ball->transform().position().z, 37.3f, 0.01f);
  // Some slack is left for the ball settling on the ground after it was put down.
  EXPECT_LT(body->velocity().Length(), 0.5f);
}

}  // namespace
}  // namespace sevens
