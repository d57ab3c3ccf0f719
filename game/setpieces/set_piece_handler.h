// What the four set-piece handlers have in common. Each outfield player that takes part in
// throw-ins and corners carries them beside its open-play component; while a set piece is
// pending the open-play component switches itself off and the handler on, and the handler
// switches it back on when the ball has been played. Every handler of a side looks up the same
// tagged list in the same (creation) order, so exactly one of them finds itself first and takes
// the kick or throw; the next three stand at fixed spots near the ball, the rest wait in place.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/math/vec.h"

namespace sevens {

class Animation;
class BallScript;
class GameManager;
class Joystick;
class Rigidbody;

// Where one of player2 ... player4 stands: an x offset from the set-piece spot, and either a
// fixed z (corners) or a distance in from the touchline (throw-ins).
struct SetPieceSpot {
  float dx;
  float z;
};

class SetPieceHandler : public Component {
 public:
  Handle<BallScript> ballScript;
  Handle<GameObject> FootBall;
  // Every object with this side's tag, in the order the scene lookup gives them.
  std::vector<Handle<GameObject>> players;
  Handle<GameObject> player1, player2, player3, player4;
  // The kick or throw has been started.
  bool throwing = false;

  void Start() override;

  // The component on this object that plays open play and hands over to this one.
  virtual Component* OpenPlay() const = 0;

 protected:
  explicit SetPieceHandler(std::string_view teamTag) : teamTag_(teamTag) {}

  // 1 to 4 when this player is player1 ... player4, 0 otherwise.
  int PlaceInList() const;
  bool OpenPlayEnabled() const;
  // Switches this handler off and open play back on.
  void HandBack();

  bool IsPlaying(std::string_view clip) const;
  void Play(std::string_view clip);
  void PlayUnlessPlaying(std::string_view clip);
  // Turns to face `point` and stands.
  void FaceAndStand(Vec3 point);
  // Where player2 ... player4 (`place` 2 to 4) stand around the set-piece `spot`: `spots[0]` is
  // player2's; with `fromTouchline` the spots' z counts in from the touchline.
  static Vec3 HelperSpot(int place, Vec3 spot, const SetPieceSpot (&spots)[3], bool fromTouchline);
  // This player as one of those who do not take the set piece: player2 ... player4 go to their
  // spots, then the player faces the set-piece spot and stands.
  void Watch(int place, Vec3 spot, const SetPieceSpot (&spots)[3], bool fromTouchline);
  // player2, player3 or player4 for 0, 1, 2: the receiver of a computer's kick or throw.
  GameObject* Receiver(int index) const;

  Vec3 BallPosition() const;
  Rigidbody* BallBody() const;
  // The stick's output, (0, 0) without a stick.
  Vec2 Stick() const;

  Animation* animation_ = nullptr;

 private:
  std::string_view teamTag_;
  Handle<Joystick> joystick_;
};

// The corners: the taker's spot beside the corner flag and the follow camera on the taker.
class CornerKickHandler : public SetPieceHandler {
 public:
  // The match camera and the follow camera that replaces it while the taker is in place.
  Handle<GameObject> mCam, sCam;

  // How far the taker may stray from its spot before it is put back there.
  static constexpr float kTakerLeash = 3;
  static constexpr double kKickDelay = 0.95;

 protected:
  using SetPieceHandler::SetPieceHandler;

  // Puts the taker back on its spot when it has strayed, and the follow camera on it.
  void TakePlace(const GameManager& record);
  void RestoreCameras();
  // Open play again; only the user's side frees the ball here.
  void EndCorner(bool freeBall);
  // The kick itself: the ball leaves along the taker's facing raised by 20°, and play goes on.
  void KickTheCorner();
};

// The throw-ins: the thrower on the touchline with the ball in its hand.
class FoulHandler : public SetPieceHandler {
 public:
  // Made active when a throw-in ends.
  Handle<GameObject> foulWall1, foulWall2;
  // Holds the ball until the throw.
  Handle<GameObject> LeftHand;

  static constexpr double kThrowDelay = 0.56;

 protected:
  using SetPieceHandler::SetPieceHandler;

  // With neither throw-in flag up: hands back to open play once that is switched off. True when
  // there is no throw-in to play this frame.
  bool ThrowInOver(const GameManager& record);
  // Takes the ball in hand if it is free; true when it did.
  bool TakeBallInHand();
  // The throw-in clip, held at its first frame with the ball still until the throw starts.
  void HoldThrowClip();
  // Lets go of the ball along the thrower's facing and ends the throw-in.
  void ReleaseThrow();
};

}  // namespace sevens
