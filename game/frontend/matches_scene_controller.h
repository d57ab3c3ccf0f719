// The cup's fixture screen. The match screens only ask it whether a cup is in progress.
#pragma once

#include "engine/core/component.h"

namespace sevens {

class MatchesSceneController : public Component {
  SEVENS_COMPONENT(MatchesSceneController)

  // A cup has been drawn and is neither won nor lost yet.
  static bool HasPendingCup();
};

}  // namespace sevens
