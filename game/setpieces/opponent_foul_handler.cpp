#include "game/setpieces/opponent_foul_handler.h"

#include "engine/core/engine.h"
#include "game/ai/ai_midfielder_script.h"
#include "game/match/game_manager.h"

namespace sevens {
namespace {

// Where player2 ... player4 stand: x from the throw-in point, z in from the touchline.
constexpr SetPieceSpot kUserThrows[3] = {{-3, 4}, {5, 4}, {-5, 4}};
constexpr SetPieceSpot kComputerThrows[3] = {{0, 6}, {6, 4}, {-6, 4}};

}  // namespace

void OpponentFoulHandler::Start() {
  FoulHandler::Start();
  playerScript = gameObject().GetComponent<AI_MidfielderScript>();
}

Component* OpponentFoulHandler::OpenPlay() const { return playerScript.get(); }

void OpponentFoulHandler::Update() {
  const GameManager& record = *GameManager::SharedObject();
  if (ThrowInOver(record)) return;
  const int place = PlaceInList();
  if (place == 1 && record.PlayerMadeFoul) {
    TakeBallInHand();
    HoldThrowClip();
    if (Distance(transform().position(), record.foulPosition) > kThrowerLeash) {
      transform().setPosition(record.foulPosition);
    }
    StartThrowRoutine();
    return;
  }
  Watch(place == 1 ? 0 : place, record.foulPosition,
        record.OpponentMadeFoul ? kUserThrows : kComputerThrows, /*fromTouchline=*/true);
}

Routine OpponentFoulHandler::ThrowRoutine() {
  if (throwing) co_return;
  // The thrower faces the receiver as it stands when the throw starts, and does not turn again.
  if (GameObject* receiver = Receiver(engine().random().Int(0, 2))) {
    transform().LookAt(receiver->transform().position());
  }
  throwing = true;
  co_await Wait(kThrowDelay);
  ReleaseThrow();
}

}  // namespace sevens
