/*
 * Runs a whole engine once per case to check which spot the computer's striker is given before a
 * kick-off, and whether standing near it makes the match ready. The kick-off side is set before
 * the first frame, which hands the striker its spot; the striker is then moved by hand and three
 * more frames decide about the restart.
 */
#include "game/control/opponent_position.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "game/ai/ai_striker.h"
#include "game/control/player_position.h"
#include "game/game.h"
#include "game/match/game_manager.h"

namespace sevens {
namespace {

// Stands in for the computer's striker: it only holds the spot it is told to walk back to.
TEST(OpponentPositionTest, TheStrikerRestartsPlayOnItsSpotWhenTheComputerKicksOff) {
  constexpr Vec3 kStart{10, 0, 0};
  constexpr Vec3 kSpot{1.5f, 0, 0};
  // The two computer kick-off rows bracket the allowed distance between 0.9 and 1.1. The other two
  // put the striker exactly on its spot, so distance cannot be what holds the restart back.
  const struct {
    const char* what;
    bool userKicksOff;
    bool oneGoalMatch;
    float fromSpot;
    bool restarts;
  } cases[] = {
      {"the computer kicks off, the striker 0.9 from its spot", false, false, 0.9f, true},
      {"the computer kicks off, the striker 1.1 from its spot", false, false, 1.1f, false},
      {"the user kicks off, the striker on that spot", true, false, 0, false},
      {"a one-goal match never restarts here", false, true, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetClassWideStateForTesting();
    Engine engine;
    InstallEngineModules(engine, RuntimeOptions{});
    InstallGame(engine);
    AI_Striker* striker;
    {
      Engine::BuildScope build(engine);
      GameObject* o = engine.CreateObject("ComputerTeamPlayer");
      o->setTag("AIStriker");
      o->transform().setPosition(kStart);
      // The striker's own play stays off: only where it is matters here.
      striker = o->AddComponent<AI_Striker>();
      striker->setEnabled(false);
      GameObject* marker = engine.CreateObject("StrikerKickOffSpot");
      marker->transform().setPosition(kSpot);
      auto* spots = o->AddComponent<OpponentPosition>();
      // The figure serves as its own first marker, so that spot is wherever it stands when the
      // position is read, here kStart.
      spots->InitialPositonTransform = o;
      spots->SecondaryPositonTransform = marker;
    }
    GameManager* record = GameManager::SharedObject();
    record->IsGameReady = false;
    record->OneGoalMatch = c.oneGoalMatch;
    PlayerPosition::PlayerTurn = c.userKicksOff;
    engine.Frame(1 / 60.0f);
    // The offset runs along z while both spots lie on the x axis, so fromSpot is the exact
    // distance: 0.9 gives (1.5, 0, 0.9).
    striker->transform().setPosition((c.userKicksOff ? kStart : kSpot) + Vec3{0, 0, c.fromSpot});

    ScopedLogCapture log;
    for (int i = 0; i < 3; ++i) engine.Frame(1 / 60.0f);
    EXPECT_EQ(striker->InitialPosition, c.userKicksOff ? kStart : kSpot);
    EXPECT_EQ(record->IsGameReady, c.restarts);
    EXPECT_EQ(log.Contains("call game ready true"), c.restarts);
  }
  ResetClassWideStateForTesting();
}

}  // namespace
}  // namespace sevens
