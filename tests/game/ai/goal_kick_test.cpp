/*
 * Takes both keepers' goal kicks from the hand-over to the restart of play. Setup builds a new
 * pitch for one side and fills the fixture's keeper and kick pointers, which are null before, so
 * it has to run first. The kick is then started directly by StartAfterCatch, by a goal-miss
 * trigger, or by the keeper itself once it has held the ball. From there the tests step frames and
 * compare the ball, the keeper's two components and IsGameReady.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "game/match/init_game.h"
#include "tests/game/ai/ai_world.h"

namespace sevens {
namespace {

enum class Side { User, Computer };

class GoalKickTest : public AiWorld {
 protected:
  void Setup(Side side) {
    Fresh();
    // The sign of the side's goal line in x, so -end points upfield. The ball starts at x = -30 or
    // 30, off the spot at 48 units, so the goal kick has to move it.
    end = side == Side::User ? -1.0f : 1.0f;
    AddBall({end * 30, 0.16f, 5}, /*physics=*/true);
    if (side == Side::User) {
      keeper = AddKeeper<PlayerGolie, PlayerGolieKick>({-54, 0, 0}, 90);
    } else {
      keeper = AddKeeper<OpponentGolie, OpponentGolieKick>({54, 0, 0}, 270);
    }
    kick = keeper->gameObject().GetComponent<GolieKick>();
    Begin();
  }
  // The ball has been caught: play is stopped and the keeper's component hands it over.
  void StartAfterCatch() {
    record->IsGameReady = false;
    StartGoalKick(keeper->gameObject());
  }
  float ClipTime() const {
    return keeper->gameObject().GetComponent<Animation>()->state("saque_esquina")->normalizedTime();
  }
  // Frames up to and including the one that kicks.
  void RunToKick() {
    // 200 frames are 3.125 s, so a kick that never comes fails here instead of looping for good.
    // The assertion leaves only this helper; the calling test goes on.
    for (int i = 0; i < 200 && !kick->ballKicked; ++i) Frame();
    ASSERT_TRUE(kick->ballKicked);
  }

  float end = -1;
  Goalkeeper* keeper = nullptr;
  GolieKick* kick = nullptr;
};

TEST_F(GoalKickTest, PutsTheBallOnTheSpotAndTheKeeperBehindIt) {
  const struct {
    Side side;
    Vec3 spot, keeperAt;
    float yaw;
  } cases[] = {
      {Side::User, {-48, 0.15773f, 0}, {-51, 0, 0}, 90},
      {Side::Computer, {48, 0.15773f, 0}, {51, 0, 0}, 270},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.side));
    Setup(c.side);
    StartAfterCatch();
    Frame();
    EXPECT_FALSE(keeper->enabled());
    EXPECT_TRUE(kick->kickTheBall);
    EXPECT_EQ(kick->ballPosition, c.spot);
    EXPECT_EQ(ball->transform().position(), c.spot);
    EXPECT_EQ(ballBody->velocity(), Vec3{});
    EXPECT_EQ(keeper->transform().position(), c.keeperAt);
    EXPECT_NEAR(keeper->transform().eulerAngles().y, c.yaw, 1e-3);
  }
}

TEST_F(GoalKickTest, RunsUpAndKicksAtHalfTheClip) {
  for (Side side : {Side::User, Side::Computer}) {
    SCOPED_TRACE(static_cast<int>(side));
    Setup(side);
    StartAfterCatch();
    Frame();
    Frame();
    ASSERT_TRUE(Playing(*keeper, "saque_esquina"));
    float lastClipTime = ClipTime();
    float lastX = keeper->transform().position().x;
    while (!kick->ballKicked) {
      Frame();
      const float x = keeper->transform().position().x;
      if (ClipTime() < 0.5f) {
        EXPECT_NEAR((x - lastX) / kDt, -end * 2.2f, 1e-3);
      }
      // Skipped on the kicking frame, so this keeps the clip time of the frame before. Below 0.5
      // there and at least 0.5 now pins the kick to the first frame that reaches half the clip.
      if (!kick->ballKicked) lastClipTime = ClipTime();
      lastX = x;
    }
    EXPECT_LT(lastClipTime, 0.5f);
    EXPECT_GE(ClipTime(), 0.5f);
    // Upfield and 30° up, with an impulse of 2000.
    const Vec3 v = ballBody->velocity();
    // 2000 / 100 gives a speed of 20, which splits into about 17.3 along x and 10 upwards.
    EXPECT_NEAR(v.x, -end * 20 * std::cos(30 * 3.14159265f / 180), 0.05);
    EXPECT_NEAR(v.y, 20 * std::sin(30 * 3.14159265f / 180), 0.05);
    EXPECT_NEAR(v.z, 0, 0.05);
  }
}

