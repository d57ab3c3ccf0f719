/*
 * Checks who the stick steers and how players move in each phase of play. Each player asks
 * ControllablePlayer whom to control and follows the stick when the answer is itself, so two
 * players can obey it at once. The tests place a small team and the ball, set the match record and
 * the stick, run frames, and compare positions, facing and animation. Where exact distances
 * matter, players are placed again after the team is built.
 */
#include "game/control/player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/game/control/control_world.h"

namespace sevens {
namespace {

class PlayerTest : public ControlWorld {
 protected:
  // Players are numbered in the order of the spots passed to Team.
  GameObject& Obj(int i) { return players[i]->gameObject(); }
  Vec3 At(int i) { return Obj(i).transform().position(); }
};

// The answer depends on who asks. In the tie, players 0 and 1 are both 2 from the ball and each
// names itself, while player 2 names 0, the earlier one. In the last row the owner names itself,
// but the others name player 1, the nearest.
TEST_F(PlayerTest, TheOwnerOrTheNearestIsControlledAndTiesGoToTheAsker) {
  const struct {
    const char* what;
    std::vector<Vec3> spots;
    int owner;  // -1: a free ball
    // What each player answers, by index.
    std::vector<int> answers;
  } cases[] = {
      {"the nearest", {{5, 0, 0}, {1, 0, 0}, {8, 0, 0}}, -1, {1, 1, 1}},
      {"equal distances: each asker wins, the others keep the earlier",
       {{2, 0, 0}, {-2, 0, 0}, {0, 0, 9}},
       -1,
       {0, 1, 0}},
      {"the owner is controlled even with a teammate nearer the ball",
       {{-6, 0, 0}, {1, 0, 0}, {9, 0, 0}},
       0,
       {0, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // The ball stands still, in a stoppage, so nothing runs for it.
    record->IsGameReady = false;
    Team(c.spots);
    if (c.owner >= 0) GiveBall(Obj(c.owner));
    // Ties need exact distances, so everyone is put back on the spots after the ball has been
    // handed out.
    for (size_t i = 0; i < c.spots.size(); ++i) {
      Obj(i).transform().setPosition(c.spots[i]);
    }
    PlaceBall({0, 0.16f, 0});
    for (size_t i = 0; i < c.answers.size(); ++i) {
      EXPECT_EQ(players[i]->ControllablePlayer(), &Obj(c.answers[i]).transform()) << "player " << i;
    }
    TearDown();
  }
}

// In the second half both stick axes are reversed. The readout shows x after that reversal, so a
// push of 1 reads -1, and it reads 0 before the kick-off. A push too weak to move the player is
// still shown, as 0.1 is.
TEST_F(PlayerTest, TheStickSteersTheControlledPlayerAsSeenFromTheCamera) {
  const struct {
    const char* what;
    bool ready;
    bool firstHalf;
    Vec2 stick;
    Vec3 facing;  // zero: the stick has no effect
    const char* readout;
  } cases[] = {
      {"first half, right is +x", true, true, {1, 0}, {1, 0, 0}, "XVal=1"},
      {"first half, up is +z", true, true, {0, 1}, {0, 0, 1}, "XVal=0"},
      {"second half, right is -x", true, false, {1, 0}, {-1, 0, 0}, "XVal=-1"},
      {"second half, up is -z", true, false, {0, 1}, {0, 0, -1}, "XVal=0"},
      {"before the kick-off the stick does nothing", false, true, {1, 0}, {}, "XVal=0"},
      {"0.1 on both axes is too little", true, true, {0.1f, 0.1f}, {}, "XVal=0.1"},
      {"0.11 on one axis is enough", true, true, {0.11f, 0}, {1, 0, 0}, "XVal=0.11"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    record->IsGameReady = c.ready;
    record->IsFirstHalf = c.firstHalf;
    Team({{0, 0, 0}, {-20, 0, 10}});
    // The owner never runs for the ball, so any movement is the stick's.
    GiveBall(Obj(0));
    // A frame passes before the starting position is read, so that settling in is not counted as
    // movement.
    Frames(1);
    const Vec3 before = At(0);
    stick->position = c.stick;
    Frames(30);
    const Vec3 moved = At(0) - before;
    EXPECT_EQ(ui->JoystickX->text, c.readout);
    if (c.facing == Vec3{}) {
      EXPECT_LT(moved.Length(), 1e-4f);
      EXPECT_FALSE(players[0]->isMoving);
    } else {
      EXPECT_NEAR(Dot(Obj(0).transform().forward(), c.facing), 1, 1e-4f);
      EXPECT_GT(Dot(moved, c.facing), 1.0f);
      EXPECT_TRUE(players[0]->isMoving);
    }
    EXPECT_EQ(At(0).y, 0);
    TearDown();
  }
}

TEST_F(PlayerTest, BeforeTheKickOffEveryoneWalksHome) {
  record->IsGameReady = false;
  role = Player::PlayerType::MidFielderLeft;
  Team({{-1, 0, 0}, {-20, 0, 10}});
  // Home is the spot given to Team, so the two players now stand about 6.4 and exactly 10 away
  // from theirs.
  Obj(0).transform().setPosition({-6, 0, 4});
  Obj(1).transform().setPosition({-26, 0, 2});
  // Held for the whole walk, to show that the stick cannot pull anyone off course before play
  // starts.
  stick->position = {1, 1};
  Advance(4);
  EXPECT_LT(Distance(At(0), {-1, 0, 0}), 0.5f + 1e-3f);
  EXPECT_LT(Distance(At(1), {-20, 0, 10}), 1 + 1e-3f);
  EXPECT_TRUE(Playing(Obj(0), "reposo"));
  EXPECT_TRUE(Playing(Obj(1), "reposo"));
}

// A frame that begins with stamina left sprints at full speed even if it uses up more than
// remains: 0.01 drops below zero while the speed is still 8. The next frame falls back to 5
// although the button stays pressed.
TEST_F(PlayerTest, SprintStaminaIsSpentOnceAndNeverComesBack) {
  Team({{0, 0, 0}});
  GiveBall(Obj(0));
  Player& p = *players[0];
  p.sprintStamina = 0.01f;
  ui->SprintBtnPressed = true;
  stick->position = {1, 0};
  Frames(1);
  EXPECT_EQ(p.moveSpeed, 8);
  EXPECT_LT(p.sprintStamina, 0);
  EXPECT_FLOAT_EQ(Obj(0).GetComponent<Animation>()->state("corriendo")->speed(), 1.5f);
  Frames(1);
  EXPECT_EQ(p.moveSpeed, 5);
  EXPECT_FLOAT_EQ(Obj(0).GetComponent<Animation>()->state("corriendo")->speed(), 1);
  EXPECT_TRUE(p.sprintButtonPressed);
}

TEST_F(PlayerTest, TheOwnerAndATeammateNearerTheBallBothFollowTheStick) {
  Team({{0, 0, 0}, {5, 0, 5}, {-20, 0, 0}});
  GiveBall(Obj(0));
  Frames(1);
  // The teammate stands on the ball the owner carries.
  Obj(1).transform().setPosition(ball->transform().position() + Vec3{0, -0.16f, 0.1f});
  const Vec3 owner = At(0), mate = At(1);
  stick->position = {0, -1};
  Frames(1);
  EXPECT_EQ(players[1]->ControllablePlayer(), &Obj(1).transform());
  for (int i : {0, 1}) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(Dot(Obj(i).transform().forward(), {0, 0, -1}), 1, 1e-4f);
    EXPECT_TRUE(players[i]->isMoving);
  }
  EXPECT_GT(Distance(At(0), owner), 0.02f);
  EXPECT_GT(Distance(At(1), mate), 0.02f);
  // The third positions itself: the stick does not turn it.
  EXPECT_LT(Dot(Obj(2).transform().forward(), {0, 0, -1}), 0.99f);
}

// The limit applies to the target's distance from home, not the player's: the defender stands at
// home in both rows. A drift of 43 puts the target at (11, 0, 10), and it is reset to (-32, 0,
// 10), so there is nowhere left to walk.
TEST_F(PlayerTest, ADefenderWhoseTargetDriftedPast42IsSentHome) {
  const struct {
    const char* what;
    float drift;
    bool sentHome;
  } cases[] = {
      {"43 from home", 43, true},
      {"41 from home", 41, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    role = Player::PlayerType::DefenderLeft;
    // The ball in front of the defender and near its target, with someone else nearer to it.
    Team({{-32, 0, 10}, {4, 0, 0}});
    PlaceBall({5, 0.16f, 0});
    const Vec3 home = players[0]->initialPosition;
    players[0]->targetPosition = home + Vec3{c.drift, 0, 0};
    Frames(1);
    if (c.sentHome) {
      EXPECT_EQ(players[0]->targetPosition, home);
      EXPECT_FALSE(players[0]->isMoving);
    } else {
      EXPECT_EQ(players[0]->targetPosition, home + Vec3(c.drift, 0, 0));
      EXPECT_TRUE(players[0]->isMoving);
    }
    TearDown();
  }
}

// Player 0 is 6 from the ball and player 1 is 26, so the stick belongs to player 0. The tackle
// animation holds both still until the stick is pushed, and then frees only player 0.
TEST_F(PlayerTest, ATackledPlayerStandsButStillFollowsTheStick) {
  Team({{0, 0, 0}, {-20, 0, 0}});
  PlaceBall({6, 0.16f, 0});
  ball->lastTime = engine->time().time;
  Frames(1);
  Obj(0).GetComponent<Animation>()->Play("entrada");
  Obj(1).GetComponent<Animation>()->Play("entrada");
  const Vec3 controlled = At(0), other = At(1);
  Frames(10);
  EXPECT_EQ(At(0), controlled);
  EXPECT_EQ(At(1), other);
  stick->position = {1, 0};
  Frames(10);
  EXPECT_GT(At(0).x, controlled.x + 0.3f);
  EXPECT_EQ(At(1), other);
}

}  // namespace
}  // namespace sevens
