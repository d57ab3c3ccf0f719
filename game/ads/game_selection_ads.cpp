/*
 * Calls a facade method whose body is empty, so no ad appears.
 */
#include "game/ads/game_selection_ads.h"

#include "game/ads/ads_manager.h"

namespace sevens {

void GameSelectionAds::Start() { AdsManager::SharedObject()->ShowAdmobInterstitial(); }

}  // namespace sevens
