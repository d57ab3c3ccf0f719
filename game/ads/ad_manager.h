// The advertising placement manager that the screens call when a page opens, a goal is scored or
// the game is paused. It lives in the boot scene and survives every scene change. None of its
// operations returns anything a caller uses: a caller never waits for an advertisement.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/routine.h"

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

  // Boot: the loading overlay, the wait for the first scene, and the house ad.
  Handle<GameObject> Loading;
  float menuAdDelay = 1;
  bool IsMenuLoaded = false;
  bool IsMenuAdOpened = false;
  // The house-ad picture as a sprite name; empty when there is none.
  std::string menuAdImg;
  std::string MenuAdImgLink;
  std::string MenuAdLinkTo;
  int SessionCount = 0;
  // The interstitial master switch: 0 is off.
  int AdsOnOff = 1;
  // Where the remote ad configuration is fetched from.
  std::string AllCommonUrl = kDefaultAllCommonUrl;
  // The wait for the first scene without a house-ad picture, in seconds.
  static constexpr float kFirstSceneWait = 8;
  // A host that cannot resolve: a plain run always fails the same way.
  static constexpr const char* kDefaultAllCommonUrl =
      "https://sevens-ads.invalid/ads2018/allcomman.xml";

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void LoadFirstScene();
  Routine OpenMenuScene(float waitTime, bool IsFromXml);
  void OnSceneLoaded(const SceneInfo& scene);
  // The remote configuration has settled; with no picture on its way the wait ends now.
  void ConfigurationSettled(bool imagePending);
  // How far the wait for the first scene has gone, 0 to 1.
  float FirstSceneProgress() const;

  bool isWifi_OR_Data_Availble();
  void SetInitialAdIndex();

  // A page has opened; LvlNo and score are accepted and not used.
  void RunActions(PageType CurrentPage, int LvlNo, int score);
  void RequestAd();
  void ShowAd();
  void ShowRewardVideo(int coins, RewardType type);

  // Social actions: follow pages, sharing through the phone's plug-in, toasts and the panel of
  // follow buttons (in ad_manager_social.cpp).
  // The maker's pages, set by the scene.
  struct SocialPages {
    std::string facebook;
    std::string twitter;
    std::string youtube;
    std::string instagram;
  };
  SocialPages socialPages;
  // Each opens its page, marks the network used and, for a reward above 0, credits it 2 s later.
  void FBLike(int rewardCoins);
  void TwitterFollow(int rewardCoins);
  void YoutubeSubscribe(int rewardCoins);
  void InstagramFollow(int rewardCoins);
  void ShareIT();
  Routine AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc);
  void ShowSocialBtns();
  void HideSocialBtns();
  void ShowToast(const std::string& msg);
  // Accepted and without effect in this game.
  void ShowAchievements();
  void ShowLeaderBoards();
 private:
  Subscription sceneLoaded_;
  // The wait for the first scene: when it began and how long it is, in game time.
  double waitStart_ = 0;
  float wait_ = 0;
  bool firstSceneSeen_ = false;
};

const char* PageTypeName(AdManager::PageType page);

}  // namespace sevens
