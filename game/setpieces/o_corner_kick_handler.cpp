#include "game/setpieces/o_corner_kick_handler.h"

#include "engine/core/engine.h"
#include "game/ai/ai_midfielder_script.h"
#include "game/match/game_manager.h"

namespace sevens {
namespace {

// Where player2 ... player4 wait at either side's corner, at either end.
constexpr SetPieceSpot kHelperSpots[3] = {{11, -2}, {13, 2}, {8, 0}};

}  // namespace

void OCornerKickHandler::Start() {
  CornerKickHandler::Start();
  playerScript = gameObject().GetComponent<AI_MidfielderScript>();
}

Component* OCornerKickHandler::OpenPlay() const { return playerScript.get(); }

void OCornerKickHandler::Update() {
  const GameManager& record = *GameManager::SharedObject();
  if (!record.OpponentGotCornerKick && !record.PlayerGotCornerKick && !OpenPlayEnabled()) {
    // The ball stays as the kick left it: this side does not free it.
    EndCorner(/*freeBall=*/false);
    return;
  }
  const int place = PlaceInList();
  if (place == 1) {
    if (record.OpponentGotCornerKick) {
      TakePlace(record);
      if (!IsPlaying("reposo") && !throwing) Play("reposo");
      transform().LookAt(BallPosition());
      if (!throwing) {
        Play("saque_esquina");
        throwing = true;
        StartKickRoutine();
      }
    } else if (record.PlayerGotCornerKick) {
      FaceAndStand(record.foulPosition);
    }
    return;
  }
  Watch(place, record.foulPosition, kHelperSpots, /*fromTouchline=*/false);
}

Routine OCornerKickHandler::KickRoutine() {
  const Handle<GameObject> t = Receiver(engine().random().Int(0, 2));
  if (t) transform().LookAt(t->transform().position());
  // Meanwhile the frame's look at the ball turns the taker back.
  co_await Wait(kKickDelay);
  if (t) transform().LookAt(t->transform().position());
  KickTheCorner();
}

}  // namespace sevens
