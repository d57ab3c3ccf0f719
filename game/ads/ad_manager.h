// The advertising placement manager that the screens call when a page opens, a goal is scored or
// the game is paused. It lives in the boot scene and survives every scene change. None of its
// operations returns anything a caller uses: a caller never waits for an advertisement.
#pragma once

#include <functional>

#include "engine/core/component.h"

namespace sevens {

using RewardVideoCallback = std::function<void(bool rewarded)>;

class AdManager : public Component {
  SEVENS_COMPONENT(AdManager)

  enum class PageType {
    Menu = 0,
    LvlSelection = 1,
    Upgrade = 2,
    InGame = 3,
    LC = 4,
    LF = 5,
    PreLF = 6
  };
  enum class RewardType {
    WelcomeGift = 0,
    Coins = 1,
    DoubleCoins = 2,
    Resume = 3,
    WatchVideoAgain = 4
  };
  enum class RewardDescType {
    WelcomeGift = 0,
    WatchVideo = 1,
    Sharing = 2,
    Rating = 3,
    Notification = 4,
    Other = 5
  };

  static AdManager* instance;

  void Awake() override;
  void OnDestroy() override;

  // A page has opened; LvlNo and score are accepted and not used.
  void RunActions(PageType CurrentPage, int LvlNo, int score);
  void RequestAd();
  void ShowAd();
  void ShowRewardVideo(int coins, RewardType type);
};

const char* PageTypeName(AdManager::PageType page);

}  // namespace sevens
