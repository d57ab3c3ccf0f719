/*
 * Gives a set-piece handler its shared steps, built on lookups that Start makes once: the ball,
 * the side's tagged list, the clips and the stick. PlaceInList tells a handler its role; Watch
 * places and turns those who do not take the set piece. A corner goes through TakePlace and
 * KickTheCorner, a throw-in through TakeBallInHand, HoldThrowClip and ReleaseThrow. Both report
 * their end through the flags of the shared GameManager, and HandBack gives the player and the
 * ball script back to open play. Missing scene objects are tolerated: each step tests its handle
 * before using it.
 */
#include "game/setpieces/set_piece_handler.h"

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/smooth_follow.h"
#include "game/control/joystick.h"
#include "game/match/audio_manager.h"
#include "game/match/ball_script.h"
#include "game/match/game_manager.h"

namespace sevens {
namespace {

// Clip names as the Animation component knows them: the first for standing, the second for the
// throw.
constexpr std::string_view kStand = "reposo";
constexpr std::string_view kThrowIn = "saque_banda";

// The corner taker stands just off the pitch beside the corner spot.
constexpr float kTakerZ = 39;
// The corner kick: raised this far above the taker's facing, with this impulse.
constexpr float kCornerLoft = 20;
// Applied once as an impulse in KickTheCorner, whereas kThrowSpeed is set directly as a velocity,
// so the two numbers are not comparable.
constexpr float kCornerImpulse = 2200;
// The throw-in leaves the hand at this speed.
constexpr float kThrowSpeed = 15;

}  // namespace

// Fills the handles that the other methods test for null. The list is cleared first, so a second
// call does not double it.
void SetPieceHandler::Start() {
  FootBall = engine().FindWithTag("TheSoccerBall");
  ballScript = FootBall ? FootBall->GetComponent<BallScript>() : nullptr;
  players.clear();
  for (GameObject* o : engine().FindGameObjectsWithTag(teamTag_)) players.emplace_back(o);
  Handle<GameObject>* firstFour[] = {&player1, &player2, &player3, &player4};
  // With only three tagged players player4 becomes null, and Receiver(2) then answers null.
  for (size_t i = 0; i < 4; ++i) *firstFour[i] = i < players.size() ? players[i] : nullptr;
  animation_ = gameObject().GetComponent<Animation>();
  GameObject* stick = engine().Find("Single Joystick");
  joystick_ = stick ? stick->GetComponent<Joystick>() : nullptr;
}

// Compares object identity, so the answer depends only on the order Start found: the first in the
// list gets 1, the fourth 4, and a fifth 0.
int SetPieceHandler::PlaceInList() const {
  const Handle<GameObject>* firstFour[] = {&player1, &player2, &player3, &player4};
  for (int i = 0; i < 4; ++i) {
    if (*firstFour[i] == &gameObject()) return i + 1;
  }
  return 0;
}

// An object without an open-play component counts as not enabled.
bool SetPieceHandler::OpenPlayEnabled() const {
  const Component* openPlay = OpenPlay();
  return openPlay && openPlay->enabled();
}

// The ball script is switched on along with open play. Clearing `throwing` matters for the next
// throw-in: left set, HoldThrowClip would not rewind the clip.
void SetPieceHandler::HandBack() {
  setEnabled(false);
  if (Component* openPlay = OpenPlay()) openPlay->setEnabled(true);
  if (ballScript) ballScript->setEnabled(true);
  throwing = false;
}

bool SetPieceHandler::IsPlaying(std::string_view clip) const {
  return animation_ && animation_->IsPlaying(clip);
}

void SetPieceHandler::Play(std::string_view clip) {
  if (animation_) animation_->Play(clip);
}

// Made for calls on every frame: starting a clip that already plays would keep it at its
// beginning.
void SetPieceHandler::PlayUnlessPlaying(std::string_view clip) {
  if (!IsPlaying(clip)) Play(clip);
}

void SetPieceHandler::FaceAndStand(Vec3 point) {
  transform().LookAt(point);
  PlayUnlessPlaying(kStand);
}

// `place` must be 2 to 4, since it indexes `spots` less two. From the touchline the offset always
// points infield: with s.z = 5, a spot at z = -30 gives -25 and one at z = 30 gives 25. For
// corners s.z is used as it is. The height is always 0.
Vec3 SetPieceHandler::HelperSpot(int place, Vec3 spot, const SetPieceSpot (&spots)[3],
                                 bool fromTouchline) {
  const SetPieceSpot& s = spots[place - 2];
  const float z = !fromTouchline ? s.z : (spot.z < 0 ? spot.z + s.z : spot.z - s.z);
  return {spot.x + s.dx, 0, z};
}

// The range test keeps places 0 and 1 away from HelperSpot's index; those players turn where they
// are.
void SetPieceHandler::Watch(int place, Vec3 spot, const SetPieceSpot (&spots)[3],
                            bool fromTouchline) {
  if (place >= 2 && place <= 4) {
    transform().setPosition(HelperSpot(place, spot, spots, fromTouchline));
  }
  FaceAndStand(spot);
}

GameObject* SetPieceHandler::Receiver(int index) const {
  const Handle<GameObject>* receivers[] = {&player2, &player3, &player4};
  return index >= 0 && index < 3 ? receivers[index]->get() : nullptr;
}

// Without a ball this is the origin, which a caller cannot tell from a ball lying there.
Vec3 SetPieceHandler::BallPosition() const {
  return FootBall ? FootBall->transform().position() : Vec3{};
}

Rigidbody* SetPieceHandler::BallBody() const {
  return FootBall ? FootBall->GetComponent<Rigidbody>() : nullptr;
}

Vec2 SetPieceHandler::Stick() const { return joystick_ ? joystick_->position : Vec2{}; }

// Only the sign of the recorded z counts: -12 gives -39, while 0 and above give 39. The taker is
// moved only beyond the leash, so it can shift a little while aiming. The cameras are touched only
// when their state differs, which makes repeated calls cheap.
void CornerKickHandler::TakePlace(const GameManager& record) {
  const Vec3 spot{record.foulPosition.x, 0, record.foulPosition.z < 0 ? -kTakerZ : kTakerZ};
  if (Distance(transform().position(), spot) > kTakerLeash) transform().setPosition(spot);
  if (mCam && mCam->activeSelf()) mCam->SetActive(false);
  if (sCam && !sCam->activeSelf()) {
    sCam->SetActive(true);
    if (auto* follow = sCam->GetComponent<SmoothFollow>()) follow->target = &gameObject();
  }
}

// The reverse of the switch in TakePlace; the follow camera also drops its target, so it holds no
// link to the taker.
void CornerKickHandler::RestoreCameras() {
  if (mCam && !mCam->activeSelf()) mCam->SetActive(true);
  if (sCam && sCam->activeSelf()) {
    sCam->SetActive(false);
    if (auto* follow = sCam->GetComponent<SmoothFollow>()) follow->target.reset();
  }
}

void CornerKickHandler::EndCorner(bool freeBall) {
  HandBack();
  if (freeBall && ballScript) ballScript->SetFree();
  RestoreCameras();
}

void CornerKickHandler::KickTheCorner() {
  AudioManager::PlayKickSound();
  if (ballScript) ballScript->SetFree();
  if (FootBall) {
    const Vec3 facing = transform().eulerAngles();
    Transform& ball = FootBall->transform();
    // The ball itself is turned to give the direction of the kick: a level taker facing 90° gives
    // (-20, 90, 0), and the ball's forward axis then points upwards.
    ball.setRotation(Quat::Euler(facing.x - kCornerLoft, facing.y, facing.z));
    if (Rigidbody* body = BallBody()) {
      body->AddForce(ball.forward() * kCornerImpulse, ForceMode::Impulse);
    }
  }
  GameManager* record = GameManager::SharedObject();
  // Both sides' flags are cleared, so the same code serves whichever side took the corner.
  record->PlayerGotCornerKick = false;
  record->OpponentGotCornerKick = false;
  record->IsGameReady = true;
  // The kick is made. A ball kicked straight back over the line raises a new corner before the
  // handlers see this one over, and its taker must be free to take that one too.
  throwing = false;
}

// The hand-over runs only while open play is off, so later calls just answer true.
bool FoulHandler::ThrowInOver(const GameManager& record) {
  if (record.OpponentMadeFoul || record.PlayerMadeFoul) return false;
  if (!OpenPlayEnabled()) {
    HandBack();
    if (foulWall1) foulWall1->SetActive(true);
    if (foulWall2) foulWall2->SetActive(true);
  }
  return true;
}

// The owner test makes this answer true only on the frame of the pick-up, not while the ball is
// held.
bool FoulHandler::TakeBallInHand() {
  if (!ballScript || ballScript->ownerPlayer) return false;
  ballScript->ownerPlayer = LeftHand;
  return true;
}

// Until `throwing` is set every call rewinds the clip to 0, which freezes it at its first frame;
// afterwards it runs on and the ball's spin is left alone.
void FoulHandler::HoldThrowClip() {
  PlayUnlessPlaying(kThrowIn);
  if (throwing) return;
  if (AnimationState* clip = animation_ ? animation_->state(kThrowIn) : nullptr) {
    clip->setNormalizedTime(0);
  }
  if (Rigidbody* body = BallBody()) body->setAngularVelocity({});
}

// The velocity is replaced, not added to, so earlier motion does not change the throw. With both
// flags down, ThrowInOver finishes the hand-over on its next call.
void FoulHandler::ReleaseThrow() {
  if (ballScript) ballScript->SetFree();
  if (Rigidbody* body = BallBody()) body->setVelocity(transform().forward() * kThrowSpeed);
  GameManager* record = GameManager::SharedObject();
  record->PlayerMadeFoul = false;
  record->OpponentMadeFoul = false;
}

}  // namespace sevens
