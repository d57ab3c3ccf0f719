// The two goalkeepers. Every frame a keeper dives at a shot, comes out for a ball in its area,
// shuffles across its goal or stands at its post; a catch stops play, and after holding the ball
// for 2 s the keeper hands over to the goal-kick component on its object. Both keepers run the
// same code; a side record holds where they differ.
#pragma once

#include "engine/core/component.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace sevens {

class Animation;
class BallScript;

struct GoalkeeperSide {
  // The x direction of the keeper's own goal line: -1 for the user's goal, +1 for the
  // computer's.
  float end;
  // Stands frozen while the user has a corner or a throw-in of either side is pending.
  bool frozenBySetPieces;
  // Runs out only to a ball in front of the goal mouth.
  bool runsOutOnlyFacingGoal;
  // Throws itself at a ball up to 4.5 units away when it has not started the front save yet.
  bool catchesFromAfar;
};

class Goalkeeper : public Component {
 public:
  // Holds a caught ball; its object bears the tag "Hand", which the ball's rules rely on.
  Handle<GameObject> LeftHand;
  Handle<GameObject> FootBall;
  Handle<BallScript> ballScript;
  // Makes the pick-up clip play once per catch.
  bool playStandAnimation = false;
  // The post.
  Vec3 InitialPosition;
  Quat InitialRotation;
  // Game time of the last catch, in seconds.
  double timeSinceCaught = 0;

  void Start() override;
  void Update() override;

 protected:
  explicit Goalkeeper(const GoalkeeperSide& side) : side_(side) {}

 private:
  void Save(Vec3 ball, float distance);
  void ComeOut(Vec3 ball, float distance);
  void Guard(Vec3 ball);
  void Catch();
  // Keeper z − ball z as the user's keeper sees it: below 0 the ball lies on the keeper's left.
  float Dz(Vec3 ball) const;

  const GoalkeeperSide& side_;
  Animation* animation_ = nullptr;
};

// The user's keeper, at the -x end.
class PlayerGolie : public Goalkeeper {
  SEVENS_COMPONENT(PlayerGolie)
  PlayerGolie();
};

// The computer's keeper, at the +x end.
class OpponentGolie : public Goalkeeper {
  SEVENS_COMPONENT(OpponentGolie)
  OpponentGolie();
};

}  // namespace sevens
