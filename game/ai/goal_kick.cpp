#include "game/ai/goal_kick.h"

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/ai/ai_motion.h"
#include "game/ai/goalkeeper.h"
#include "game/match/audio_manager.h"
#include "game/match/ball_script.h"
#include "game/match/game_manager.h"
#include "game/match/init_game.h"

namespace sevens {
namespace {

constexpr float kSpotX = 48;
constexpr float kSpotY = 0.15773f;
constexpr float kRunUp = 3;
constexpr float kRunUpSpeed = 2.2f;
constexpr float kKickPoint = 0.5f;
constexpr float kLoft = 30;
constexpr float kKickImpulse = 2000;
constexpr double kRestartDelay = 1;
constexpr const char* kRunUpClip = "saque_esquina";

const GoalKickSide kUserSide{.end = -1, .finishPoint = 0.7f, .computerSide = false};
const GoalKickSide kComputerSide{.end = 1, .finishPoint = 0.6f, .computerSide = true};

// In a one-goal match play must stay stopped once the goal has been counted: the ball then lies
// in the computer's net, its keeper comes out and catches it, and the goal kick that follows
// would restart a match that is over. Every other stoppage of a one-goal match, a catch from a
// shot among them, has not decided it, so the computer's goal kick restarts play as in any
// other match; a blanket rule for one-goal matches would leave a caught ball in the keeper's
// hands for good.
bool OneGoalMatchDecided() {
  const GameManager& record = *GameManager::SharedObject();
  return record.OneGoalMatch && (record.playerTeamGoals + record.opponentTeamGoals > 0 ||
                                 InitGame::halfComplete || InitGame::matchcomplete);
}

}  // namespace

PlayerGolieKick::PlayerGolieKick() : GolieKick(kUserSide) {}

OpponentGolieKick::OpponentGolieKick() : GolieKick(kComputerSide) {
  DefineStep("StartPlay", [this] { StartPlay(); });
}

void GolieKick::Start() {
  ballPosition = {side_.end * kSpotX, kSpotY, 0};
  animation_ = gameObject().GetComponent<Animation>();
  GameObject* ball = engine().FindWithTag("TheSoccerBall");
  FootBall = ball;
  ballScript = ball ? ball->GetComponent<BallScript>() : nullptr;
}

void GolieKick::Update() {
  if (side_.computerSide && !GameManager::SharedObject()->IsGameReady && OneGoalMatchDecided()) {
    return;
  }
  if (!FootBall || !ballScript) return;
  if (!kickTheBall) {
    SetUp();
    return;
  }
  AnimationState* clip = animation_ ? animation_->state(kRunUpClip) : nullptr;
  if (!clip) return;
  if (!clip->enabled()) {
    animation_->Play(kRunUpClip);
    return;
  }
  const float t = clip->normalizedTime();
  if (t < kKickPoint) {
    transform().Translate({0, 0, kRunUpSpeed * engine().time().deltaTime}, Space::Self);
  } else if (t >= side_.finishPoint) {
    Finish();
  } else if (!ballKicked) {
    Kick();
  }
}

void GolieKick::SetUp() {
  StartClip(animation_, "reposo");
  GameObject& ball = *FootBall;
  if (auto* body = ball.GetComponent<Rigidbody>()) {
    body->setVelocity({});
    body->setAngularVelocity({});
    body->Teleport(ballPosition, ball.transform().rotation());
  } else {
    ball.transform().setPosition(ballPosition);
  }
  // Behind the spot, facing upfield.
  transform().setPosition({ballPosition.x + side_.end * kRunUp, 0, ballPosition.z});
  transform().setEulerAngles({0, side_.end < 0 ? 90.0f : -90.0f, 0});
  kickTheBall = true;
}

void GolieKick::Kick() {
  if (side_.computerSide) {
    Log::Info("----- start play before call checking onegoalmatch condition");
    if (OneGoalMatchDecided()) return;
  }
  AudioManager::PlayKickSound();
  ballKicked = true;
  GameObject& ball = *FootBall;
  const Vec3 e = transform().eulerAngles();
  ball.transform().setRotation(Quat::Euler(e.x - kLoft, e.y, e.z));
  if (auto* body = ball.GetComponent<Rigidbody>()) {
    body->AddForce(ball.transform().forward() * kKickImpulse, ForceMode::Impulse);
  }
  if (side_.computerSide) {
    // Runs even if this component has been switched off by then.
    Invoke("StartPlay", kRestartDelay);
  } else {
    GameManager::SharedObject()->IsGameReady = true;
  }
}

void GolieKick::Finish() {
  kickTheBall = false;
  ballKicked = false;
  ballScript->ownerPlayer.reset();
  if (auto* keeper = gameObject().GetComponent<Goalkeeper>()) keeper->setEnabled(true);
  setEnabled(false);
}

void OpponentGolieKick::StartPlay() {
  if (OneGoalMatchDecided()) return;
  Log::Info("----- start play");
  Log::Error("call game ready true");
  GameManager::SharedObject()->IsGameReady = true;
}

void StartGoalKick(GameObject& keeper) {
  for (Goalkeeper* k : keeper.GetComponents<Goalkeeper>()) k->setEnabled(false);
  for (GolieKick* kick : keeper.GetComponents<GolieKick>()) kick->setEnabled(true);
}

void GoalMissTrigger::Start() {
  GameObject* ball = engine().FindWithTag("TheSoccerBall");
  ballScript = ball ? ball->GetComponent<BallScript>() : nullptr;
}

void GoalMissTrigger::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("TheSoccerBall")) return;
  if (Golie) StartGoalKick(*Golie);
  if (Rigidbody* body = other.attachedRigidbody()) {
    body->setVelocity({});
    body->setAngularVelocity({});
  }
}

}  // namespace sevens
