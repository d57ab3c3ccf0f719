// The volumes behind the goal lines. A ball entering the user's goal (-x) is a goal for the
// computer, one entering the computer's goal (+x) a goal for the user. Each counts the goal,
// stops play, starts the celebration, puts the ball back on the kick-off spot and says who
// kicks off next, or ends a one-goal match. The two ends differ on purpose: the user's goal
// counts at once, the computer's 1.5 s after the ball went in, so the net can be seen bulging. Once
// the clock has whistled the end of a half, or the goal of a one-goal match has counted, neither
// volume counts anything.
#pragma once

#include "engine/core/component.h"

namespace sevens {

class BallScript;

// In the user's goal: a goal for the computer.
class PGTController : public Component {
  SEVENS_COMPONENT(PGTController)

  // Game time of the last goal counted here.
  double lastTriggerTime = 0;
  Handle<GameObject> Golie;
  Handle<BallScript> ballScript;
  // The user player who takes the next kick-off.
  Handle<GameObject> starterPlayer;

  // Entries this soon after a counted goal are the same ball bouncing about in the net.
  static constexpr double kRepeatGuard = 5;

  PGTController();
  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  // Ends a one-goal match with the full-time dialog.
  void FinishMatch();
};

// In the computer's goal: a goal for the user.
class OGTController : public Component {
  SEVENS_COMPONENT(OGTController)

  Handle<GameObject> Golie;
  Handle<BallScript> ballScript;
  // Game time of the last goal counted here.
  double lastTriggerTime = 0;

  static constexpr double kCountDelay = 1.5;
  // Play restarts this long after the count if the computer's striker has not restarted it.
  static constexpr double kRestartDelay = 5;

  OGTController();
  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  void CountGoal();
  // Counts at once a goal whose ball is in the net but whose count is still pending.
  void CountPendingGoal();
  void FinishMatch();
  void StartPlay();
};

}  // namespace sevens
