// What the computer's striker, midfielders and defenders have in common: one per-frame routine
// that chases the ball, supports a team-mate, dribbles at the goal or walks home, wins and gives
// up the ball, and turns the figure and picks its clips. The three roles are the same code
// reading different rows of one role table (OutfieldRole); each role class only names its
// team-mate lists and its formation slots.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/pose_memo.h"
#include "engine/core/routine.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace sevens {

class Animation;
class BallScript;
class GameManager;

// The scene's transforms of a kind, in the order the tag lookup returns them.
using TransformList = std::vector<Handle<GameObject>>;

// Where a formation slot stands relative to the ball, in units.
struct FormationSlot {
  int zOffset;
  int xOffset;
};

// The ball x values, exclusive at both ends, in which a role follows the ball.
struct BallZone {
  float above;
  float below;
  bool Contains(float x) const { return above < x && x < below; }
};

// One row per role of the table of differences between the striker, the midfielder and the
// defender.
struct OutfieldRole {
  // The tag of each team-mate list, the role's own first; later lists only receive passes.
  std::span<const std::string_view> teamTags;
  // The role's class-wide slot flags and the offsets that go with each.
  std::span<bool* const> slotFlags;
  std::span<const FormationSlot> slots;

  // Throw-ins and corners: the midfielder hands over to its set-piece components; the others
  // stand and watch the ball.
  bool handsOverSetPieces;

  // Chase.
  float chaseRadius;
  // Striker and midfielder leave a team-mate's ball alone and only chase a held ball while play
  // runs; the defender goes for any ball nearer than chaseReach.
  bool leavesTeamBall;
  float chaseReach;
  BallZone chaseZone;
  float pressTime;
  float calmTime;
  // How far goal-side of a held ball the calm phase stands.
  float standOff;
  bool chaseTurnsUpright;
  bool chaseKeepsFacingWithoutDirection;
  bool setsBackStepSpeed;

  // Support and dribble.
  bool supportAndDribbleNeedPlay;
  BallZone supportZone;
  // The support point drops behind the ball while a team-mate has it.
  bool supportDropsBackForTeamBall;
  float supportFactor;
  // While play is stopped the support run heads for the home point at its own height rather
  // than the player's.
  bool supportHomeAtHomeHeight;
  bool dribbleHomeAtOwnHeight;
  bool dribbleTurnsUpright;

  // A player knocked over by a tackle ("entrada") stands until the clip ends, and the running
  // clip waits for the shot and tackle clips.
  bool tackledClipHolds;

  // Ball play.
  bool passNeedsPlay;
  // The receiver is chosen before the wait, among the others only (so there may be none), or
  // after the wait with the passer itself in the running.
  bool receiverBeforeWait;
  float passImpulse;
  bool passSound;
  // Shoots (the defender: clears) below this x ...
  float shotBelowX;
  bool shotNeedsPlay;
  // ... or, for the defender, once the pass delay after a tackle is over.
  bool clearsWhenPassDelayOver;
  float shotLoft;
  float shotImpulse;
  bool shotSkippedWhenKicked;
  bool logsPassDelay;
};

class AI_OutfieldPlayer : public Component {
 public:
  // The user's outfield players.
  TransformList opponents;
  // The goal this player attacks: target of the dribble, aim of the shot.
  Handle<GameObject> goal;
  int moveSpeed = 5;
  // The home point; the striker's is rewritten for kick-offs by OpponentPosition.
  Vec3 InitialPosition;
  Vec3 targetPosition;
  Handle<GameObject> FootBall;
  Handle<BallScript> FootBallScript;
  int zOffset = 0;
  int xOffset = 0;
  // No pass for this long after a tackle.
  float timeToPass = 0;
  // While above 0, support runs stop and the chase only covers the chase radius.
  float waitForPass = 0;
  // Running this frame; the ball reads it.
  bool isMoving = false;
  // Game time of the last throttled turn, in seconds.
  double lastTime = 0;
  float AttackTime = 0;
  // Press phase of the chase (else the calm phase).
  bool Attack = false;

  void Start() override;
  void Update() override;

  // The player of this role that should go for the ball, as this player sees it.
  Handle<GameObject> ControllablePlayer() const;
  bool HasTheBall() const;
  bool TeamHasTheBall() const;
  void MoveForward();
  void MoveTowardsTheBall();
  void MoveForGoal();
  void WaitForPass();
  bool OpponentNearBy() const;
  Routine MakeAPass();
  Routine KickTheBall();
  // Start the two routines, for the frame's ball play and for scripts.
  RoutineId StartMakeAPass();
  RoutineId StartKickTheBall();

 protected:
  // `teamLists` are the role class's own lists, in the order of role.teamTags.
  AI_OutfieldPlayer(const OutfieldRole& role, std::initializer_list<TransformList*> teamLists);

 private:
  bool IsMe(const Handle<GameObject>& player) const { return player == &gameObject(); }
  bool PlayRunning() const;
  bool SetPieceFrame(GameManager& record);
  void ClaimFormationSlot();
  float DistanceToBall() const;
  Vec3 BallPosition() const;
  // The phase rule of the chase, with the ball inside the chase zone.
  Vec3 ChaseTarget();
  void ThrottledTurn(Quat desired);
  void FaceTheBall();
  void Run(float factor);
  void RunningClip(bool shotClipKeepsRunning);
  bool Tackled() const;
  void TakeTheBall();
  void GiveUpTheBall();
  Handle<GameObject> ChooseReceiver(bool includeSelf) const;
  bool HasReceiver() const;
  void Kick(Quat rotation, float impulse);

  GameObject* NearestOfTheRole() const;

  const OutfieldRole& role_;
  std::vector<TransformList*> teamLists_;
  Animation* animation_ = nullptr;
  // ControllablePlayer is asked several times in each player's frame: its answer is kept while
  // nothing moves, for the same ball, ball script, owner and size of the role's list.
  mutable PoseMemo<GameObject*, std::tuple<uint64_t, uint64_t, uint64_t, size_t>> controllable_;
};

}  // namespace sevens