TEST_F(GoalKickTest, PlayRestartsWithTheKickOrASecondLater) {
  const struct {
    Side side;
    double delay;
    float finish;
  } cases[] = {{Side::User, 0, 0.7f}, {Side::Computer, 1, 0.6f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.side));
    Setup(c.side);
    ScopedLogCapture log;
    StartAfterCatch();
    RunToKick();
    const double kickedAt = Now();
    EXPECT_EQ(record->IsGameReady, c.delay == 0);
    while (kick->enabled()) Frame();
    EXPECT_GE(ClipTime(), c.finish);
    // One frame's step, about 0.011 of the clip, is taken off: the component may end at 0.7 or
    // just past it, but not a frame late.
    EXPECT_LT(ClipTime() - kDt / 1.4f, c.finish);
    EXPECT_TRUE(keeper->enabled());
    EXPECT_FALSE(kick->kickTheBall);
    EXPECT_FALSE(kick->ballKicked);
    if (c.delay > 0) {
      // Stops one frame short of the full second, so that the single Frame below lands on it and
      // shows the restart comes neither earlier nor later.
      Run(kickedAt + c.delay - kDt - Now());
      EXPECT_FALSE(record->IsGameReady);
      Frame();
      EXPECT_TRUE(record->IsGameReady);
      EXPECT_TRUE(log.Contains("----- start play before call checking onegoalmatch condition"));
      EXPECT_TRUE(log.Contains("call game ready true"));
    } else {
      EXPECT_FALSE(log.Contains("----- start play"));
    }
  }
}

TEST_F(GoalKickTest, AMissLeavesPlayRunning) {
  for (bool ballEnters : {true, false}) {
    SCOPED_TRACE(ballEnters);
    Setup(Side::Computer);
    GameObject* volume = engine->CreateObject("GoalMiss");
    volume->AddComponent<BoxCollider>(Vec3{3, 7, 8})->setTrigger(true);
    auto* miss = volume->AddComponent<OpponentGoalMissTrigger>();
    miss->Golie = &keeper->gameObject();
    GameObject* other = AddUserPlayer({56, 0, 3});
    auto* otherCollider = other->AddComponent<SphereCollider>(0.3f);
    Frame();
    GameObject* owner = AddUserPlayer({10, 0, 0});
    ball->ownerPlayer = owner;
    ballBody->setVelocity({5, 1, 0});
    // Called directly, so no physics step runs in between and the ball's velocity is exactly {5,
    // 1, 0} unless the trigger itself clears it.
    miss->OnTriggerEnter(ballEnters ? *ball->gameObject().GetComponent<Collider>()
                                    : *static_cast<Collider*>(otherCollider));
    EXPECT_EQ(kick->enabled(), ballEnters);
    EXPECT_EQ(keeper->enabled(), !ballEnters);
    EXPECT_EQ(ballBody->velocity() == Vec3{}, ballEnters);
    EXPECT_TRUE(record->IsGameReady);
    EXPECT_TRUE(ball->ownerPlayer == owner);
  }
}

// A one-goal match: a catch from a shot stops play like any other, and the goal kick restarts
// it; once the goal has been counted the match is over and play stays stopped.
TEST_F(GoalKickTest, OneGoalMatchRestartsOnlyBeforeItsGoal) {
  const struct {
    int userGoals;
    bool restarts;
  } cases[] = {{0, true}, {1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.userGoals);
    Setup(Side::Computer);
    record->OneGoalMatch = true;
    record->playerTeamGoals = c.userGoals;
    record->IsGameReady = false;
    ball->ownerPlayer = keeper->LeftHand;
    // The keeper holds the ball for two seconds from this time. The five seconds run below
    // therefore also cover the run-up, the kick and the computer side's one-second restart delay.
    keeper->timeSinceCaught = Now();
    Run(5);
    EXPECT_EQ(record->IsGameReady, c.restarts);
    // Kicked upfield and done, or held before even placing the ball.
    EXPECT_EQ(keeper->enabled(), c.restarts);
    EXPECT_FALSE(kick->kickTheBall);
    if (c.restarts) {
      EXPECT_LT(ball->transform().position().x, 40);
    }
  }
}

TEST_F(GoalKickTest, AClosedOneGoalMatchStaysClosed) {
  Setup(Side::Computer);
  record->OneGoalMatch = true;
  // Static, so it is set after Setup, whose Fresh puts class-wide state back.
  InitGame::halfComplete = true;
  StartAfterCatch();
  Run(3);
  EXPECT_FALSE(record->IsGameReady);
  EXPECT_FALSE(kick->kickTheBall);
}

}  // namespace
}  // namespace sevens
