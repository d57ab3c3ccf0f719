// The reward hooks: where a rewarded video's outcome goes when no one-shot callback claims it,
// and the single entry point through which coins are credited (social rewards, notification
// rewards). The game keeps no coin balance and nothing reads one, so both are accepted and have
// no effect. It lives in the boot scene and survives every scene change.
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
