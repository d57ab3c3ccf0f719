// The one component that talks to the three ad networks of the live ad flow (1 IronSource,
// 2 AdMob, 3 Brisa Ads): it starts them, keeps the AdMob banner, loads and shows interstitials
// and rewarded videos, falling back to the other networks in a fixed order when the one asked
// for has nothing ready, and reports a rewarded video's outcome to the placement manager. It
// lives in the boot scene and survives every scene change.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/services/ad_networks.h"

namespace sevens {

class AdController : public Component {
  SEVENS_COMPONENT(AdController)

  static AdController* instance;

  // Ad requests carry nothing in this game: no targeting, no test devices.
  struct AdRequest {};

  std::unique_ptr<AdUnit> AdmobInterstitial;
  AdUnit* AdmobRewardBasedVideo = nullptr;
  std::string AdmobAdUnitID;
  std::string AdmobRewardID;
  std::string AdmobBannerID;
  std::string BrisaGameID;
  std::string IronSourceID;
  std::unique_ptr<AdUnit> bannerView;
  std::string BrisaPlacementId = "rewardedVideo";
  bool IsBrisaVideoRequested = false;
  bool IsBrisaAdRequested = false;
  bool IsRequestedAdmobRewardBasedVideo = false;
  bool IsRewardVideoRequested = false;
  bool IsVideoRewarded = false;
  // Only ever set: once set they stay set for the run.
  bool IsEnableBrisaInterstital = false;
  bool IsEnableBrisaReward = false;
  int32_t RequestCount = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool isPaused) override;

  void RequestBanner();
  void bannershow();
  void bannerhide();
  AdRequest CreateAdRequest();

  void RequestAdmobInterstitial();
  void RequestAdmobRewardBasedVideo();
  void LoadIronSourceInterstitial();

  void ShowAdmobInterstitial();
  void ShowIronSourceInterstitial();
  void ShowBrisaAd();

  void ShowAdmobRewardBasedVideo();
  void ShowIronSourceRewardVideo();
  void ShowBrisaRewardedVideoAd();

  bool IsIronSourceInterstitialAvailable();
  bool IsIronSourceRewardVideoAvailable();
  void ValidateIntegration();

  // Brisa Ads' result callbacks of an interstitial and of a rewarded video.
  void AdCallbackhandler(AdPlacementResult result);
  void VideoAdCallbackhandler(AdPlacementResult result);

  // The networks this controller talks to; none until it has been created in a running engine.
  AdNetworkServices* networks() const { return networks_; }

 private:
  bool AdmobInterstitialLoaded() const;
  bool AdmobVideoLoaded() const;
  // AdMob's banner and interstitial events share these handlers; the banner is not subscribed to
  // its leaving-application event.
  void HandleAdmobEvent(const AdEvent& e);
  void HandleAdmobBannerEvent(const AdEvent& e);
  void HandleAdmobVideoEvent(const AdEvent& e);
  void HandleIronSourceInterstitialEvent(const AdEvent& e);
  void HandleIronSourceVideoEvent(const AdEvent& e);
  void DestroyAdmobInterstitial();
  AdListener Listener(void (AdController::*handler)(const AdEvent&));

  AdNetworkServices* networks_ = nullptr;
};

}  // namespace sevens
