#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "game/match/game_manager.h"
#include "tests/game/match_scene_fixture.h"

namespace sevens {
namespace {

// The match scene of a one-goal quick match.
class OneGoalMatchTest : public MatchSceneFixture {
 protected:
  void KickOff() {
    GameManager* record = GameManager::SharedObject();
    record->isQuickMatch = true;
    record->OneGoalMatch = true;
    record->IsFirstHalf = true;
    ASSERT_TRUE(Open("MatchScene"));
    ASSERT_TRUE(UserKicksOff());
    Seconds(1);
  }

  static int Lines(ScopedLogCapture& log, std::string_view text) {
    int n = 0;
    for (const LogRecord& r : log.sink().Records()) n += r.text.find(text) != std::string::npos;
    return n;
  }
};

// A soft ball rolls over the line and on to the back of the net, where it stays in a one-goal
// match. The computer's keeper, who came out for it, takes it there as soon as it lets itself be
// taken, 2 s after it was last played, and his hand carries it back into the goal volume: about
// 1.5 s after the goal was counted, so that entry's own count fell just before the full-time
// dialog. The first goal decided the match; it ends 1-0, finished once.
TEST_F(OneGoalMatchTest, ASoftGoalCountsOnce) {
  const struct {
    float x, z, speed;
  } balls[] = {
      {53.5f, 0, 4},  {54, 0, 3.5f}, {54, 0, 4},       {54.5f, 0, 3},  {54.5f, 0, 4},
      {55, 0, 1.5f},  {55, 0, 2.5f}, {55, 0, 4},       {54.5f, -2, 3}, {54.5f, -2, 4},
      {55, -2, 2.5f}, {55, -2, 4},   {54.5f, 2, 3.5f}, {55, 2, 3},     {55, 3, 4},
  };
  for (const auto& b : balls) {
    SCOPED_TRACE(testing::Message() << "from x " << b.x << ", z " << b.z << " at " << b.speed);
    TearDown();
    SetUp();
    KickOff();
    ScopedLogCapture log;
    Roll({b.x, 0.16f, b.z}, {b.speed, 0, 0}, "Player");
    Seconds(8);
    const GameManager* record = GameManager::SharedObject();
    EXPECT_EQ(record->playerTeamGoals, 1);
    EXPECT_EQ(record->opponentTeamGoals, 0);
    EXPECT_TRUE(record->ShowMatchEndDialog);
    EXPECT_EQ(Lines(log, "OGT Controller Finish is OneGoalMatch=True"), 1);
    EXPECT_EQ(Lines(log, "QuckMatchFinish"), 1);
  }
}

}  // namespace
}  // namespace sevens
