// The advertising placement manager that the screens call when a page opens, a goal is scored or
// the game is paused. It walks two rotation lists of network codes (1 IronSource, 2 AdMob,
// 3 Brisa Ads, 0 a disabled slot) to pick who serves the next interstitial and the next rewarded
// video, keeps a minimum gap of game time between interstitials, honours the interstitial master
// switch, and routes a rewarded video's outcome to a one-shot callback or the reward hooks. It
// lives in the boot scene and survives every scene change. None of its operations returns
// anything a caller uses: a caller never waits for an advertisement.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

  std::vector<int32_t> RotationAdsList{1, 2, 3};
  std::vector<int32_t> RotationVideoAdsList{1, 2, 3};
  int32_t AdIndexAtRAdsList = 0;
  int32_t AdIndexAtVideoRAdsList = 0;
  int32_t RotationAdCheckCount = 0;
  int32_t RotationVideoAdCheckCount = 0;
  // Seconds of game time between two interstitial show attempts.
  int32_t AdDelay = 90;
  // Game time of the last show attempt; -AdDelay from creation, so the first is allowed.
  float LastAdShownTime = 0;
  RewardVideoCallback RewardSuccessEvent;

  // The name of the delayed load step that RequestAd schedules and cancels.
  static constexpr const char* kRequestAdWithDelay = "RequestAdWithDelay";

  // Boot: the loading overlay, the wait for the first scene, and the house ad (in
  // boot/ad_manager_boot.cpp, with Start and the scene-loaded subscription).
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
  int32_t AdsOnOff = 1;
  // Where the remote ad configuration is fetched from: this built-in address unless the launch
  // named another (GameSettings::adConfigUrl), which the boot scene sets as it builds the manager.
  std::string AllCommonUrl = kDefaultAllCommonUrl;
  // The wait for the first scene without a house-ad picture, in seconds.
  static constexpr float kFirstSceneWait = 8;
  // A host that cannot resolve: a plain run always fails the same way.
  static constexpr const char* kDefaultAllCommonUrl =
      "https://sevens-ads.invalid/ads2018/allcomman.xml";

  AdManager();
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

  // A page has opened; LvlNo and score are accepted and not used.
  void RunActions(PageType CurrentPage, int LvlNo, int score);
  // Prepares the next interstitial, no sooner than half the time left of the gap.
  void RequestAd();
  void RequestAdWithDelay();
  // Shows an interstitial now if the switch and the gap allow it.
  void ShowAd();
  void RequestRewardVideo();
  // coins and type are accepted and not used.
  void ShowRewardVideo(int coins, RewardType type);
  // As ShowRewardVideo, and hands the next outcome to SuccessCallback once.
  void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
  // The outcome of a rewarded video, from the networks.
  void VideoWatchedSuccessfully(bool isRewarded);

  void SetInitialAdIndex();
  void setNextInterstitialAdIndex();
  void setNextVideoAdIndex();

  bool isWifi_OR_Data_Availble();

  // Accepted and without effect in this game.
  void SubmitScore(int score);
  void ShowRatePopUp();
  void ShowSharePopUp();
  void UnlockAchievements(int LvlNo);
  void ShowLCMoreGames();
  void HideLCMoreGames();

  // Social actions: follow pages, sharing through the phone's plug-in, toasts and the panel of
  // follow buttons (in social/ad_manager_social.cpp).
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
  float Now() const;
  // The video network at the rotation's position, then one step on.
  void ShowNextRewardVideo();
  Subscription sceneLoaded_;
  // The wait for the first scene: when it began and how long it is, in game time.
  double waitStart_ = 0;
  float wait_ = 0;
  bool firstSceneSeen_ = false;
};

const char* PageTypeName(AdManager::PageType page);

// The rotation lists as scripts and logs write them: codes joined by commas ("1,2,3").
std::string RotationText(const std::vector<int32_t>& list);
// False, leaving `list` as it was, when the text is not such a list.
bool ParseRotation(const std::string& text, std::vector<int32_t>& list);

}  // namespace sevens
