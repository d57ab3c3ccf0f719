#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/game/ai/ai_world.h"

namespace sevens {
namespace {

enum class Side { User, Computer };

class GoalkeeperTest : public AiWorld {
 protected:
  // The keeper at its post; `end` is the x direction of its goal line.
  Goalkeeper* Keeper(Side side) {
    keeperSide = side;
    end = side == Side::User ? -1.0f : 1.0f;
    if (side == Side::User) return keeper = AddKeeper<PlayerGolie, PlayerGolieKick>(Post(), 90);
    return keeper = AddKeeper<OpponentGolie, OpponentGolieKick>(Post(), 270);
  }
  Vec3 Post() const { return {end * 50, 0, 0}; }
  // A point `out` units towards the pitch from the post and `across` units along z.
  Vec3 InFront(float out, float across, float y = 0) const { return {end * (50 - out), y, across}; }
  GolieKick* Kick() const { return keeper->gameObject().GetComponent<GolieKick>(); }
  bool Caught() const { return ball->ownerPlayer == keeper->LeftHand.get(); }
  std::string DiveClip() const {
    auto* a = keeper->gameObject().GetComponent<Animation>();
    for (const char* d :
         {"portero_despeje_lateral_izquierdo_raso", "portero_despeje_lateral_izquierdo_alto",
          "portero_despeje_lateral_derecho_raso", "portero_despeje_lateral_derecho_alto"}) {
      if (a->IsPlaying(d)) return d;
    }
    return "";
  }
  // The keeper at its post, the ball `out` units in front of it and `across` along z.
  void Setup(Side side, float out, float across, float y = 0) {
    Fresh();
    end = side == Side::User ? -1.0f : 1.0f;
    const Vec3 ballAt = InFront(out, across, y);
    AddBall(ballAt);
    Keeper(side);
    Begin();
    // Begin may have let the keeper catch; start from a free ball in open play.
    ball->ownerPlayer.reset();
    ball->lastTime = -10;
    ball->transform().setPosition(ballAt);
    keeper->transform().setPosition(Post());
    keeper->transform().setRotation(keeper->InitialRotation);
    keeper->playStandAnimation = false;
    keeper->gameObject().GetComponent<Animation>()->Play("reposo");
    record->IsGameReady = true;
  }

  Side keeperSide = Side::User;
  float end = -1;
  Goalkeeper* keeper = nullptr;
};

// A 3-4-5 triangle puts the ball exactly 5 units away, 1.5-2-2.5 exactly 2.5.
TEST_F(GoalkeeperTest, SavesAShotWithinReach) {
  const struct {
    Side side;
    float out, across;
    const char* dive;
    bool caught;
  } cases[] = {
      {Side::User, 3, 4, "portero_despeje_lateral_izquierdo_raso", false},
      {Side::User, 3, 4.01f, "", false},
      {Side::User, 1.5f, 2, "portero_despeje_lateral_izquierdo_raso", true},
      {Side::User, 1.5f, 2.01f, "portero_despeje_lateral_izquierdo_raso", false},
      {Side::User, 1.5f, -2, "portero_despeje_lateral_derecho_raso", true},
      {Side::User, 2, 0.2f, "", true},
      {Side::User, 2, 0.25f, "portero_despeje_lateral_izquierdo_raso", true},
      // Seen from the other end, +z is the computer's keeper's right.
      {Side::Computer, 3, 4, "portero_despeje_lateral_derecho_raso", false},
      {Side::Computer, 1.5f, 2, "portero_despeje_lateral_derecho_raso", true},
      {Side::Computer, 1.5f, -2, "portero_despeje_lateral_izquierdo_raso", true},
      {Side::Computer, 2, -0.2f, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.side) << " " << c.out << " " << c.across);
    Setup(c.side, c.out, c.across);
    ball->isKicked = true;
    const float z = keeper->transform().position().z;
    Frame();
    EXPECT_EQ(DiveClip(), c.dive);
    EXPECT_EQ(Caught(), c.caught);
    EXPECT_EQ(record->IsGameReady, !c.caught);
    if (!std::string(c.dive).empty()) {
      // Every dive goes towards the ball.
      EXPECT_GT((keeper->transform().position().z - z) * c.across, 0);
    }
  }
}

// Facing the pitch, each keeper has its left towards the other's right: the clip is the side the
// ball lies on as the keeper sees it, and the shuffle takes him across to it and no further. Read
// with the user's keeper's signs, the computer's keeper would shuffle away from the ball, and on
// for ever, since the ball would never come level with him.
TEST_F(GoalkeeperTest, ShufflesAcrossItsGoalTowardsTheBall) {
  const struct {
    Side side;
    float across;
    const char* clip;
  } cases[] = {
      {Side::User, 2.5f, "portero_guardia_izquierda"},
      {Side::User, -2.5f, "portero_guardia_derecha"},
      {Side::Computer, 2.5f, "portero_guardia_derecha"},
      {Side::Computer, -2.5f, "portero_guardia_izquierda"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.side) << " " << c.across);
    Setup(c.side, 10, c.across);
    Frame();
    EXPECT_TRUE(Playing(*keeper, c.clip));
    Run(3);
    const float z = keeper->transform().position().z;
    EXPECT_GT(z * c.across, 0);
    EXPECT_LE(std::abs(z - c.across), 1 + 0.1f);
  }
}

