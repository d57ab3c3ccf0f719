// The volumes behind each goal line outside the goal. When the ball crosses one, the side that
// did not touch it last restarts play: the attacking side with a corner, the defending side with
// a goal kick by its keeper. Either way the ball is stopped on the corner spot of that end and
// half of the pitch.
#pragma once

#include "engine/core/component.h"

namespace sevens {

class BallScript;
class GameManager;

struct GoalLineSide {
  // The goal line: -55 at the user's end, +55 at the computer's.
  float goalLineX;
  // A ball the user's side touched last gives the attackers a corner (the user's end), or a
  // ball the computer's side touched last does (the computer's end).
  bool cornerWhenUserTouchedLast;
  bool GameManager::*cornerFlag;
  bool GameManager::*missFlag;
  // The keeper component and the goal-kick component of this end's keeper.
  const char* keeper;
  const char* goalKick;
};

class CornerTriggerController : public Component {
 public:
  Handle<BallScript> ballScript;
  // This end's keeper.
  Handle<GameObject> Golie;

  // The corner spots lie this far from the middle of the goal line.
  static constexpr float kCornerSpotZ = 37.3f;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 protected:
  explicit CornerTriggerController(const GoalLineSide& side) : side_(side) {}

 private:
  const GoalLineSide& side_;
};

}  // namespace sevens
