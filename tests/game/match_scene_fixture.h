// The game's own match scene, loaded as the front end loads it, for tests of what happens on the
// whole pitch: the ball rolled somewhere as a player would have played it, with every player,
// keeper and trigger of the scene taking part.
#pragma once

#include <string>
#include <string_view>

#include "engine/physics/rigidbody.h"
#include "game/match/ball_script.h"
#include "game/match/game_manager.h"
#include "game/match/game_ui_handler.h"
#include "game/match/init_game.h"
#include "tests/game/game_fixture.h"

namespace sevens {

class MatchSceneFixture : public GameFixture {
 protected:
  // Loads a scene the way a button does, and plays until it has started.
  bool Open(std::string_view scene) {
    InitGame* before = InitGame::Instance;
    engine->LoadScene(scene);
    return PlayUntil(
        [&] {
          return engine->activeScene().name == scene &&
                 (scene != "MatchScene" || (InitGame::Instance && InitGame::Instance != before));
        },
        1);
  }

  // The user's kick-off pass, once the taker stands by the ball.
  bool UserKicksOff() {
    GameUIHandler* ui = GameUIHandler::Instance;
    if (!ui || !PlayUntil([&] { return ui->PassBtnObj && ui->PassBtnObj->activeSelf(); }, 10)) {
      return false;
    }
    ui->PassBtnClick(true);
    Frames(1);
    ui->PassBtnClick(false);
    return GameManager::SharedObject()->IsGameReady;
  }

  // A loose ball at `from` with `velocity`, last played by a player of `lastOwnerTag` ("Player"
  // for the user's side).
  void Roll(Vec3 from, Vec3 velocity, std::string_view lastOwnerTag) {
    GameObject* ball = engine->FindWithTag("TheSoccerBall");
    auto* script = ball->GetComponent<BallScript>();
    script->lastOwnerTag = std::string(lastOwnerTag);
    script->SetFree();
    auto* body = ball->GetComponent<Rigidbody>();
    body->Teleport(from, Quat::Identity());
    body->setVelocity(velocity);
  }

  // Ends the half on the next frame, as the clock does once the half's time is up.
  void EndTheHalf() {
    GameManager::SharedObject()->GameTime = InitGame::Instance->MatchTime * 60 + 1;
    Frames(1);
  }
};

}  // namespace sevens