TEST_F(GoalkeeperTest, HighBallsGetTheHighDive) {
  Setup(Side::User, 2, 1.5f, 0.6f);
  ball->isKicked = true;
  Frame();
  EXPECT_EQ(DiveClip(), "portero_despeje_lateral_izquierdo_alto");
}

TEST_F(GoalkeeperTest, OnlyTheUsersKeeperStaysInFrontOfItsGoal) {
  const struct {
    Side side;
    float across;
    bool runs;
  } cases[] = {
      {Side::User, 3.3f, true},     {Side::User, 3.4f, false},     {Side::User, -3.4f, false},
      {Side::Computer, 3.4f, true}, {Side::Computer, -6.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.side) << " " << c.across);
    Setup(c.side, 5, c.across);
    Frame();
    EXPECT_EQ(Playing(*keeper, "corriendo"), c.runs);
    EXPECT_EQ(Distance(keeper->transform().position(), Post()) > 0.05f, c.runs);
  }
}

TEST_F(GoalkeeperTest, ComputersKeeperStandsThroughTheUsersSetPieces) {
  const struct {
    bool GameManager::*flag;
    Side side;
    bool frozen;
  } cases[] = {
      {&GameManager::PlayerGotCornerKick, Side::Computer, true},
      {&GameManager::PlayerMadeFoul, Side::Computer, true},
      {&GameManager::OpponentMadeFoul, Side::Computer, true},
      {&GameManager::OpponentGotCornerKick, Side::Computer, false},
      {&GameManager::PlayerGotCornerKick, Side::User, false},
      {&GameManager::PlayerMadeFoul, Side::User, false},
      {&GameManager::OpponentMadeFoul, Side::User, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.side) << " " << c.frozen);
    Setup(c.side, 5, 0);
    record->*c.flag = true;
    // Off the ground, which a frozen keeper does not even correct.
    const Vec3 raised = Post() + Vec3{0, 0.5f, 0};
    keeper->transform().setPosition(raised);
    Run(0.25);
    EXPECT_EQ(keeper->transform().position() == raised, c.frozen);
  }
}

TEST_F(GoalkeeperTest, HandsOverToTheGoalKickJustAfterTwoSeconds) {
  for (Side side : {Side::User, Side::Computer}) {
    SCOPED_TRACE(static_cast<int>(side));
    Setup(side, 0.5f, 0);
    Frame();
    ASSERT_TRUE(Caught());
    const double caughtAt = keeper->timeSinceCaught;
    ASSERT_EQ(caughtAt, Now());
    Run(2.0);
    ASSERT_EQ(Now() - caughtAt, 2.0);
    EXPECT_TRUE(keeper->enabled());
    EXPECT_TRUE(Caught());
    Frame();
    EXPECT_FALSE(keeper->enabled());
    EXPECT_TRUE(Kick()->enabled());
    EXPECT_FALSE(ball->ownerPlayer);
  }
}

TEST_F(GoalkeeperTest, PicksTheBallUpOnlyDeepInItsArea) {
  const struct {
    Side side;
    float out;
    const char* clip;
  } cases[] = {
      {Side::User, 10, "portero_guardia_reposo"},
      {Side::User, 3, "portero_levanta_balon"},
      {Side::Computer, 10, "portero_guardia_reposo"},
      {Side::Computer, 3, "portero_levanta_balon"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.side) << " " << c.out);
    Setup(c.side, c.out, 0);
    const Vec3 at = InFront(c.out, 0);
    keeper->transform().setPosition(at);
    ball->ownerPlayer = keeper->LeftHand;
    ball->transform().setPosition(keeper->LeftHand->transform().position());
    keeper->playStandAnimation = true;
    keeper->timeSinceCaught = Now();
    record->IsGameReady = false;
    Frame();
    EXPECT_TRUE(Playing(*keeper, c.clip));
    EXPECT_EQ(keeper->playStandAnimation, c.out > 5);
  }
}

// A catch the ball refuses still starts the front save but leaves play running (a loose ball in
// a stopped match would stay loose for good); while the save plays the computer's keeper takes
// a ball up to 2.5 units away, the user's only one within a unit.
TEST_F(GoalkeeperTest, WhileSavingTheComputersKeeperReachesFurther) {
  const struct {
    Side side;
    float then;
    bool caught;
  } cases[] = {
      {Side::Computer, 2.4f, true},
      {Side::Computer, 2.6f, false},
      {Side::User, 2.4f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.side) << " " << c.then);
    Setup(c.side, 0.9f, 0);
    ball->lastTime = Now();
    Frame();
    ASSERT_TRUE(Playing(*keeper, "portero_parada_frontal_rasa"));
    ASSERT_FALSE(Caught());
    EXPECT_TRUE(record->IsGameReady);
    ball->lastTime = -10;
    ball->transform().setPosition(keeper->transform().position() + Vec3{-end * c.then, 0, 0});
    Frame();
    EXPECT_EQ(Caught(), c.caught);
  }
}

}  // namespace
}  // namespace sevens
