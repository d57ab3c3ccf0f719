#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "tests/game/ai/ai_world.h"

namespace sevens {
namespace {

class BallPlayTest : public AiWorld {
 protected:
  // Puts the ball at the player's feet, as a won ball is.
  void GiveBall(AI_OutfieldPlayer& p) {
    ball->ownerPlayer = &p.gameObject();
    ball->lastOwnerTag = p.gameObject().tag();
  }
  size_t Routines(const Component& c) { return engine->routines().RunningCount(&c); }
};

// A marked striker with nobody to pass to shoots: holding on would freeze the match.
TEST_F(BallPlayTest, StrikerPassesBeforeShootingWhenMarked) {
  const struct {
    bool marked;
    bool mateAhead;
    const char* clip;
  } cases[] = {{true, true, "pase"}, {false, true, "tiro"}, {true, false, "tiro"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.marked << c.mateAhead);
    Fresh();
    AddBall({-45, 0.16f, 0}, /*physics=*/true);
    AI_Striker* passer = AddStriker({-45, 0, 0});
    AI_Striker* receiver = AddStriker(c.mateAhead ? Vec3{-50, 0, 5} : Vec3{-40, 0, 5});
    AddUserPlayer({-45, 0, c.marked ? 1.5f : 8.0f});
    Begin();
    passer->moveSpeed = 0;
    receiver->moveSpeed = 0;
    GiveBall(*passer);
    Frame();
    EXPECT_TRUE(Playing(*passer, c.clip));
    Run(0.3);
    EXPECT_FALSE(ball->ownerPlayer);
    const bool passes = c.clip == std::string("pase");
    EXPECT_EQ(ball->isKicked, !passes);
    if (passes) {
      Vec3 toReceiver = receiver->transform().position() - passer->transform().position();
      toReceiver.y = 0;
      Vec3 v = ballBody->velocity();
      v.y = 0;
      EXPECT_GT(Dot(v.Normalized(), toReceiver.Normalized()), 0.999f);
    }
  }
}

// The receiver is whoever lies furthest ahead along the passer's facing, and only a score above
// -1 counts: a team-mate a unit or more behind is no receiver.
TEST_F(BallPlayTest, StrikerWithNoOneAheadKeepsTheBall) {
  const struct {
    float behind;
    bool passes;
  } cases[] = {{1.05f, false}, {0.95f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behind);
    Fresh();
    AddBall({-20, 0.16f, 0}, /*physics=*/true);
    AI_Striker* passer = AddStriker({-20, 0, 0});
    // Facing -x, so behind is towards +x.
    AI_Striker* mate = AddStriker({-20 + c.behind, 0, 0});
    AddUserPlayer({-20, 0, 1.5f});
    Begin();
    passer->moveSpeed = 0;
    mate->moveSpeed = 0;
    GiveBall(*passer);
    Run(0.5);
    EXPECT_EQ(ball->ownerPlayer == &passer->gameObject(), !c.passes);
    if (!c.passes) {
      EXPECT_FALSE(Playing(*passer, "pase"));
      EXPECT_TRUE(passer->isMoving);
    }
  }
}

TEST_F(BallPlayTest, MidfielderWithNoOneAheadPassesTowardsWorldForward) {
  AddBall({0, 0.16f, 0}, /*physics=*/true);
  AI_MidfielderScript* mid = AddMidfielder({0, 0, 0});
  AddUserPlayer({1.5f, 0, 0});
  Begin();
  GiveBall(*mid);
  while (ball->ownerPlayer) Frame();
  EXPECT_GT(Dot(mid->transform().forward(), Vec3::Forward()), 0.9999f);
  const Vec3 v = ballBody->velocity();
  EXPECT_NEAR(v.x, 0, 1e-3);
  EXPECT_NEAR(v.z, 300 / kBallMass, 1e-3);
}

TEST_F(BallPlayTest, TackleSetsThePassDelayEvenWhenTheBallSaysNo) {
  const struct {
    double sinceChange;
    bool taken;
  } cases[] = {{1.0, false}, {2.5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sinceChange);
    Fresh();
    AddBall({5, 0, 0});
    GameObject* victim = AddUserPlayer({5, 0, 0});
    AI_Striker* tackler = AddStriker({5.8f, 0, 0});
    Begin();
    ball->ownerPlayer = victim;
    ball->lastTime = Now() - c.sinceChange;
    Frame();
    EXPECT_EQ(ball->ownerPlayer == &tackler->gameObject(), c.taken);
    EXPECT_FLOAT_EQ(tackler->timeToPass, 5 - kDt);
    EXPECT_TRUE(victim->GetComponent<Animation>()->IsPlaying("entrada"));
  }
}

// The test that starts a pass holds on every frame of the 0.3 s wait, so each of those frames
// starts one more routine; the frame in which the first wait ends starts one more still, since
// the frame's players run before its routines. Then one kick follows another, a frame apart.
TEST_F(BallPlayTest, HeldThroughTheWaitOneRoutinePerFrame) {
  AddBall({0, 0.16f, 0}, /*physics=*/true);
  AI_MidfielderScript* mid = AddMidfielder({0, 0, 0});
  AddUserPlayer({1.5f, 0, 0});
  Begin();
  // Heavy enough that the kicks together stay below the ball's speed limit.
  ballBody->setMass(10 * kBallMass);
  GiveBall(*mid);
  constexpr float kFps = 60;
  for (int i = 0; i < 18; ++i) engine->Frame(1 / kFps);
  EXPECT_EQ(Routines(*mid), 18u);
  EXPECT_TRUE(ball->ownerPlayer == &mid->gameObject());

  engine->Frame(1 / kFps);
  EXPECT_FALSE(ball->ownerPlayer);
  float speed = ballBody->velocity().Length();
  for (size_t left = 18; left > 0; --left) {
    SCOPED_TRACE(left);
    EXPECT_EQ(Routines(*mid), left);
    engine->Frame(1 / kFps);
    const float now = ballBody->velocity().Length();
    EXPECT_GT(now, speed + 0.5f * 300 / (10 * kBallMass));
    speed = now;
  }
  EXPECT_EQ(Routines(*mid), 0u);
}

TEST_F(BallPlayTest, ShotKicksTheBallWhereverItIsAfterTheWait) {
  AddBall({-45, 0.16f, 0}, /*physics=*/true);
  AI_Striker* shooter = AddStriker({-45, 0, 0});
  GameObject* thief = AddUserPlayer({-30, 0, 10});
  Begin();
  GiveBall(*shooter);
  Frame();
  ASSERT_TRUE(Playing(*shooter, "tiro"));
  // Someone else has the ball by the time the wait ends.
  ball->ownerPlayer = thief;
  Run(0.3);
  EXPECT_FALSE(ball->ownerPlayer);
  EXPECT_TRUE(ball->isKicked);
  EXPECT_GT(ballBody->velocity().Length(), 150 / kBallMass * 0.9f);
}

// A goal or a catch during the wind-up stops play, and a goal puts the ball on the kick-off spot.
// A kick still made then would send the ball off a spot where, play being stopped, nobody may
// fetch it: after the computer's goal the user's kick-off waits for a ball by the taker, and the
// match would stand still for good. So a kick whose wind-up ends in a stoppage is not made.
TEST_F(BallPlayTest, AKickWhoseWindUpEndsWithPlayStoppedIsNotMade) {
  const struct {
    const char* what;
    bool marked;
  } cases[] = {{"a striker's shot", false}, {"a striker's pass", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    AddBall({-45, 0.16f, 0}, /*physics=*/true);
    AI_Striker* striker = AddStriker({-45, 0, 0});
    AI_Striker* mate = AddStriker({-50, 0, 5});
    AddUserPlayer({-45, 0, c.marked ? 1.5f : 8.0f});
    Begin();
    striker->moveSpeed = 0;
    mate->moveSpeed = 0;
    GiveBall(*striker);
    Frame();
    ASSERT_TRUE(Playing(*striker, c.marked ? "pase" : "tiro"));
    // The goal goes in: play stops and the ball is back on its spot.
    record->IsGameReady = false;
    const Vec3 spot{0, 0.16f, 0};
    ball->initialPosition = spot;
    ball->PlaceOnInitialPositon();
    Run(0.5);
    EXPECT_EQ(Routines(*striker), 0u);
    EXPECT_LT(ballBody->velocity().Length(), 1e-3f);
    EXPECT_LT(Distance(ball->transform().position(), spot), 1e-3f);
    EXPECT_FALSE(ball->isKicked);
  }
}

TEST_F(BallPlayTest, DefenderClearsOnceThePassDelayIsOver) {
  const struct {
    float x;
    float timeToPass;
    bool clears;
  } cases[] = {
      {40, -1, true},
      {40, 3, false},
      {29, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.timeToPass);
    Fresh();
    AddBall({c.x, 0.16f, 0}, /*physics=*/true);
    AI_DefenderScript* defender = AddDefender({c.x, 0, 0});
    Begin();
    defender->moveSpeed = 0;
    GiveBall(*defender);
    defender->timeToPass = c.timeToPass;
    Frame();
    EXPECT_EQ(Playing(*defender, "tiro"), c.clears);
  }
}

}  // namespace
}  // namespace sevens
