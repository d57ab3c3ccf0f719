// The game-selection screen's call on the older ad facade: its AdMob interstitial at start.
#pragma once

#include "engine/core/component.h"

namespace sevens {

class GameSelectionAds : public Component {
  SEVENS_COMPONENT(GameSelectionAds)

  void Start() override;
};

}  // namespace sevens
