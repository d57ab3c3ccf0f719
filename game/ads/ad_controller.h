// The component that talks to the advertising networks: the banner and the interstitials that
// the screens show directly. It lives in the boot scene and survives every scene change.
#pragma once

#include "engine/core/component.h"

namespace sevens {

class AdController : public Component {
  SEVENS_COMPONENT(AdController)

  static AdController* instance;

  void Awake() override;
  void OnDestroy() override;

  void bannershow();
  void bannerhide();
  void ShowAdmobInterstitial();
};

}  // namespace sevens
