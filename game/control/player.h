// One of the user's six outfield players. Every instance runs the same routine and decides for
// itself whether it is the one the user controls: the ball's owner or, failing that, the player
// nearest the ball. The others keep their shape by role.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace sevens {

class BallScript;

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
};

}  // namespace sevens
