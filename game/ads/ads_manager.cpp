#include "game/ads/ads_manager.h"

#include "engine/core/log.h"

namespace sevens {

AdsManager* AdsManager::instance = nullptr;

AdsManager* AdsManager::SharedObject() {
  if (!instance) instance = new AdsManager();
  return instance;
}

// The on-screen ad log window receives these once it exists; until then they go to the log.
void AdsManager::TestAdFetched(const std::string& adName) { Log::Info(adName + " Fetched."); }
void AdsManager::TestAdShown(const std::string& adName) { Log::Info(adName + " Shown."); }
void AdsManager::TestAdDidHide(const std::string& adName) { Log::Info(adName + " Hide."); }

}  // namespace sevens
