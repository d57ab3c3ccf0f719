// Goal kicks. Each keeper's object carries, beside its keeper component, a goal-kick component
// that is switched on in its place to restart play from the spot in front of the goal: it puts
// the ball on the spot, runs the keeper up to it and kicks it long and high upfield, then hands
// back to the keeper component. The goal-miss triggers behind each goal start one.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace sevens {

class Animation;
class BallScript;
class Collider;

struct GoalKickSide {
  // The x direction of the keeper's own goal line: -1 for the user's goal, +1 for the
  // computer's.
  float end;
  // Normalised time of the run-up clip at which the goal kick is over.
  float finishPoint;
  // The computer's side restarts play a second after the kick, and never after the deciding
  // goal of a one-goal match.
  bool computerSide;
};

class GolieKick : public Component {
 public:
  // Set once the set-up frame is done: true during run-up and kick.
  bool kickTheBall = false;
  // This goal kick's kick has been made.
  bool ballKicked = false;
  // The spot.
  Vec3 ballPosition;
  Handle<GameObject> FootBall;
  Handle<BallScript> ballScript;

  void Start() override;
  void Update() override;

 protected:
  explicit GolieKick(const GoalKickSide& side) : side_(side) {}

 private:
  void SetUp();
  void Kick();
  void Finish();

  const GoalKickSide& side_;
  Animation* animation_ = nullptr;
};

// The user's keeper's goal kick; play restarts with the kick.
class PlayerGolieKick : public GolieKick {
  SEVENS_COMPONENT(PlayerGolieKick)
  PlayerGolieKick();
};

// The computer's keeper's goal kick; play restarts a second after the kick.
class OpponentGolieKick : public GolieKick {
  SEVENS_COMPONENT(OpponentGolieKick)
  OpponentGolieKick();

  void StartPlay();
};

// Switches the keeper object from its keeper component to its goal-kick component.
void StartGoalKick(GameObject& keeper);

// A volume behind a goal (above the net and beside it): a ball that lands there is stopped and
// the keeper at that end takes a goal kick, while play goes on as it was.
class GoalMissTrigger : public Component {
 public:
  Handle<BallScript> ballScript;
  // The keeper at this end.
  Handle<GameObject> Golie;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
};

class PlayerGoalMissTrigger : public GoalMissTrigger {
  SEVENS_COMPONENT(PlayerGoalMissTrigger)
};

class OpponentGoalMissTrigger : public GoalMissTrigger {
  SEVENS_COMPONENT(OpponentGoalMissTrigger)
};

}  // namespace sevens
