// The small displays of the match screen: score, time, half, the two flags and the full-time
// result. The second half is seen from the other end of the pitch, so the score line and the
// flags swap sides then. Positions are local x offsets in the score holder, in reference units.
#pragma once

#include "engine/core/component.h"

namespace sevens {

class GameManager;

// A score text: both counts ("P - O", swapped in the second half) or one count that changes
// sides with the half.
class ScoreFieldController : public Component {
  SEVENS_COMPONENT(ScoreFieldController)

  bool playerGoals = false;
  bool oppositeGoals = false;

  // A single count's place when its side is on the left or right of the score line.
  static constexpr float kLeftX = -154;
  static constexpr float kRightX = 90;

  void FixedUpdate() override;
};

// The holder of the score and time displays; it leaves the view while the game is paused.
class ScoreTimeGuiController : public Component {
  SEVENS_COMPONENT(ScoreTimeGuiController)

  float yPosition = 0;

  void Update() override;
};

// The result text of a dialog: both counts, or one of them.
class MatchResult : public Component {
  SEVENS_COMPONENT(MatchResult)

  bool ourTeamScore = true;
  bool opponentTeamScore = true;

  void FixedUpdate() override;
};

// "1st" or "2nd".
class HalfInfoController : public Component {
  SEVENS_COMPONENT(HalfInfoController)

  GameManager* manager = nullptr;

  void Start() override;
  void Update() override;
};

// The half's clock as minutes:seconds, standing still while play is not live.
class TimeFieldController : public Component {
  SEVENS_COMPONENT(TimeFieldController)

  void Update() override;
};

// The user's flag.
class flag1script : public Component {
  SEVENS_COMPONENT(flag1script)

  void Start() override;
};

// The computer's flag.
class flag2script : public Component {
  SEVENS_COMPONENT(flag2script)

  void Start() override;
};

// A flag that sits on the left of the score line in the first half and on the right in the
// second.
class scoreFieldFlagePosition : public Component {
  SEVENS_COMPONENT(scoreFieldFlagePosition)

  static constexpr float kLeftX = -317;
  static constexpr float kRightX = 240;

  void Update() override;
};

// The flag on the other side: right in the first half, left in the second.
class scorefieldFlagePosition2 : public Component {
  SEVENS_COMPONENT(scorefieldFlagePosition2)

  void Update() override;
};

}  // namespace sevens
