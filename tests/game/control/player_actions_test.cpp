/*
 * Checks what a player does with the ball on request: pass, shoot and tackle. A kick has two
 * stages: the click or button starts an animation and sets progress to 1, and the ball leaves only
 * after a wind-up, which UntilKicked plays through. Several tests therefore change the scene
 * between the two stages, to show what is fixed at the press and what is read at the kick. The
 * tackle test calls its method directly and checks the result without running a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/control/player.h"
#include "tests/game/control/control_world.h"

namespace sevens {
namespace {

class PlayerActionsTest : public ControlWorld {
 protected:
  // The passer at the origin with the ball, and teammates that stand where they are put.
  Player& Passer(const std::vector<Vec3>& mates) {
    {
      // The inner block closes the build scope before the first frame runs.
      Engine::BuildScope build(*engine);
      Figure("Passer", {0, 0, 0});
      for (size_t i = 0; i < mates.size(); ++i) {
        // The parameter hides the member of the same name, so the member has to be reached through
        // this.
        this->mates.push_back(Figure("Mate" + std::to_string(i), mates[i], 90, "Player", false));
      }
    }
    Frames(1);
    GiveBall(players[0]->gameObject());
    Frames(1);
    return *players[0];
  }

  // Plays until the kick under way has happened.
  void UntilKicked(Player& p) {
    // The limit of 60 frames keeps a kick that never finishes from hanging the test; the checks
    // after the call then fail instead.
    for (int i = 0; i < 60 && p.progress > 0; ++i) Frames(1);
  }

  Vec3 Facing(Player& p) { return p.transform().forward(); }

  // Teammates in the order given to Passer. Passer only appends, so a test that builds several
  // worlds must clear the list first, or index 0 would still point into the previous one.
  std::vector<GameObject*> mates;
};

TEST_F(PlayerActionsTest, APassGoesToTheMostAdvancedTeammateInReach) {
  const struct {
    const char* what;
    std::vector<Vec3> mates;
    int chosen;  // -1: nobody
  } cases[] = {
      {"the largest x between 2 and 60 away", {{10, 0, 5}, {20, 0, -5}, {70, 0, 0}}, 1},
      {"behind the passer when no one is ahead", {{-10, 0, 0}, {-5, 0, 3}}, 1},
      {"on equal x the earlier", {{10, 0, 5}, {10, 0, -5}}, 0},
      {"nobody nearer than 2 or farther than 60 counts", {{1, 0, 1}, {61, 0, 0}}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    mates.clear();
    Player& p = Passer(c.mates);
    const Vec3 before = Facing(p);
    p.PassBtnClick();
    // Raised even when nobody can receive the ball, and dropped again by the time the row ends.
    EXPECT_TRUE(Player::waitForPass);
    EXPECT_FLOAT_EQ(Player::ballGetableDistance, 2.5f);
    if (c.chosen < 0) {
      EXPECT_EQ(p.progress, 0);
      EXPECT_FALSE(Playing(p.gameObject(), "pase"));
      EXPECT_EQ(Facing(p), before);
      Advance(0.5);
      EXPECT_EQ(ball->ownerPlayer, &p.gameObject());
      EXPECT_LT(ballBody->velocity().Length(), 1e-3f);
    } else {
      const Vec3 to = (c.mates[c.chosen] - p.transform().position()).Normalized();
      EXPECT_EQ(p.progress, 1);
      EXPECT_TRUE(Playing(p.gameObject(), "pase"));
      EXPECT_NEAR(Dot(Facing(p), to), 1, 1e-4f);
      UntilKicked(p);
      EXPECT_FALSE(ball->ownerPlayer);
      EXPECT_NEAR(Dot(ballBody->velocity().Normalized(), to), 1, 1e-3f);
    }
    Advance(3.5);
    EXPECT_FALSE(Player::waitForPass);
    EXPECT_FLOAT_EQ(Player::ballGetableDistance, 2.5f);
    TearDown();
  }
}

// Both rows come to 95 of impulse for each unit of distance: 30 * 95 = 2850 and 3 * 95 = 285.
TEST_F(PlayerActionsTest, APassIsAsStrongAsTheReceiverWasFarWhenChosen) {
  const struct {
    float distance;
    float impulse;
  } cases[] = {{30, 2850}, {3, 285}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    SetUp();
    mates.clear();
    Player& p = Passer({{c.distance, 0, 0}});
    p.PassBtnClick();
    // The receiver runs elsewhere during the wind-up: the ball follows it, as hard as before.
    mates[0]->transform().setPosition({0, 0, 2.5f});
    // Had the strength been taken from the new distance of 2.5, both rows would give 2.5 * 95 =
    // 237.5. Only the direction follows the move, so the ball leaves along z.
    UntilKicked(p);
    const Vec3 v = ballBody->velocity();
    EXPECT_NEAR(v.x, 0, 1e-3f);
    EXPECT_NEAR(v.y, 0, 1e-3f);
    EXPECT_NEAR(v.z, c.impulse / kBallMass, 1e-3f);
    TearDown();
  }
}

TEST_F(PlayerActionsTest, AShotKicksTheBallWhereverItIsAfterTheWindUp) {
  Player& p = Passer({});
  GameObject* opponent = nullptr;
  {
    Engine::BuildScope build(*engine);
    opponent = Figure("Opponent", {3, 0, 3}, 270, "AIStriker");
  }
  ui->ShootBtnPressed = true;
  Frames(1);
  EXPECT_FALSE(ui->ShootBtnPressed);
  EXPECT_EQ(p.progress, 1);
  EXPECT_TRUE(Playing(p.gameObject(), "tiro"));
  // The ball is lost during the wind-up.
  ball->lastTime = engine->time().time - 10;
  // With lastTime set ten seconds back, the ball's last change counts as long past when it is
  // handed over.
  ball->SetOwner(opponent);
  Frames(3);
  EXPECT_EQ(ball->ownerPlayer, opponent);
  UntilKicked(p);
  EXPECT_FALSE(ball->ownerPlayer);
  EXPECT_TRUE(ball->isKicked);
  const Vec3 v = ballBody->velocity();
  EXPECT_NEAR(v.Length(), 2500 / kBallMass, 1e-2f);
  // Along the shooter's facing, raised by 15 degrees.
  const Vec3 facing = Facing(p);
  const float lift = 15 * 3.14159265f / 180;
  EXPECT_NEAR(v.y / v.Length(), std::sin(lift), 1e-4f);
  // Dividing by the full length keeps the lift in the result, so this equals cos 15, about 0.966,
  // only if the level part of the velocity points along the facing.
  EXPECT_NEAR(Dot(Vec3{v.x, 0, v.z} / v.Length(), facing), std::cos(lift), 1e-4f);
}

// Each press runs one kick: no further shot routines follow a pass or a shot while it winds up.
TEST_F(PlayerActionsTest, EachPressRunsOneKickRoutine) {
  Player& p = Passer({{10, 0, 0}});
  ui->PassBtnPressed = true;
  for (int i = 0; i < 15; ++i) {
    Frames(1);
    EXPECT_EQ(engine->routines().RunningCount(&p), 1u);
    EXPECT_TRUE(Playing(p.gameObject(), "pase"));
  }
  UntilKicked(p);
  // isKicked tells the two kicks apart: it stays false after a pass and turns true after a shot.
  EXPECT_FALSE(ball->isKicked);
  EXPECT_EQ(engine->routines().RunningCount(&p), 0u);

  // The pass has sent the ball away, so the player needs it back before shooting.
  GiveBall(p.gameObject());
  Frames(1);
  ui->ShootBtnPressed = true;
  for (int i = 0; i < 15; ++i) {
    Frames(1);
    EXPECT_EQ(engine->routines().RunningCount(&p), 1u);
  }
  UntilKicked(p);
  EXPECT_TRUE(ball->isKicked);
}

TEST_F(PlayerActionsTest, ATackleNeedsACoolDownANearOwnerAndLivePlay) {
  Team({{0, 0, 0}});
  GameObject* owner = nullptr;
  {
    Engine::BuildScope build(*engine);
    owner = Figure("Owner", {0.9f, 0, 0}, 270, "AIStriker");
  }
  Frames(1);
  Player& tackler = *players[0];
  const struct {
    const char* what;
    double sinceTackle;
    float ownerDistance;
    double sinceBallChange;
    bool live;
    bool tackled;  // "entrada" on the owner and the cool-down restarted
    bool takesTheBall;
  } cases[] = {
      {"2.9 s after the last tackle", 2.9, 0.9f, 5, true, false, false},
      {"3.1 s after, the owner 0.9 away", 3.1, 0.9f, 5, true, true, true},
      {"the owner 1.1 away", 3.1, 1.1f, 5, true, false, false},
      {"1.5 s after the ball was freed", 3.1, 0.9f, 1.5, true, true, false},
      {"play stopped", 3.1, 0.9f, 5, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // No frame runs inside the loop, so the clock stands still and the times below can be compared
    // exactly.
    const double now = engine->time().time;
    record->IsGameReady = c.live;
    owner->transform().setPosition({c.ownerDistance, 0, 0});
    // Replaces an "entrada" left by an earlier row, which would otherwise pass for a new tackle.
    owner->GetComponent<Animation>()->Play("reposo");
    // One world serves the whole table, so owner and times are written directly to give each row
    // its own starting values.
    ball->ownerPlayer = owner;
    ball->lastTime = now - c.sinceBallChange;
    tackler.lastTackleTime = now - c.sinceTackle;

    tackler.TackleBtnClick();
    EXPECT_EQ(Playing(*owner, "entrada"), c.tackled);
    EXPECT_EQ(tackler.lastTackleTime, c.tackled ? now : now - c.sinceTackle);
    EXPECT_EQ(ball->ownerPlayer, c.takesTheBall ? &tackler.gameObject() : owner);
  }
}

}  // namespace
}  // namespace sevens
