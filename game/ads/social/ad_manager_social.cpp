// AdManager's social actions: the follow pages, sharing through the phone's plug-in, toasts and
// the panel of follow buttons.
#include <string>

#include "engine/core/log.h"
#include "engine/services/plugin_bridge.h"
#include "engine/store/preferences.h"
#include "game/ads/ad_manager.h"
#include "game/ads/callbacks_controller.h"
#include "game/ads/social/social_btns_controller.h"
#include "game/ads/social/store_pages.h"
#include "game/ads/social/web_view_controller.h"

namespace sevens {
namespace {

constexpr float kRewardDelay = 2;

// The reward does not wait for the user to follow: opening the page earns it.
void Follow(AdManager& manager, const std::string& page, const char* usedKey, int rewardCoins) {
  // An empty page skips only the opening. The used key is still stored, so the panel's round moves
  // past this network.
  if (page.empty()) {
    Log::Warning(std::string("no page set for ") + usedKey + ": nothing to open");
  } else {
    OpenOutsidePage(page);
  }
  PreferenceStore& store = Preferences::Current();
  // The player's own action: kept even by a run that could not read the store.
  store.SetString(usedKey, "true", PreferenceStore::SetBy::Player);
  // The key must be set before this function returns: the click methods of SocialBtnsController
  // call GetBtnDisplay right after the follow action, and it reads the key to choose the next
  // network.
  store.Save();
  // A reward of zero or less starts no routine, so neither the wait nor the AddCoins log line
  // happens.
  if (rewardCoins > 0) {
    manager.StartRoutine(
        manager.AddCoinsWithDelay(kRewardDelay, rewardCoins, AdManager::RewardDescType::Sharing));
  }
}

}  // namespace

void AdManager::FBLike(int rewardCoins) {
  Follow(*this, socialPages.facebook, SocialBtnsController::kFacebookUsed, rewardCoins);
}

void AdManager::TwitterFollow(int rewardCoins) {
  Follow(*this, socialPages.twitter, SocialBtnsController::kTwitterUsed, rewardCoins);
}

void AdManager::YoutubeSubscribe(int rewardCoins) {
  Follow(*this, socialPages.youtube, SocialBtnsController::kYoutubeUsed, rewardCoins);
}

void AdManager::InstagramFollow(int rewardCoins) {
  Follow(*this, socialPages.instagram, SocialBtnsController::kInstagramUsed, rewardCoins);
}

// Calls the same plug-in class as WebViewController but goes to the bridge itself, so sharing does
// not depend on that component being present. No coins are added here.
void AdManager::ShareIT() {
  PluginHost* host = engine().Module<PluginHost>();
  if (!host) {
    Log::Warning("no plug-in bridge in this run: nothing shared");
    return;
  }
  // The enum crosses the bridge as a plain 32-bit integer, so renumbering RewardDescType changes
  // the value the plug-in receives.
  CallPluginStatic(host->bridge(), WebViewController::kPluginClass, "shareIt",
                   {static_cast<int32_t>(RewardDescType::Sharing)});
}

Routine AdManager::AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc) {
  co_await Wait(waitTime);
  Log::Info("----- AddCoins coins=" + std::to_string(coins) +
            " for=" + std::to_string(static_cast<int>(TypeofDesc)));
  // Looked up after the wait, not before it, because the controller may have appeared or gone in
  // the meantime. Without one the coins are logged above but not added.
  if (CallbacksController::instance) {
    CallbacksController::instance->AddCoins(coins, TypeofDesc, RewardType::Coins);
  }
}

// SocialBtnsController::Start also comes through here when OpenOnStart is set and a manager
// exists.
void AdManager::ShowSocialBtns() {
  if (SocialBtnsController::instance) {
    SocialBtnsController::instance->Open();
  } else {
    Log::Warning("no SocialBtnsController in this scene: no panel to show");
  }
}

void AdManager::HideSocialBtns() {
  if (SocialBtnsController::instance) SocialBtnsController::instance->Close();
}

void AdManager::ShowToast(const std::string& msg) {
  if (WebViewController::instance) {
    WebViewController::instance->ShowToastMsg(msg);
  } else {
    Log::Warning("no WebViewController: the toast is not shown");
  }
}

void AdManager::ShowAchievements() {}

void AdManager::ShowLeaderBoards() {}

}  // namespace sevens
