#include "game/control/player.h"

#include <cmath>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/number_text.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/ui_components.h"
#include "game/control/joystick.h"
#include "game/match/audio_manager.h"
#include "game/match/ball_script.h"
#include "game/match/game_manager.h"
#include "game/match/game_ui_handler.h"
#include "game/match/init_game.h"
#include "game/match/kick_wind_up.h"
#include "game/match/pause_controller.h"

namespace sevens {

// Shared reach for picking up the ball, in world units; PassBtnClick widens it to 2.5 for every
// player, not just for the receiver.
float Player::ballGetableDistance = 0.5f;
bool Player::waitForPass = false;
bool Player::noControls = false;

namespace {

constexpr std::string_view kStand = "reposo";
constexpr std::string_view kRun = "corriendo";
constexpr std::string_view kShot = "tiro";
constexpr std::string_view kPass = "pase";
constexpr std::string_view kTackled = "entrada";

constexpr float kWalkFactor = 0.65f;
constexpr int kRunSpeed = 5;
constexpr int kSprintSpeed = 8;
constexpr float kPassStrength = 95;
constexpr float kShotStrength = 2500;
constexpr float kShotLift = 15;

// The stick read-outs: the shortest text that reads back as the same float, and 0 for -0, the
// way the panel has always shown them.
std::string FloatText(float v) {
  if (v == 0) v = 0;
  return ShortestText(v);
}

void Show(const Handle<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// Registers the step under the name that PassBtnClick hands to Invoke; the two strings must stay
// the same or the wait for a pass is not ended by it.
Player::Player() {
  DefineStep("waitForPassMethod", [this] { waitForPassMethod(); });
}

void Player::Start() {
  waitForPass = false;
  lastTackleTime = engine().time().time;
  // Starting with the target on the player's own spot makes it count as reached, so MoveForward
  // may choose a new one at once.
  initialPosition = targetPosition = transform().position();
  highlight = engine().Find("Highlight");
  theBall = engine().FindWithTag("TheSoccerBall");
  theBallScript = theBall ? theBall->GetComponent<BallScript>() : nullptr;
  players.clear();
  // The list holds everything tagged "Player", which can include this object, so PassTheBall has
  // to skip itself.
  for (GameObject* o : engine().FindGameObjectsWithTag("Player")) players.emplace_back(o);
  animation_ = gameObject().GetComponent<Animation>();
  if (GameObject* stick = engine().Find("Single Joystick")) {
    joystick_ = stick->GetComponent<Joystick>();
  }
}

bool Player::IsPlaying(std::string_view clip) const {
  return animation_ && animation_->IsPlaying(clip);
}

void Player::Play(std::string_view clip) {
  if (animation_) animation_->Play(clip);
}

void Player::PlayUnlessPlaying(std::string_view clip) {
  if (!IsPlaying(clip)) Play(clip);
}

bool Player::HasTheBall() const {
  return theBallScript && theBallScript->ownerPlayer == &gameObject();
}

Transform* Player::ControllablePlayer() const {
  const BallScript* script = theBallScript.get();
  const auto key = std::tuple(theBall.key(), theBallScript.key(),
                              script ? script->ownerPlayer.key() : 0, players.size());
  return controllable_.Get(engine(), key, [this] { return NearestToTheBall(); });
}

Transform* Player::NearestToTheBall() const {
  Transform* candidate = &transform();
  if (HasTheBall() || !theBall) return candidate;
  const Vec3 ball = theBall->transform().position();
  float best = Distance(candidate->position(), ball);
  for (const Handle<GameObject>& entry : players) {
    GameObject* p = entry.get();
    if (!p) continue;
    const float d = Distance(p->transform().position(), ball);
    if (d < best) {
      candidate = &p->transform();
      best = d;
    }
  }
  return candidate;
}

void Player::TurnTowards(Vec3 point) {
  Quat look = Quat::LookRotation((point - transform().position()).Normalized());
  // Only the turn about the vertical: a player never leans towards a ball in the air.
  look.x = 0;
  // Dropping x and z leaves a quaternion shorter than one, hence the second normalization before
  // the blend.
  look.z = 0;
  look = look.Normalized();
  transform().setRotation(Slerp(transform().rotation(), look, engine().time().deltaTime * 100));
}

// Only the direction counts, so speed does not depend on how far the target is. The step is taken
// in world space and needs no finished turn.
void Player::MoveAlong(Vec3 direction) {
  transform().Translate(
      direction.Normalized() * (moveSpeed * engine().time().deltaTime * kWalkFactor), Space::World);
}

void Player::HandOver(std::string_view setPiece) {
  // With no set-piece component to hand over to, this player waits out the flag instead of
  // switching itself off for good.
  Component* handler = gameObject().GetComponentByName(setPiece);
  if (!handler) return;
  // Once disabled, this component gets no further Update, and nothing in Player switches it back
  // on: whoever ends the set piece has to.
  setEnabled(false);
  handler->setEnabled(true);
}

void Player::Update() {
  GameManager* record = GameManager::SharedObject();
  GameUIHandler* ui = GameUIHandler::Instance;
  const double now = engine().time().time;
  const float dt = engine().time().deltaTime;

  // Limited to live play, so these lines do not fight PlayerPosition, which shows the pass button
  // before a kick-off. A player that neither owns the ball nor is controlled leaves the buttons
  // alone.
  if (ui && !PauseController::isPaused && !InitGame::halfComplete && !InitGame::matchcomplete &&
      record->IsGameReady) {
    if (HasTheBall()) {
      Show(ui->SprintBtnObj, true);
      Show(ui->PassBtnObj, true);
      Show(ui->ShootBtnObj, true);
      Show(ui->TackleBtnObj, false);
    } else if (IsControlled()) {
      Show(ui->PassBtnObj, false);
      Show(ui->ShootBtnObj, false);
      Show(ui->SprintBtnObj, true);
      if (now - lastTackleTime > kTackleCooldown) Show(ui->TackleBtnObj, true);
    }
  }

  // Tested before the fouls and corners, so a frozen player does not hand over to a set piece
  // either.
  if (noControls) {
    PlayUnlessPlaying(kStand);
    return;
  }
  if (record->OpponentMadeFoul || record->PlayerMadeFoul) {
    HandOver("PlayerFoulHandler");
    return;
  }
  if (record->PlayerGotCornerKick || record->OpponentGotCornerKick) {
    HandOver("PCornerKickHandler");
    return;
  }

  // Comes before the control decision because taking the ball here can make this player the
  // controlled one within the same frame.
  if (theBall && theBallScript && record->IsGameReady &&
      Distance(theBall->transform().position(), transform().position()) < ballGetableDistance) {
    theBallScript->SetOwnerIfPossible(&gameObject());
  }

  isMoving = false;
  if (IsControlled()) {
    const Vec3 p = transform().position();
    if (highlight) highlight->transform().setPosition({p.x, 0.01f, p.z});

    // The camera looks from the other end in the second half, so the stick is mirrored there.
    const float side = !record->IsGameReady ? 0.0f : (record->IsFirstHalf ? 1.0f : -1.0f);
    const Vec2 stick = joystick_ ? joystick_->position : Vec2{};
    const float jx = side * stick.x;
    const float jy = side * stick.y;
    if (ui) {
      if (ui->JoystickX) ui->JoystickX->text = "XVal=" + FloatText(jx);
      if (ui->JoystickY) ui->JoystickY->text = "YVal=" + FloatText(jy);
    }
    // While a pass is on its way the stick is ignored unless this player has the ball. `isMoving`
    // then stays false and the automatic run to the ball below takes over.
    if ((std::fabs(jx) > 0.1f || std::fabs(jy) > 0.1f) && (!waitForPass || HasTheBall())) {
      // Along last frame's facing: the turn to the stick comes after the step.
      if (!IsPlaying(kShot)) {
        transform().Translate(Vec3::Forward() * (dt * moveSpeed * kWalkFactor), Space::Self);
      }
      isMoving = true;
      if (!IsPlaying(kRun) && !IsPlaying(kShot)) Play(kRun);
      // Stick right gives a yaw of 0 + 90 = 90, stick up gives -90 + 90 = 0 and stick left gives
      // -180 + 90 = -90.
      const float yaw = std::atan2(-jy, jx) * 180 / 3.1415927f + 90;
      transform().setRotation(Quat::Euler(0, yaw, 0));
    }
    // Asked again because the step just taken can have left a team-mate nearer the ball; the
    // buttons must then be left to him.
    if (IsControlled() && ui) TakeButtons();
    Sprint();
  }

  if (!isMoving && IsControlled() && !HasTheBall() && !IsPlaying(kTackled)) MoveTowardsTheBall();
  if (!IsControlled() && !HasTheBall() && !IsPlaying(kTackled)) MoveForward();
  if (!isMoving && !IsPlaying(kStand) && !IsPlaying(kShot) && !IsPlaying(kPass) &&
      !IsPlaying(kTackled)) {
    Play(kStand);
  }
  if (!IsPlaying(kRun) && isMoving && !IsPlaying(kShot) && !IsPlaying(kTackled)) Play(kRun);

  // Pins the feet to the ground whatever the steps and turns above did to the height.
  const Vec3 p = transform().position();
  transform().setPosition({p.x, 0, p.z});
}

// After a press the shot and pass routines run on their own: no further shot routines are
// started while `progress` is up. Those would restart the kick sound on every frame of the
// wind-up, replace the pass animation with the shot's, mark every pass as a shot in flight for
// the keepers and add no impulse of their own.
void Player::TakeButtons() {
  GameUIHandler& ui = *GameUIHandler::Instance;
  sprintButtonPressed = ui.SprintBtnPressed;
  // Clearing the flag makes one press one action, taken by the first controlled player to get
  // here. Sprint is different: it is copied as a held state and not cleared.
  if (ui.PassBtnPressed) {
    PassBtnClick();
    ui.PassBtnPressed = false;
  }
  if (ui.ShootBtnPressed) {
    ShootBtnClick();
    ui.ShootBtnPressed = false;
  }
  if (ui.TackleBtnPressed) {
    TackleBtnClick();
    ui.TackleBtnPressed = false;
  }
}

void Player::Sprint() {
  AnimationState* run = animation_ ? animation_->state(kRun) : nullptr;
  // Stamina is counted in seconds, so the initial 10 allow about ten seconds of sprint. The
  // animation is sped up along with the legs' pace and set back on the first frame without sprint.
  if (sprintButtonPressed && sprintStamina > 0) {
    sprintStamina -= engine().time().deltaTime;
    moveSpeed = kSprintSpeed;
    if (run) run->setSpeed(1.5f);
  } else {
    if (run) run->setSpeed(1);
    moveSpeed = kRunSpeed;
  }
}

void Player::MoveTowardsTheBall() {
  if (IsPlaying(kShot) || IsPlaying(kPass) || IsPlaying(kTackled)) return;
  isMoving = false;
  const Vec3 p = transform().position();
  Vec3 goal = initialPosition;
  if (GameManager::SharedObject()->IsGameReady && theBall) {
    const Vec3 b = theBall->transform().position();
    // Taking the player's own height keeps a ball in the air from adding to the distance or
    // lifting the run.
    goal = {b.x, p.y, b.z};
  }
  TurnTowards(goal);
  if (Distance(goal, p) > 0.5f) {
    isMoving = true;
    MoveAlong(goal - p);
  }
  if (isMoving) PlayUnlessPlaying(kRun);
}

Vec3 Player::NewTarget(float x) const {
  const bool left = playerType == PlayerType::AttackerLeft ||
                    playerType == PlayerType::DefenderLeft ||
                    playerType == PlayerType::MidFielderLeft;
  // Left roles stay at z 5 to 36 and right roles at -36 to -5, which leaves a strip of 5 on each
  // side of the middle without targets.
  const float z = left ? engine().random().Float(5, 36) : engine().random().Float(-36, -5);
  return {x, transform().position().y, z};
}

void Player::MoveForward() {
  isMoving = false;
  const Vec3 p = transform().position();
  const Vec3 ball = theBall ? theBall->transform().position() : Vec3{};
  // A new target is drawn only once the old one is reached; otherwise the random z would change
  // from frame to frame and the player would waver.
  const bool atTarget = Distance(p, targetPosition) < 1;
  switch (playerType) {
    case PlayerType::AttackerLeft:
    case PlayerType::AttackerRight:
      // Attackers aim 10 ahead of the ball in x: with the ball at 20, one who has reached his
      // target at 10 is sent to 30. Midfielders aim 10 behind it and defenders 20.
      if ((ball.x > p.x || Distance(ball, targetPosition) > 15) && atTarget) {
        targetPosition = NewTarget(ball.x + 10);
      }
      break;
    case PlayerType::MidFielderLeft:
    case PlayerType::MidFielderRight:
      if ((ball.x < p.x || Distance(ball, targetPosition) > 15) && atTarget) {
        targetPosition = NewTarget(ball.x - 10);
      }
      break;
    case PlayerType::DefenderLeft:
    case PlayerType::DefenderRight:
      // Holds defenders near home. With a home at x = -30 and the ball at 40 the target becomes
      // 20, at least 50 away, so the next frame fails the limit of 40, exceeds 42 and sends him
      // home.
      if ((ball.x < p.x || Distance(ball, targetPosition) > 25) && atTarget &&
          Distance(targetPosition, initialPosition) < 40) {
        targetPosition = NewTarget(ball.x - 20);
      } else if (Distance(targetPosition, initialPosition) > 42) {
        targetPosition = initialPosition;
      }
      break;
  }
  // Overrides any role target while play is stopped, so the team returns to the spots that
  // PlayerPosition assigns.
  if (!GameManager::SharedObject()->IsGameReady) targetPosition = initialPosition;

  if (Distance(p, targetPosition) > 1) {
    isMoving = true;
    TurnTowards(targetPosition);
    MoveAlong(targetPosition - p);
  } else {
    TurnTowards(ball);
  }
  if (isMoving) {
    PlayUnlessPlaying(kRun);
  } else {
    PlayUnlessPlaying(kStand);
  }
}

void Player::PassBtnClick() {
  StartRoutine(PassTheBall());
  ballGetableDistance = 2.5f;
  waitForPass = true;
  Invoke("waitForPassMethod", kWaitForPass);
}

void Player::waitForPassMethod() { waitForPass = false; }

void Player::ShootBtnClick() {
  progress = 1;
  StartRoutine(KickTheBall());
}

void Player::TackleBtnClick() {
  const double now = engine().time().time;
  GameObject* owner = theBallScript ? theBallScript->ownerPlayer.get() : nullptr;
  // Start also sets lastTackleTime, so the first tackle has to wait out the 3 seconds as well. A
  // press that fails any of these tests costs no cooldown.
  if (!(now - lastTackleTime > kTackleCooldown) || !owner ||
      !(Distance(owner->transform().position(), transform().position()) < 1) ||
      !GameManager::SharedObject()->IsGameReady) {
    return;
  }
  if (auto* anim = owner->GetComponent<Animation>()) anim->Play(kTackled);
  // The ball decides: it refuses within 2 s of its last release or forced take.
  theBallScript->SetOwner(&gameObject());
  lastTackleTime = now;
}

Routine Player::KickTheBall() {
  PlayUnlessPlaying(kShot);
  progress = std::max(progress, 0.3f);
  AudioManager::PlayKickSound();
  co_await Wait(kKickWindUp);
  // Play stopped during the wind-up (a goal put the ball back on its spot), or never started (a
  // press for the kick-off that the taker could not answer is also a pass): kicked now, the ball
  // would leave a spot where nobody may fetch it, and the kick-off could never be taken.
  if (!GameManager::SharedObject()->IsGameReady) {
    progress = 0;
    co_return;
  }
  // Kicked from wherever the ball lies now, whoever has it.
  if (BallScript* ball = theBallScript.get()) {
    // The ball is released before the push, then turned to the player's heading, because the
    // impulse follows the ball's own forward axis.
    ball->SetFree();
    ball->isKicked = true;
    const Vec3 e = transform().eulerAngles();
    ball->transform().setEulerAngles({e.x - kShotLift * progress, e.y, e.z});
    if (auto* body = ball->gameObject().GetComponent<Rigidbody>()) {
      body->AddForce(ball->transform().forward() * (kShotStrength * progress), ForceMode::Impulse);
    }
  }
  progress = 0;
}

Routine Player::PassTheBall() {
  Handle<GameObject> idealPlayer;
  float distance = 0;
  float bestX = -100;
  const Vec3 self = transform().position();
  for (const Handle<GameObject>& p : players) {
    if (!p || p == &gameObject()) continue;
    const Vec3 at = p->transform().position();
    const float d = Distance(at, self);
    // Prefers the team-mate with the highest x among those more than 2 and less than 60 away. One
    // at x = 30 but 70 away loses to one at x = 10 and 15 away.
    if (at.x > bestX && d < 60 && d > 2) {
      idealPlayer = p;
      bestX = at.x;
      distance = d;
    }
  }
  if (!idealPlayer) {
    progress = 0;
    co_return;
  }
  PlayUnlessPlaying(kPass);
  progress = 1;

  // Run twice: first so that the player faces the receiver during the wind-up, then again because
  // both may have moved by the kick. Capturing idealPlayer by reference is sound since it lives in
  // the routine's frame across the wait.
  auto aim = [this, &idealPlayer] {
    if (idealPlayer) {
      transform().setRotation(
          Quat::LookRotation(idealPlayer->transform().position() - transform().position()));
    }
    if (theBall) {
      const Vec3 e = transform().eulerAngles();
      theBall->transform().setEulerAngles({e.x * progress, e.y, e.z});
    }
  };
  aim();
  co_await Wait(kKickWindUp);
  // As for the shot: no kick once play has stopped.
  if (!GameManager::SharedObject()->IsGameReady) {
    progress = 0;
    co_return;
  }
  AudioManager::PlayKickSound();
  aim();
  if (BallScript* ball = theBallScript.get()) {
    // Unlike the shot, a pass leaves isKicked untouched, as that flag marks a shot in flight.
    ball->SetFree();
    // As hard as the receiver was far when chosen, not where it has run to since.
    if (auto* body = ball->gameObject().GetComponent<Rigidbody>()) {
      body->AddForce(ball->transform().forward() * (distance * kPassStrength * progress),
                     ForceMode::Impulse);
    }
  }
  progress = 0;
}

}  // namespace sevens
