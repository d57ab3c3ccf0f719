// The older multi-network advertising facade. Its show, hide and event operations have no effect
// in this game (live ads go through AdManager and AdController); it carries the network
// configuration that the ad log window reports, and its test reports write into that window.
// One instance per run, made on first use: the constructor is private, so no other code can make
// a second one (a misuse does not build, where a guarded constructor would log and quit at run
// time).
#pragma once

#include <string>

namespace sevens {

// The game's AdMob application id and AdMob's published test units, which the facade is
// configured with.
inline constexpr const char* kAdmobAccountId = "ca-app-pub-3940256099942544~3347511713";
inline constexpr const char* kAdmobTestBanner = "ca-app-pub-3940256099942544/6300978111";
inline constexpr const char* kAdmobTestInterstitial = "ca-app-pub-3940256099942544/1033173712";

class AdsManager {
 public:
  static AdsManager* SharedObject();

  virtual ~AdsManager() = default;
  AdsManager(const AdsManager&) = delete;
  AdsManager& operator=(const AdsManager&) = delete;

  virtual void onReceiveAd() {}
  virtual void onFailedToReceiveAd() {}

  void DisableTestMode() { testMode = false; }
  void DisableLogger() { loggerEnabled = false; }
  void SetTestAdDelay(float d) { delay = d; }

  // Reports to the ad log window: "NAME Fetched.", "NAME Shown.", "NAME Hide.".
  void TestAdFetched(const std::string& adName);
  void TestAdShown(const std::string& adName);
  void TestAdDidHide(const std::string& adName);

  void Initialize() {}
  void Init() {}
  void DidShowAd() {}
  void DidClick() {}
  void DidHideAd() {}
  void DidFailToShowAd(const std::string&) {}
  void DidCacheAd() {}
  void ShowAdBuddizInterstitial() {}
  void HideAdBuddizInterstitial() {}
  void ShowChartboostInterstitial() {}
  void HideChartboostInterstitial() {}
  void ShowHeyzapInterstitial() {}
  void HideHeyzapInterstitial() {}
  void ShowLeadboltInterstitial() {}
  void HideLeadboltInterstitial() {}
  void ShowStartAppInterstitial() {}
  void HideStartAppInterstitial() {}
  void ShowAdmobInterstitial() {}
  void HideAdmobInterstitial() {}
  void ShowAutoAd() {}
  void ShowBanner() {}
  void HideBanner() {}
  void ShowBrisaADS() {}
  void onModuleClosedEvent(const std::string&) {}
  void onModuleFailedEvent(const std::string&, const std::string&, bool) {}
  void onModuleLoadedEvent(const std::string&) {}
  void onModuleCachedEvent(const std::string&) {}

  static AdsManager* instance;
  // Set only while SharedObject constructs.
  static bool allowConstructor;

  bool testMode = false;
  bool loggerEnabled = true;
  float delay = 0;
  std::string admobAccountID;
  std::string admobBannerID;
  std::string admobIntertitialID;
  bool showBannerAtTop = false;
  std::string ChartboostAppID;
  std::string ChartboostAppSignature;
  std::string HeyzapPublisherID;
  std::string LeadboltApiKey;
  std::string AdBuddizPublisherKey;
  std::string StartAppID;
  std::string StartAppDeveloperID;
  std::string BrisaAdsId;

 private:
  AdsManager();
};

}  // namespace sevens
