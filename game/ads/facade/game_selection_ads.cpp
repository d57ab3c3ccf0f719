/*
 * Start forwards to the shared AdsManager and keeps no state here.
 */
#include "game/ads/facade/game_selection_ads.h"

#include "game/ads/facade/ads_manager.h"

namespace sevens {

void GameSelectionAds::Start() { AdsManager::SharedObject()->ShowAdmobInterstitial(); }

}  // namespace sevens
