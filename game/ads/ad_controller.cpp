#include "game/ads/ad_controller.h"

#include "engine/core/log.h"

namespace sevens {

AdController* AdController::instance = nullptr;

void AdController::Awake() { instance = this; }

void AdController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AdController::bannershow() { Log::Info("----- bannershow"); }

void AdController::bannerhide() { Log::Info("----- bannerhide"); }

void AdController::ShowAdmobInterstitial() { Log::Info("---------- Show Admob Interstitial Ad"); }

}  // namespace sevens
