#include "game/setpieces/player_foul_handler.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/ui/gui.h"
#include "game/control/player.h"
#include "game/match/game_manager.h"
#include "game/match/pause_controller.h"
#include "game/setpieces/set_piece_button.h"

namespace sevens {
namespace {

// Where player2 ... player4 stand: x from the throw-in point, z in from the touchline.
constexpr SetPieceSpot kUserThrows[3] = {{0, 10}, {8, 8}, {-8, 8}};
constexpr SetPieceSpot kComputerThrows[3] = {{-3, 8}, {5, 8}, {-5, 8}};

// The stick has to be pushed this far before the thrower turns.
constexpr float kAimDeadZone = 0.2f;

// The aim sector on the z >= 0 touchline, where the thrower faces about 180° (towards -z): it
// turns left down to 120° (60° towards the computer's goal) and right up to 230° (50° towards
// the user's own goal).
constexpr float kNorthLeftLimit = 120;
constexpr float kNorthRightLimit = 230;

// The z < 0 touchline gets the mirror image of that sector across the halfway line along x, so
// from either touchline a throw can go the same 60° up the pitch and 50° back. Mirroring swaps
// the turns: in yaw from -180° to 180°, where the thrower faces about 0° (towards +z), a right
// turn goes up to 180° - 120° = 60° and a left turn down to 180° - 230° = -50°.
constexpr float kSouthRightLimit = 180 - kNorthLeftLimit;
constexpr float kSouthLeftLimit = 180 - kNorthRightLimit;

}  // namespace

bool PlayerFoulHandler::MayTurnLeft(float touchlineZ, float yaw) {
  if (touchlineZ >= 0) return NormalizeAngle(yaw) > kNorthLeftLimit;
  return DeltaAngle(0, yaw) > kSouthLeftLimit;
}

bool PlayerFoulHandler::MayTurnRight(float touchlineZ, float yaw) {
  if (touchlineZ >= 0) return NormalizeAngle(yaw) < kNorthRightLimit;
  return DeltaAngle(0, yaw) < kSouthRightLimit;
}

void PlayerFoulHandler::Start() {
  FoulHandler::Start();
  if (const Input* input = engine().Module<Input>()) {
    passButtonRect = SetPieceButtonRect(static_cast<float>(input->screenWidth()),
                                        static_cast<float>(input->screenHeight()));
  }
  playerScript = gameObject().GetComponent<Player>();
}

Component* PlayerFoulHandler::OpenPlay() const { return playerScript.get(); }

void PlayerFoulHandler::Update() {
  if (Player::noControls) {
    PlayUnlessPlaying("reposo");
    return;
  }
  const GameManager& record = *GameManager::SharedObject();
  if (ThrowInOver(record)) return;
  const int place = PlaceInList();
  if (place == 1 && record.OpponentMadeFoul) {
    TakeTheThrowIn(record);
    return;
  }
  Watch(place == 1 ? 0 : place, record.foulPosition,
        record.OpponentMadeFoul ? kUserThrows : kComputerThrows, /*fromTouchline=*/true);
}

void PlayerFoulHandler::TakeTheThrowIn(const GameManager& record) {
  Transform& self = transform();
  if (TakeBallInHand()) {
    self.setPosition(record.foulPosition);
    self.LookAt(Vec3::Zero());
    foulTime = 0;
  }
  HoldThrowClip();
  if (foulTime > kAutoThrowAfter) {
    self.setRotation(Quat::LookRotation(self.forward(), Vec3::Up()));
    StartThrowRoutine();
  }
  const float dt = engine().time().deltaTime;
  foulTime += dt;

  const float x = Stick().x;
  const float yaw = self.eulerAngles().y;
  const float line = record.foulPosition.z;
  if (x < -kAimDeadZone && MayTurnLeft(line, yaw)) {
    self.Rotate({0, -kAimSpeed * dt, 0}, Space::World);
  } else if (x > kAimDeadZone && MayTurnRight(line, yaw)) {
    self.Rotate({0, kAimSpeed * dt, 0}, Space::World);
  }

  // While paused the button is not shown, so it takes no presses.
  if (PauseController::isPaused) return;
  const Input* input = engine().Module<Input>();
  if (input && ReleaseSetPieceButton(*input, passButtonRect, passButtonPressed)) {
    StartThrowRoutine();
  }
}

Routine PlayerFoulHandler::ThrowRoutine() {
  if (throwing) co_return;
  throwing = true;
  // The throw-in clip plays on meanwhile.
  co_await Wait(kThrowDelay);
  ReleaseThrow();
}

void PlayerFoulHandler::OnGUI() {
  if (PauseController::isPaused || PlaceInList() != 1 ||
      !GameManager::SharedObject()->OpponentMadeFoul) {
    return;
  }
  Gui::Of(engine()).DrawTexture(passButtonRect, passButtonPressed ? passButtonSel : passButton);
}

}  // namespace sevens
