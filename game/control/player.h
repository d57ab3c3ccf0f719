// One of the user's six outfield players. Every instance runs the same routine and decides for
// itself whether it is the one the user controls: the ball's owner or, failing that, the player
// nearest the ball. The others keep their shape by role.
#pragma once

#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/pose_memo.h"
#include "engine/core/routine.h"
#include "engine/math/vec.h"

namespace sevens {

class Animation;
class BallScript;
class Joystick;

class Player : public Component {
  SEVENS_COMPONENT(Player)

  enum class PlayerType {
    AttackerLeft = 0,
    AttackerRight = 1,
    DefenderLeft = 2,
    DefenderRight = 3,
    MidFielderLeft = 4,
    MidFielderRight = 5
  };

  PlayerType playerType = PlayerType::AttackerLeft;
  int moveSpeed = 5;
  // Recomputed every frame; the ball spins while its owner runs.
  bool isMoving = false;
  float progress = 0;
  float sprintStamina = 10;
  double lastTackleTime = 0;
  bool sprintButtonPressed = false;
  Vec3 initialPosition;
  Vec3 targetPosition;
  Handle<GameObject> theBall;
  Handle<BallScript> theBallScript;
  std::vector<Handle<GameObject>> players;
  Handle<GameObject> highlight;

  static float ballGetableDistance;
  static bool waitForPass;
  // Freezes all six at half time and full time; cleared when a match scene starts.
  static bool noControls;

  Player();
  void Start() override;
  void Update() override;

  // The player this instance treats as controlled: the ball's owner if that is this player,
  // otherwise the one nearest the ball (this player wins ties).
  Transform* ControllablePlayer() const;
  bool HasTheBall() const;
  // One frame of the controlled player's run to the ball (or home while play is stopped).
  void MoveTowardsTheBall();
  // One frame of an off-ball player's positioning by role.
  void MoveForward();

  void PassBtnClick();
  void waitForPassMethod();
  void ShootBtnClick();
  void TackleBtnClick();
  // The shot and the pass; they keep running if this component is disabled meanwhile.
  Routine KickTheBall();
  Routine PassTheBall();

  // Seconds a pass keeps the receiver from being steered until it owns the ball.
  static constexpr double kWaitForPass = 3.5;
  // Seconds between two tackles of one player.
  static constexpr double kTackleCooldown = 3;

 private:
  bool IsControlled() const { return ControllablePlayer() == &transform(); }
  bool IsPlaying(std::string_view clip) const;
  void Play(std::string_view clip);
  void PlayUnlessPlaying(std::string_view clip);
  // Turns towards a point on the ground, easing by frame time x 100.
  void TurnTowards(Vec3 point);
  void MoveAlong(Vec3 direction);
  // The open-play step of the controlled player: the panel's button presses.
  void TakeButtons();
  void Sprint();
  // Hands the frame over to the set-piece component of that name on this object.
  void HandOver(std::string_view setPiece);
  Vec3 NewTarget(float x) const;

  Transform* NearestToTheBall() const;

  Animation* animation_ = nullptr;
  Handle<Joystick> joystick_;
  // ControllablePlayer is asked several times in each player's frame: its answer is kept while
  // nothing moves, for the same ball, ball script, owner and size of the team.
  mutable PoseMemo<Transform*, std::tuple<uint64_t, uint64_t, uint64_t, size_t>> controllable_;
};

}  // namespace sevens
