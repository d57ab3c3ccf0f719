#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "game/ai/goal_kick.h"
#include "game/ai/goalkeeper.h"
#include "game/control/player.h"
#include "game/control/player_position.h"
#include "game/frontend/menus.h"
#include "game/setpieces/p_corner_kick_handler.h"
#include "game/setpieces/player_foul_handler.h"
#include "tests/game/match_scene_fixture.h"

namespace sevens {
namespace {

bool AnySetPiecePending() {
  const GameManager& r = *GameManager::SharedObject();
  return r.PlayerGotCornerKick || r.OpponentGotCornerKick || r.OpponentMadeFoul || r.PlayerMadeFoul;
}

template <class GoalKick>
bool GoalKickUnderWay(Engine& engine) {
  for (GoalKick* kick : engine.FindObjectsOfType<GoalKick>()) {
    if (kick->enabled()) return true;
  }
  return false;
}

class CarryOverTest : public MatchSceneFixture {
 protected:
  bool SceneIs(std::string_view name) {
    return PlayUntil([&] { return engine->activeScene().name == name; }, 1);
  }
};

// A set piece still waiting when the half ends is dropped with the half: the next half, or the
// next match, starts from its kick-off in open play. The user's side waits at the whistle, so a
// user's corner or throw-in is still pending when the scene goes; the computer's side plays on.
TEST_F(CarryOverTest, ASetPieceWaitingAtTheWhistleIsDroppedWithTheHalf) {
  enum class Next { SecondHalf, NewMatch };
  const struct {
    const char* what;
    Vec3 from, velocity;
    const char* lastOwnerTag;
    bool (*raised)(Engine&);
  } setPieces[] = {
      {"the user's corner",
       {52, 0.16f, -15},
       {12, 0, 0},
       "AIDefender",
       [](Engine&) { return GameManager::SharedObject()->PlayerGotCornerKick; }},
      {"the computer's corner",
       {-52, 0.16f, 20},
       {-12, 0, 0},
       "Player",
       [](Engine&) { return GameManager::SharedObject()->OpponentGotCornerKick; }},
      {"the user's throw-in",
       {-20, 0.16f, -34},
       {0, 0, -12},
       "AIMidfiielder",
       [](Engine&) { return GameManager::SharedObject()->OpponentMadeFoul; }},
      {"the computer's throw-in",
       {-20, 0.16f, -34},
       {0, 0, -12},
       "Player",
       [](Engine&) { return GameManager::SharedObject()->PlayerMadeFoul; }},
      {"the computer's keeper's goal kick",
       {52, 0.16f, 15},
       {12, 0, 0},
       "Player",
       GoalKickUnderWay<OpponentGolieKick>},
      {"the user's keeper's goal kick",
       {-52, 0.16f, 15},
       {-12, 0, 0},
       "AIStriker",
       GoalKickUnderWay<PlayerGolieKick>},
  };
  for (const auto& s : setPieces) {
    for (Next next : {Next::SecondHalf, Next::NewMatch}) {
      SCOPED_TRACE(std::string(s.what) +
                   (next == Next::SecondHalf ? " at half time" : " at full time"));
      TearDown();
      SetUp();
      GameManager* record = GameManager::SharedObject();
      record->isQuickMatch = true;
      record->OneGoalMatch = false;
      // The half that ends: the first, kicked off by the user, or the second, by the computer.
      record->IsFirstHalf = next == Next::SecondHalf;
      PlayerPosition::PlayerTurn = record->IsFirstHalf;
      ASSERT_TRUE(Open("MatchScene"));
      if (record->IsFirstHalf) {
        ASSERT_TRUE(UserKicksOff());
      } else {
        ASSERT_TRUE(PlayUntil([&] { return record->IsGameReady; }, 10));
      }
      Seconds(2.5);
      Roll(s.from, s.velocity, s.lastOwnerTag);
      ASSERT_TRUE(PlayUntil([&] { return s.raised(*engine); }, 2));
      EndTheHalf();
      Seconds(1);

      if (next == Next::SecondHalf) {
        GameUIHandler::Instance->PlaySecondHalfBtnClick();
        ASSERT_TRUE(Open("MatchScene"));
      } else {
        GameUIHandler::Instance->FinishMenuBtnClick();
        ASSERT_TRUE(SceneIs("MainMenu"));
        ASSERT_TRUE(Open("GameSelectionScene"));
        GameSelectionHandler::Instance->SingleMatchBtnClick();
        ASSERT_TRUE(SceneIs("1stTeamSelection"));
        ASSERT_TRUE(Open("MatchScene"));
      }
      EXPECT_FALSE(AnySetPiecePending());
      if (next == Next::SecondHalf) {
        // The computer kicks off the second half once its striker is on its spot.
        EXPECT_TRUE(PlayUntil([&] { return record->IsGameReady; }, 10));
      } else {
        EXPECT_TRUE(UserKicksOff());
      }
      Frames(2);
      EXPECT_FALSE(AnySetPiecePending());
      for (Player* p : engine->FindObjectsOfType<Player>()) {
        EXPECT_TRUE(p->enabled());
        EXPECT_FALSE(p->gameObject().GetComponent<PCornerKickHandler>()->enabled());
        EXPECT_FALSE(p->gameObject().GetComponent<PlayerFoulHandler>()->enabled());
      }
      EXPECT_TRUE(engine->Find("Main Camera"));
      EXPECT_FALSE(engine->Find("CornerCamera"));
    }
  }
}

}  // namespace
}  // namespace sevens
