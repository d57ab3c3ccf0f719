#include "game/ai/goalkeeper.h"

#include <string_view>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "game/ai/ai_motion.h"
#include "game/ai/goal_kick.h"
#include "game/match/ball_script.h"
#include "game/match/game_manager.h"

namespace sevens {
namespace {

constexpr float kHoldSeconds = 2;
constexpr float kSaveReach = 5;
constexpr float kCatchReach = 2.5f;
constexpr float kLongCatchReach = 4.5f;
constexpr float kDiveBand = 0.2f;
constexpr float kLowBall = 0.5f;
constexpr float kDiveSpeed = 2;
constexpr float kDeepArea = 43;
constexpr float kGuardArea = 34;
constexpr float kGuardBand = 1;
constexpr float kGuardSpeed = 2;
constexpr float kRunOutSpeed = 5;
constexpr float kReached = 1;
constexpr float kGoalMouthZ = 3.4f;
constexpr float kFrontSaveZ = 4;

constexpr std::string_view kFrontSave = "portero_parada_frontal_rasa";
constexpr std::string_view kPickUp = "portero_levanta_balon";
constexpr std::string_view kGuardRest = "portero_guardia_reposo";
constexpr std::string_view kDives[] = {
    "portero_despeje_lateral_izquierdo_raso", "portero_despeje_lateral_izquierdo_alto",
    "portero_despeje_lateral_derecho_raso", "portero_despeje_lateral_derecho_alto"};

const GoalkeeperSide kUserSide{
    .end = -1, .frozenBySetPieces = false, .runsOutOnlyFacingGoal = true, .catchesFromAfar = false};
const GoalkeeperSide kComputerSide{
    .end = 1, .frozenBySetPieces = true, .runsOutOnlyFacingGoal = false, .catchesFromAfar = true};

}  // namespace

PlayerGolie::PlayerGolie() : Goalkeeper(kUserSide) {}
OpponentGolie::OpponentGolie() : Goalkeeper(kComputerSide) {}

void Goalkeeper::Start() {
  timeSinceCaught = engine().time().time;
  InitialPosition = transform().position();
  InitialRotation = transform().rotation();
  animation_ = gameObject().GetComponent<Animation>();
  GameObject* ball = engine().FindWithTag("TheSoccerBall");
  FootBall = ball;
  ballScript = ball ? ball->GetComponent<BallScript>() : nullptr;
}

void Goalkeeper::Update() {
  const GameManager& record = *GameManager::SharedObject();
  if (side_.frozenBySetPieces &&
      (record.PlayerGotCornerKick || record.PlayerMadeFoul || record.OpponentMadeFoul)) {
    return;
  }
  BallScript* ball = ballScript.get();
  if (!ball || !FootBall) return;

  const bool inHand = LeftHand && ball->ownerPlayer == LeftHand.get();
  if (inHand && engine().time().time - timeSinceCaught > kHoldSeconds) {
    // Straight to the field, leaving the ball's release time alone.
    ball->isKicked = false;
    ball->ownerPlayer.reset();
    StartGoalKick(gameObject());
    return;
  }

  const Vec3 own = transform().position();
  const Vec3 b = FootBall->transform().position();
  const float distance = Distance(b, own);
  // Measured towards the pitch from this keeper's goal line.
  const float depth = side_.end * b.x;
  if (ball->isKicked && distance <= kSaveReach && !inHand) {
    Save(b, distance);
  } else if ((depth > kDeepArea || depth > side_.end * own.x) && !inHand) {
    ComeOut(b, distance);
  } else if (depth > kDeepArea && inHand && playStandAnimation) {
    playStandAnimation = false;
    StartClip(animation_, kPickUp);
    ball->isKicked = false;
  } else if (depth > kGuardArea) {
    Guard(b);
  } else {
    StartClip(animation_, "reposo");
    transform().setRotation(InitialRotation);
    transform().setPosition(InitialPosition);
  }

  const Vec3 p = transform().position();
  transform().setPosition({p.x, 0, p.z});
}

// The computer's keeper faces -x, so its left lies towards -z: read across the goal from the
// keeper's own side, or it would dive and shuffle away from the ball (and keep shuffling off
// the pitch, since the ball would never come level).
float Goalkeeper::Dz(Vec3 ball) const { return -side_.end * (transform().position().z - ball.z); }

void Goalkeeper::Save(Vec3 ball, float distance) {
  const float dz = Dz(ball);
  const bool low = ball.y < kLowBall;
  std::string_view dive;
  float lateral = 0;
  if (dz < -kDiveBand) {
    dive = low ? kDives[0] : kDives[1];
    lateral = -kDiveSpeed;
  } else if (dz > kDiveBand) {
    dive = low ? kDives[2] : kDives[3];
    lateral = kDiveSpeed;
  }
  if (!dive.empty()) {
    bool diving = false;
    for (std::string_view d : kDives) diving = diving || ClipPlaying(animation_, d);
    if (!diving) StartClip(animation_, dive);
    transform().Translate({lateral * engine().time().deltaTime, 0, 0}, Space::Self);
  }
  if (distance <= kCatchReach) Catch();
}

void Goalkeeper::ComeOut(Vec3 ball, float distance) {
  const bool frontSave = ClipPlaying(animation_, kFrontSave);
  const bool facingGoal = -kGoalMouthZ < ball.z && ball.z < kGoalMouthZ;
  if (distance > kReached && !frontSave && (!side_.runsOutOnlyFacingGoal || facingGoal)) {
    StartClip(animation_, "corriendo");
    Quat look = Quat::LookRotation(ball - transform().position());
    look.x = 0;
    transform().setRotation(look.Normalized());
    transform().Translate({0, 0, kRunOutSpeed * engine().time().deltaTime}, Space::Self);
    return;
  }
  if (side_.catchesFromAfar) {
    if (!frontSave) {
      StartClip(animation_, kFrontSave);
      if (distance < kLongCatchReach) Catch();
    } else if (distance < kCatchReach) {
      Catch();
    }
    return;
  }
  if (-kFrontSaveZ < ball.z && ball.z < kFrontSaveZ && distance < kReached) {
    StartClip(animation_, kFrontSave);
    Catch();
  }
}

void Goalkeeper::Guard(Vec3 ball) {
  const float dz = Dz(ball);
  const bool facingGoal = -kGoalMouthZ < ball.z && ball.z < kGoalMouthZ;
  const float step = kGuardSpeed * engine().time().deltaTime;
  if (dz < -kGuardBand && facingGoal) {
    StartClip(animation_, "portero_guardia_izquierda");
    transform().Translate({-step, 0, 0}, Space::Self);
  } else if (dz > kGuardBand && facingGoal) {
    StartClip(animation_, "portero_guardia_derecha");
    transform().Translate({step, 0, 0}, Space::Self);
  } else if (!ClipPlaying(animation_, kPickUp) && !ClipPlaying(animation_, kGuardRest)) {
    StartClip(animation_, kGuardRest);
  }
}

// The ball may refuse the hand (it left a foot less than 2 s ago); the keeper then takes it on a
// later frame, when he comes out to it again.
void Goalkeeper::Catch() {
  timeSinceCaught = engine().time().time;
  ballScript->SetOwner(LeftHand.get());
  // Play stops only once the hand holds the ball. A catch the ball refuses (it left a foot
  // less than 2 s ago) would otherwise stop play with the ball loose; nobody fetches a loose
  // ball while play is stopped, and a ball that rolls out of the keeper's area would leave the
  // match standing still for good.
  if (ballScript->ownerPlayer == LeftHand) GameManager::SharedObject()->IsGameReady = false;
  playStandAnimation = true;
  ballScript->isKicked = false;
}

}  // namespace sevens
