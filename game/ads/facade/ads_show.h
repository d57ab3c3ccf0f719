// Points the older ad facade's AdMob interstitial at the test unit when it is created, and offers
// two operations for buttons: show a Brisa Ads ad, show the AdMob interstitial.
#pragma once

#include "engine/core/component.h"

namespace sevens {

class adsShow : public Component {
  SEVENS_COMPONENT(adsShow)

  void Awake() override;
  void callBrisaAds();
  void AdmobInterstital();
};

}  // namespace sevens
