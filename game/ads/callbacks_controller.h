// The reward hooks: where the coins of rewarded videos, follow actions and opened reminders are
// credited. The game keeps no coin balance, so the hooks do nothing yet; they are the one place
// a coin store would hang from.
#pragma once

#include "engine/core/component.h"
#include "game/ads/ad_manager.h"

namespace sevens {

class CallbacksController : public Component {
  SEVENS_COMPONENT(CallbacksController)

  static CallbacksController* instance;

  void Awake() override;
  void OnDestroy() override;

  void VideoRewardCallback(bool isRewarded);
  void AddCoins(int coins, AdManager::RewardDescType rewardDescType,
                AdManager::RewardType rewardType);
};

}  // namespace sevens
