#include "game/setpieces/p_corner_kick_handler.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/gui.h"
#include "game/control/player.h"
#include "game/match/game_manager.h"
#include "game/match/pause_controller.h"
#include "game/setpieces/set_piece_button.h"

namespace sevens {
namespace {

// Where player2 ... player4 wait at either side's corner, at either end.
constexpr SetPieceSpot kHelperSpots[3] = {{8, -2}, {10, 2}, {5, 0}};

}  // namespace

void PCornerKickHandler::Start() {
  CornerKickHandler::Start();
  if (const Input* input = engine().Module<Input>()) {
    passButtonRect = SetPieceButtonRect(static_cast<float>(input->screenWidth()),
                                        static_cast<float>(input->screenHeight()));
  }
  playerScript = gameObject().GetComponent<Player>();
}

Component* PCornerKickHandler::OpenPlay() const { return playerScript.get(); }

void PCornerKickHandler::Update() {
  if (Player::noControls) {
    PlayUnlessPlaying("reposo");
    return;
  }
  const GameManager& record = *GameManager::SharedObject();
  if (!record.PlayerGotCornerKick && !record.OpponentGotCornerKick) {
    EndCorner(/*freeBall=*/true);
    return;
  }
  const int place = PlaceInList();
  if (place == 1 && record.PlayerGotCornerKick) {
    TakeTheCorner();
    return;
  }
  Watch(place == 1 ? 0 : place, record.foulPosition, kHelperSpots, /*fromTouchline=*/false);
}

void PCornerKickHandler::TakeTheCorner() {
  TakePlace(*GameManager::SharedObject());
  if (!IsPlaying("reposo") && !throwing) Play("reposo");
  transform().LookAt(BallPosition());
  // Only the stick's sign counts: the taker walks round the ball (it keeps looking at it) at one
  // unit a second, which turns the direction of the kick.
  const float x = Stick().x;
  const float dt = engine().time().deltaTime;
  if (x < 0) transform().Translate(Vec3::Right() * -dt);
  if (x > 0) transform().Translate(Vec3::Right() * dt);
  // Once the kick is under way the button is spent, and while paused it is not shown.
  if (throwing || PauseController::isPaused) return;
  const Input* input = engine().Module<Input>();
  if (input && ReleaseSetPieceButton(*input, passButtonRect, passButtonPressed)) {
    Play("saque_esquina");
    throwing = true;
    StartKickRoutine();
  }
}

Routine PCornerKickHandler::KickRoutine() {
  co_await Wait(kKickDelay);
  KickTheCorner();
}

void PCornerKickHandler::OnGUI() {
  if (PauseController::isPaused || PlaceInList() != 1 ||
      !GameManager::SharedObject()->PlayerGotCornerKick) {
    return;
  }
  Gui::Of(engine()).DrawTexture(passButtonRect, passButtonPressed ? passButtonSel : passButton);
}

}  // namespace sevens
