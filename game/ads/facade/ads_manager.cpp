/*
 * Creates the facade's single instance on first use and words its test reports, each an ad name
 * with a fixed ending, for SALogger.
 */
#include "game/ads/facade/ads_manager.h"

#include <cassert>

#include "game/diag/sa_logger.h"

namespace sevens {

AdsManager* AdsManager::instance = nullptr;
bool AdsManager::allowConstructor = false;

AdsManager* AdsManager::SharedObject() {
  if (!instance) {
    // The constructor asserts this flag, so it is raised only around the construction; builds with
    // NDEBUG drop the assert.
    allowConstructor = true;
    instance = new AdsManager();
    allowConstructor = false;
  }
  return instance;
}

AdsManager::AdsManager() {
  assert(allowConstructor &&
         "AdsManager: Use 'AdsManager.SharedObject()' instead of new 'AdsManager()'");
  loggerEnabled = true;
}

void AdsManager::TestAdFetched(const std::string& adName) { SALogger::Log(adName + " Fetched."); }
void AdsManager::TestAdShown(const std::string& adName) { SALogger::Log(adName + " Shown."); }
void AdsManager::TestAdDidHide(const std::string& adName) { SALogger::Log(adName + " Hide."); }

}  // namespace sevens
