// Texts that tell a cup's player where they stand: on the fixture screen what the next match
// needs, since from the third match on only a win goes through; and on the screen that closes a
// cup the match that decided it, whose score the player otherwise never sees (the cup ends as
// that match's full time comes up).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace sevens {

// On a text of "MatchesScene": "WIN TO GO THROUGH" from the third match on, empty before.
class NextMatchNeeds : public Component {
  SEVENS_COMPONENT(NextMatchNeeds)

  static constexpr int kFirstMatchToWin = 3;
  static constexpr const char* kWinToGoThrough = "WIN TO GO THROUGH";

  void Update() override;
};

// On a text of "FinalCeleberation": the last match the stored cup played, as its stage, the two
// teams and the score ("SEMI-FINAL: Brazil 1 - 2 Spain"); empty when it played none.
class DecisiveMatchText : public Component {
  SEVENS_COMPONENT(DecisiveMatchText)

  // Scene-set: the seven matches' stages in order, and the 32 team names in team order.
  std::vector<std::string> stages;
  std::vector<std::string> TeamNames;

  void Start() override;
};

}  // namespace sevens
