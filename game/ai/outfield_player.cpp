#include "game/ai/outfield_player.h"

#include <sstream>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "game/ai/ai_motion.h"
#include "game/match/audio_manager.h"
#include "game/match/ball_script.h"
#include "game/match/game_manager.h"
#include "game/match/kick_wind_up.h"
#include "game/setpieces/o_corner_kick_handler.h"
#include "game/setpieces/opponent_foul_handler.h"

namespace sevens {
namespace {

// The pitch's touchlines lie at ±37.5: a support point is kept just inside them.
constexpr float kSupportEdgeZ = 37;
constexpr float kTakeDistance = 0.5f;
constexpr float kTackledPassDelay = 5;
constexpr float kNearOpponent = 2;
constexpr double kTurnInterval = 0.3;
constexpr float kTurnRate = 100;
constexpr float kSupportStop = 2;
constexpr float kChaseStop = 0.4f;
constexpr float kDribbleStop = 0.5f;
constexpr float kChaseFactor = 0.65f;

}  // namespace

AI_OutfieldPlayer::AI_OutfieldPlayer(const OutfieldRole& role,
                                     std::initializer_list<TransformList*> teamLists)
    : role_(role), teamLists_(teamLists) {}

void AI_OutfieldPlayer::Start() {
  InitialPosition = transform().position();
  targetPosition = InitialPosition;
  animation_ = gameObject().GetComponent<Animation>();
  GameObject* ball = engine().FindWithTag("TheSoccerBall");
  FootBall = ball;
  FootBallScript = ball ? ball->GetComponent<BallScript>() : nullptr;
  ClaimFormationSlot();
  for (size_t i = 0; i < teamLists_.size() && i < role_.teamTags.size(); ++i) {
    teamLists_[i]->clear();
    for (GameObject* o : engine().FindGameObjectsWithTag(role_.teamTags[i])) {
      teamLists_[i]->emplace_back(o);
    }
  }
  opponents.clear();
  for (GameObject* o : engine().FindGameObjectsWithTag("Player")) opponents.emplace_back(o);
}

// Slots are never given back: players of a later scene load take the ones still free, and
// once a role's slots are gone its new players stand on the ball's line.
void AI_OutfieldPlayer::ClaimFormationSlot() {
  for (size_t i = 0; i < role_.slotFlags.size() && i < role_.slots.size(); ++i) {
    if (!*role_.slotFlags[i]) continue;
    *role_.slotFlags[i] = false;
    zOffset = role_.slots[i].zOffset;
    xOffset = role_.slots[i].xOffset;
    return;
  }
}

void AI_OutfieldPlayer::Update() {
  GameManager& record = *GameManager::SharedObject();
  BallScript* ball = FootBallScript.get();
  if (!ball) return;
  if (SetPieceFrame(record)) return;

  if (DistanceToBall() < kTakeDistance && PlayRunning()) ball->SetOwnerIfPossible(&gameObject());

  isMoving = false;

  if (waitForPass <= 0 || DistanceToBall() < role_.chaseRadius) {
    const bool ballFree = !ball->ownerPlayer;
    const bool mayChase = role_.leavesTeamBall ? (!TeamHasTheBall() && PlayRunning())
                                               : DistanceToBall() < role_.chaseReach;
    if (IsMe(ControllablePlayer()) && !HasTheBall() && (ballFree || mayChase)) {
      MoveTowardsTheBall();
    }
  }

  const bool playAllowsRuns = !role_.supportAndDribbleNeedPlay || PlayRunning();
  if (waitForPass <= 0 && !IsMe(ControllablePlayer()) && !HasTheBall() && playAllowsRuns) {
    MoveForward();
  }
  if (IsMe(ControllablePlayer()) && HasTheBall() && playAllowsRuns) MoveForGoal();

  if (!isMoving && !ClipPlaying(animation_, "reposo") && !ClipPlaying(animation_, "tiro") &&
      !ClipPlaying(animation_, "pase") && !ClipPlaying(animation_, "entrada")) {
    StartClip(animation_, "reposo");
  }

  TakeTheBall();

  const float dt = engine().time().deltaTime;
  timeToPass -= dt;
  waitForPass -= dt;
  if (role_.logsPassDelay && IsMe(ControllablePlayer()) && HasTheBall()) {
    std::ostringstream line;
    line << "time: " << timeToPass;
    Log::Info(line.str());
  }

  GiveUpTheBall();

  Vec3 p = transform().position();
  transform().setPosition({p.x, 0, p.z});
}

bool AI_OutfieldPlayer::SetPieceFrame(GameManager& record) {
  const bool throwIn = record.OpponentMadeFoul || record.PlayerMadeFoul;
  const bool corner = record.PlayerGotCornerKick || record.OpponentGotCornerKick;
  if (!throwIn && !corner) return false;
  if (role_.handsOverSetPieces) {
    // The set-piece component plays the throw-in or corner and switches this one back on.
    Component* handler =
        throwIn ? static_cast<Component*>(gameObject().GetComponent<OpponentFoulHandler>())
                : static_cast<Component*>(gameObject().GetComponent<OCornerKickHandler>());
    setEnabled(false);
    if (handler) handler->setEnabled(true);
  } else {
    transform().LookAt(BallPosition());
    StartClip(animation_, "reposo");
  }
  return true;
}

Handle<GameObject> AI_OutfieldPlayer::ControllablePlayer() const {
  const BallScript* script = FootBallScript.get();
  const auto key = std::tuple(FootBall.key(), FootBallScript.key(),
                              script ? script->ownerPlayer.key() : 0, teamLists_.front()->size());
  return controllable_.Get(engine(), key, [this] { return NearestOfTheRole(); });
}

GameObject* AI_OutfieldPlayer::NearestOfTheRole() const {
  if (HasTheBall()) return &gameObject();
  const Vec3 ball = BallPosition();
  GameObject* candidate = &gameObject();
  float candidateDistance = Distance(ball, candidate->transform().position());
  // A later entry takes over even when up to 1 unit further from the ball.
  for (const Handle<GameObject>& entry : *teamLists_.front()) {
    GameObject* p = entry.get();
    if (!p) continue;
    const float d = Distance(ball, p->transform().position());
    if (d - candidateDistance < 1) {
      candidate = p;
      candidateDistance = d;
    }
  }
  return candidate;
}

bool AI_OutfieldPlayer::HasTheBall() const {
  return FootBallScript && FootBallScript->ownerPlayer == &gameObject();
}

// The team is told by object name: every computer outfield player bears the same one.
bool AI_OutfieldPlayer::TeamHasTheBall() const {
  if (!FootBallScript) return false;
  GameObject* owner = FootBallScript->ownerPlayer.get();
  return owner && owner->name() == gameObject().name();
}

void AI_OutfieldPlayer::MoveForward() {
  const Vec3 own = transform().position();
  const Vec3 ball = BallPosition();
  Vec3 target = ball;
  if (role_.supportZone.Contains(ball.x)) {
    const bool dropBack = role_.supportDropsBackForTeamBall && TeamHasTheBall();
    target.x = dropBack ? ball.x - xOffset : ball.x + xOffset;
    const float z = ball.z + zOffset;
    target.z = -kSupportEdgeZ < z && z < kSupportEdgeZ ? z : ball.z;
    target.y = 0;
  } else {
    target = InitialPosition;
  }
  if (role_.supportHomeAtHomeHeight) target.y = own.y;
  if (!PlayRunning()) target = InitialPosition;
  if (!role_.supportHomeAtHomeHeight) target.y = own.y;
  targetPosition = target;

  const Vec3 direction = (target - own).Normalized();
  const Quat desired =
      direction.Length() > 0.2f ? Quat::LookRotation(direction) : transform().rotation();
  if (Distance(own, target) > kSupportStop && !(role_.tackledClipHolds && Tackled())) {
    isMoving = true;
    ThrottledTurn(desired);
    Run(role_.supportFactor);
  } else {
    isMoving = false;
    FaceTheBall();
  }
  RunningClip(/*shotClipKeepsRunning=*/true);
}

void AI_OutfieldPlayer::MoveTowardsTheBall() {
  if (ClipPlaying(animation_, "tiro") || ClipPlaying(animation_, "pase")) return;
  isMoving = true;
  const Vec3 own = transform().position();
  Vec3 target = role_.chaseZone.Contains(BallPosition().x) ? ChaseTarget() : InitialPosition;
  if (!PlayRunning()) target = InitialPosition;
  target.y = own.y;
  targetPosition = target;

  const Vec3 direction = (target - own).Normalized();
  Quat desired;
  if (role_.chaseKeepsFacingWithoutDirection) {
    desired = direction.Length() > 0.2f ? Quat::LookRotation(direction) : transform().rotation();
  } else {
    desired = Quat::LookRotation(direction);
  }
  if (role_.chaseTurnsUpright) desired = Upright(desired);
  ThrottledTurn(desired);

  if (Distance(own, target) > kChaseStop && !(role_.tackledClipHolds && Tackled())) {
    Run(kChaseFactor);
  } else {
    isMoving = false;
    FaceTheBall();
  }
  if (role_.setsBackStepSpeed && animation_) {
    if (AnimationState* backStep = animation_->state("pasos_atras")) backStep->setSpeed(2);
  }
  RunningClip(/*shotClipKeepsRunning=*/false);
}

// A free ball is always chased straight on. A held one is pressed for a while, then watched
// from a few units goal-side for a while; the phases only count chasing frames.
Vec3 AI_OutfieldPlayer::ChaseTarget() {
  AttackTime += engine().time().deltaTime;
  const Vec3 ball = BallPosition();
  const auto calm = [&] {
    return FootBallScript->ownerPlayer ? Vec3{ball.x + role_.standOff, 0, ball.z} : ball;
  };
  if (Attack) {
    if (AttackTime > role_.pressTime) {
      AttackTime = 0;
      Attack = false;
      return calm();
    }
    return ball;
  }
  if (AttackTime > role_.calmTime) {
    Attack = true;
    AttackTime = 0;
    return ball;
  }
  return calm();
}

void AI_OutfieldPlayer::MoveForGoal() {
  if (ClipPlaying(animation_, "tiro") || ClipPlaying(animation_, "pase")) return;
  isMoving = true;
  StartClip(animation_, "corriendo");
  const Vec3 own = transform().position();
  Vec3 target;
  if (PlayRunning()) {
    target = goal ? goal->transform().position() : own;
    target.y = own.y;
  } else {
    target = InitialPosition;
    if (role_.dribbleHomeAtOwnHeight) target.y = own.y;
  }
  targetPosition = target;

  Quat look = Quat::LookRotation((target - own).Normalized());
  if (role_.dribbleTurnsUpright) look = Upright(look);
  transform().setRotation(
      Slerp(transform().rotation(), look, engine().time().deltaTime * kTurnRate));
  if (Distance(own, target) > kDribbleStop && !(role_.tackledClipHolds && Tackled())) {
    Run(kChaseFactor);
  }
}

void AI_OutfieldPlayer::WaitForPass() { waitForPass = 1; }

bool AI_OutfieldPlayer::OpponentNearBy() const {
  const Vec3 own = transform().position();
  for (const Handle<GameObject>& o : opponents) {
    if (o && Distance(o->transform().position(), own) < kNearOpponent) return true;
  }
  return false;
}

void AI_OutfieldPlayer::TakeTheBall() {
  BallScript& ball = *FootBallScript;
  if (!(DistanceToBall() < kTakeDistance) || !IsMe(ControllablePlayer()) || HasTheBall() ||
      Tackled() || !PlayRunning()) {
    return;
  }
  // No team test: a team-mate's ball is taken as readily as an opponent's.
  if (GameObject* owner = ball.ownerPlayer.get()) {
    if (auto* clips = owner->GetComponent<Animation>()) clips->Play("entrada");
  }
  ball.SetOwner(&gameObject());
  timeToPass = kTackledPassDelay;
}

// Every frame in which the test holds starts one more routine; each kicks the ball wherever it
// is once its own wait is over.
void AI_OutfieldPlayer::GiveUpTheBall() {
  if (!HasTheBall() || !IsMe(ControllablePlayer())) return;
  if (OpponentNearBy() && timeToPass < 0 && (!role_.passNeedsPlay || PlayRunning()) &&
      HasReceiver()) {
    StartMakeAPass();
    return;
  }
  const float x = transform().position().x;
  bool shoot = x < role_.shotBelowX || (role_.clearsWhenPassDelayOver && timeToPass < 0);
  if (role_.shotNeedsPlay && !PlayRunning()) shoot = false;
  if (!shoot) return;
  if (goal) {
    transform().setRotation(
        Quat::LookRotation(goal->transform().position() - transform().position()));
  }
  StartKickTheBall();
}

// A striker's pass needs a team-mate ahead; with nobody there the shot test decides instead.
// Otherwise a marked striker in shooting range kept the ball for ever, its marker standing idle
// beside it, and the match froze in the goal mouth.
bool AI_OutfieldPlayer::HasReceiver() const {
  return !role_.receiverBeforeWait || ChooseReceiver(/*includeSelf=*/false);
}

RoutineId AI_OutfieldPlayer::StartMakeAPass() { return StartRoutine(MakeAPass()); }
RoutineId AI_OutfieldPlayer::StartKickTheBall() { return StartRoutine(KickTheBall()); }

Routine AI_OutfieldPlayer::MakeAPass() {
  Handle<GameObject> receiver;
  if (role_.receiverBeforeWait) {
    receiver = ChooseReceiver(/*includeSelf=*/false);
    if (!receiver) co_return;
  }
  StartClip(animation_, "pase");
  co_await Wait(kKickWindUp);
  // Play stopped during the wind-up: a goal put the ball on the kick-off spot, or a keeper holds
  // it. Kicked now, it would lie loose in a stopped match, where nobody may fetch it, and after
  // the computer's goal the user's kick-off could never be taken.
  if (!GameManager::SharedObject()->IsGameReady) co_return;
  if (!role_.receiverBeforeWait) receiver = ChooseReceiver(/*includeSelf=*/true);
  BallScript* ball = FootBallScript.get();
  if (!ball) co_return;
  ball->SetFree();
  if (role_.passSound) AudioManager::PlayKickSound();
  if (receiver) {
    Vec3 across = receiver->transform().position() - transform().position();
    across.y = 0;
    // Passing to itself leaves no direction: the look rotation is then the identity.
    transform().setRotation(Quat::LookRotation(across));
  }
  Kick(transform().rotation(), role_.passImpulse);
}

Routine AI_OutfieldPlayer::KickTheBall() {
  if (role_.shotSkippedWhenKicked && FootBallScript && FootBallScript->isKicked) {
    co_await NextFrame();
    co_return;
  }
  StartClip(animation_, "tiro");
  co_await Wait(kKickWindUp);
  // As for the pass: no kick once play has stopped.
  if (!GameManager::SharedObject()->IsGameReady) co_return;
  BallScript* ball = FootBallScript.get();
  if (!ball) co_return;
  AudioManager::PlayKickSound();
  ball->SetFree();
  ball->isKicked = true;
  const Vec3 e = transform().eulerAngles();
  Kick(Quat::Euler(e.x - role_.shotLoft, e.y, e.z), role_.shotImpulse);
}

// The team-mate furthest ahead along the passer's facing; a candidate has to beat the best so
// far strictly, starting from -1.
Handle<GameObject> AI_OutfieldPlayer::ChooseReceiver(bool includeSelf) const {
  const Vec3 own = transform().position();
  const Vec3 facing = transform().forward();
  float best = -1;
  Handle<GameObject> chosen;
  for (const TransformList* list : teamLists_) {
    for (const Handle<GameObject>& p : *list) {
      if (!p || (!includeSelf && IsMe(p))) continue;
      const float score = Dot(p->transform().position() - own, facing);
      if (score > best) {
        best = score;
        chosen = p;
      }
    }
  }
  return chosen;
}

void AI_OutfieldPlayer::Kick(Quat rotation, float impulse) {
  GameObject* ball = FootBall.get();
  if (!ball) return;
  ball->transform().setRotation(rotation);
  if (auto* body = ball->GetComponent<Rigidbody>()) {
    body->AddForce(ball->transform().forward() * impulse, ForceMode::Impulse);
  }
}

bool AI_OutfieldPlayer::PlayRunning() const { return GameManager::SharedObject()->IsGameReady; }

Vec3 AI_OutfieldPlayer::BallPosition() const {
  const GameObject* ball = FootBall.get();
  return ball ? ball->transform().position() : transform().position();
}

float AI_OutfieldPlayer::DistanceToBall() const {
  return Distance(BallPosition(), transform().position());
}

void AI_OutfieldPlayer::ThrottledTurn(Quat desired) {
  const double now = engine().time().time;
  if (now - lastTime > kTurnInterval) {
    transform().setRotation(
        Slerp(transform().rotation(), desired, engine().time().deltaTime * kTurnRate));
    lastTime = now;
  }
}

void AI_OutfieldPlayer::FaceTheBall() {
  const Quat look = Upright(Quat::LookRotation(BallPosition() - transform().position()));
  transform().setRotation(
      Slerp(transform().rotation(), look, engine().time().deltaTime * kTurnRate));
}

void AI_OutfieldPlayer::Run(float factor) {
  transform().Translate({0, 0, moveSpeed * factor * engine().time().deltaTime}, Space::Self);
}

bool AI_OutfieldPlayer::Tackled() const { return ClipPlaying(animation_, "entrada"); }

// The striker keeps its shot and tackled clips going and only runs between them; the others
// switch between running and standing on every call.
void AI_OutfieldPlayer::RunningClip(bool shotClipKeepsRunning) {
  if (!role_.tackledClipHolds) {
    StartClip(animation_, isMoving ? "corriendo" : "reposo");
    return;
  }
  const bool shot = ClipPlaying(animation_, "tiro");
  if (isMoving || (shotClipKeepsRunning && shot) || Tackled()) {
    if (!ClipPlaying(animation_, "corriendo") && !shot && !Tackled()) {
      StartClip(animation_, "corriendo");
    }
  } else {
    StartClip(animation_, "reposo");
  }
}

}  // namespace sevens
