// The test screen of the older ad facade: seven full-width buttons that show each network's
// interstitial and show or hide the AdMob banner. It clears the facade's configuration and stops
// the game's clock (time scale 0) when it is created.
#pragma once

#include "engine/core/component.h"

namespace sevens {

class PluginTest : public Component {
  SEVENS_COMPONENT(PluginTest)

  bool showingBanner = false;

  void Awake() override;
  void OnGUI() override;
};

}  // namespace sevens
