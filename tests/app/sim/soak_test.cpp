// What the soak checks after every frame, and its watch on memory from match to match.
#include "app/sim/soak.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/sim/headless_game.h"
#include "engine/physics/rigidbody.h"
#include "game/game.h"
#include "game/match/game_manager.h"

namespace sevens::sim {
namespace {

class InvariantTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetClassWideStateForTesting();
    game = std::make_unique<HeadlessGame>(1, std::nullopt);
    game->engine().LoadSceneImmediately("MatchScene");
    game->Frame();
    record().IsGameReady = true;
  }
  void TearDown() override {
    game.reset();
    ResetClassWideStateForTesting();
  }
  static GameManager& record() { return *GameManager::SharedObject(); }
  GameObject& ball() { return *game->engine().FindWithTag("TheSoccerBall"); }
  // A check `seconds` of game time after the last.
  std::optional<std::string> CheckAfter(double seconds) {
    game->engine().time().time += seconds;
    return checker.Check(game->engine());
  }

  std::unique_ptr<HeadlessGame> game;
  InvariantChecker checker;
};

TEST_F(InvariantTest, APlayableSceneHoldsEveryCheck) {
  EXPECT_EQ(checker.Check(game->engine()), std::nullopt);
}

TEST_F(InvariantTest, TheBallStaysAboveTheFloorAndInsideTheStadium) {
  const struct {
    Vec3 at;
    bool holds;
  } cases[] = {
      {{10, 0.16f, -20}, true}, {{0, -0.1f, 0}, true}, {{0, -0.5f, 0}, false},
      {{62, 0.5f, 0}, true},    {{0, 9, 50}, true},    {{90, 0.2f, 0}, false},
      {{0, 0.2f, -70}, false},  {{-80, 3, 10}, false},
  };
  for (const auto& c : cases) {
    ball().transform().setPosition(c.at);
    EXPECT_EQ(!checker.Check(game->engine()), c.holds)
        << "ball at " << c.at.x << ", " << c.at.y << ", " << c.at.z;
  }
}

TEST_F(InvariantTest, NoObjectMayStandAtANonNumber) {
  GameObject* keeper = game->engine().Find("PlayerGoalkeeper");
  keeper->transform().setPosition({std::numeric_limits<float>::quiet_NaN(), 0, 0});
  const auto broke = checker.Check(game->engine());
  ASSERT_TRUE(broke);
  EXPECT_NE(broke->find("PlayerGoalkeeper"), std::string::npos);
  keeper->transform().setPosition({std::numeric_limits<float>::infinity(), 0, 0});
  EXPECT_TRUE(checker.Check(game->engine()));
}

TEST_F(InvariantTest, PlayMayNotStandStillForAMinuteOutsideTheDialogs) {
  record().IsGameReady = false;
  EXPECT_FALSE(CheckAfter(0));
  EXPECT_FALSE(CheckAfter(59));
  EXPECT_TRUE(CheckAfter(2));
  // Play that runs again starts the count afresh.
  record().IsGameReady = true;
  EXPECT_FALSE(CheckAfter(1));
  record().IsGameReady = false;
  EXPECT_FALSE(CheckAfter(1));
  EXPECT_FALSE(CheckAfter(50));
  // With a dialog up, play is meant to stand.
  game->engine().FindIncludingInactive("HalfTimeDialog")->SetActive(true);
  EXPECT_FALSE(CheckAfter(100));
}

// A marked striker that held the ball in the goal mouth for ever froze a match in full play.
TEST_F(InvariantTest, TheBallMayNotStayPutForTwentySecondsOfPlay) {
  ball().transform().setPosition({-54, 0.16f, 0});
  EXPECT_FALSE(CheckAfter(0));
  EXPECT_FALSE(CheckAfter(19));
  // Moving a little on the spot is still standing still.
  ball().transform().setPosition({-54.5f, 0.16f, 1});
  const auto stuck = CheckAfter(2);
  ASSERT_TRUE(stuck);
  EXPECT_NE(stuck->find("-54"), std::string::npos);

  // A ball that gets away, or a stoppage, starts the count afresh.
  checker = InvariantChecker();
  EXPECT_FALSE(CheckAfter(0));
  ball().transform().setPosition({-40, 0.16f, 0});
  EXPECT_FALSE(CheckAfter(19));
  EXPECT_FALSE(CheckAfter(19));
  record().IsGameReady = false;
  EXPECT_FALSE(CheckAfter(1));
  record().IsGameReady = true;
  EXPECT_FALSE(CheckAfter(19));
}

TEST_F(InvariantTest, EverySetPieceFlagComesDownWithinFifteenSeconds) {
  bool* flags[] = {&record().PlayerGotCornerKick, &record().OpponentGotCornerKick,
                   &record().OpponentMadeFoul, &record().PlayerMadeFoul};
  for (bool* flag : flags) {
    InvariantChecker fresh;
    *flag = true;
    game->engine().time().time += 1;
    EXPECT_FALSE(fresh.Check(game->engine()));
    game->engine().time().time += 14.5;
    EXPECT_FALSE(fresh.Check(game->engine()));
    game->engine().time().time += 1;
    EXPECT_TRUE(fresh.Check(game->engine()));
    *flag = false;
  }
}

TEST(MemoryWatchTest, GrowthAfterTheWarmUpMatchesIsALeak) {
  constexpr uint64_t MB = 1 << 20;
  MemoryWatch watch;
  // The warm-up matches set the baseline at their highest.
  for (uint64_t mb : {30, 42, 38, 40, 41}) EXPECT_FALSE(watch.AfterMatch(mb * MB));
  EXPECT_EQ(watch.baseline(), 42 * MB);
  EXPECT_FALSE(watch.AfterMatch(60 * MB));
  EXPECT_FALSE(watch.AfterMatch(42 * MB + MemoryWatch::kMargin));
  const auto grew = watch.AfterMatch(42 * MB + MemoryWatch::kMargin + MB);
  ASSERT_TRUE(grew);
  EXPECT_NE(grew->find("42 MB"), std::string::npos);
}

TEST(MemoryWatchTest, TheProcessKnowsItsOwnMemory) {
  EXPECT_GT(ResidentBytes(), 1u << 20);
  EXPECT_GE(PeakResidentBytes(), ResidentBytes());
}

}  // namespace
}  // namespace sevens::sim
