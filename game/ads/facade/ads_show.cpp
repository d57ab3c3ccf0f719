/*
 * Writes both settings into the shared AdsManager before its Initialize call, and forwards the two
 * button operations to that same object.
 */
#include "game/ads/facade/ads_show.h"

#include "game/ads/facade/ads_manager.h"

namespace sevens {

void adsShow::Awake() {
  AdsManager* ads = AdsManager::SharedObject();
  ads->admobIntertitialID = kAdmobTestInterstitial;
  ads->BrisaAdsId.clear();
  ads->Initialize();
}

void adsShow::callBrisaAds() { AdsManager::SharedObject()->ShowBrisaADS(); }

void adsShow::AdmobInterstital() { AdsManager::SharedObject()->ShowAdmobInterstitial(); }

}  // namespace sevens
