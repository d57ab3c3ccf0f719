/*
 * Keeps the current placement manager reachable through a static pointer and answers whether the
 * network is reachable; the page, request and show calls here only write to the log.
 */
#include "game/ads/ad_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/services/network_reachability.h"

namespace sevens {

AdManager* AdManager::instance = nullptr;

const char* PageTypeName(AdManager::PageType page) {
  switch (page) {
    case AdManager::PageType::Menu: return "Menu";
    case AdManager::PageType::LvlSelection: return "LvlSelection";
    case AdManager::PageType::Upgrade: return "Upgrade";
    case AdManager::PageType::InGame: return "InGame";
    case AdManager::PageType::LC: return "LC";
    case AdManager::PageType::LF: return "LF";
    case AdManager::PageType::PreLF: return "PreLF";
  }
  // Reached only by a value outside the enum, such as a cast integer, which is then named like
  // page 0.
  return "Menu";
}

void AdManager::Awake() { instance = this; }

void AdManager::OnDestroy() {
  // A newer manager may have taken the pointer in its Awake, and it must keep it.
  if (instance == this) instance = nullptr;
}

bool AdManager::isWifi_OR_Data_Availble() { return NetworkReachability::IsReachable(); }

void AdManager::SetInitialAdIndex() { Log::Info("----- SetInitialAdIndex"); }

void AdManager::RunActions(PageType CurrentPage, int /*LvlNo*/, int /*score*/) {
  Log::Info(std::string("----- RunActions pageType=") + PageTypeName(CurrentPage));
}

void AdManager::RequestAd() { Log::Info("----- RequestAd"); }

void AdManager::ShowAd() { Log::Info("----- ShowAd"); }

void AdManager::ShowRewardVideo(int coins, RewardType type) {
  // The type is logged as its number, so Resume appears as type=3.
  Log::Info("----- ShowRewardVideo coins=" + std::to_string(coins) +
            " type=" + std::to_string(static_cast<int>(type)));
}

}  // namespace sevens
