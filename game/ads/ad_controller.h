// The one component that talks to the ad networks of the live ad flow, known by the codes of
// ad_network_codes.h: it starts them, keeps the AdMob banner, loads and shows interstitials and
// rewarded videos, walking on to the other networks in a fixed order when the one asked for has
// nothing ready, and reports a rewarded video's outcome to the placement manager. It lives in
// the boot scene and survives every scene change.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/services/ad_networks.h"
#include "game/ads/ad_network_codes.h"

namespace sevens {

class AdNetworkModule;

class AdController : public Component {
  SEVENS_COMPONENT(AdController)

  static AdController* instance;

  // Ad requests carry nothing in this game: no targeting, no test devices.
  struct AdRequest {};

  // What each code of the rotation lists stands for; a row of a network of units serves once
  // the controller starts.
  std::vector<AdNetworkCode> networkCodes{DefaultAdNetworkCodes().begin(),
                                          DefaultAdNetworkCodes().end()};

  std::unique_ptr<AdUnit> AdmobInterstitial;
  // The AdMob rewarded-video singleton.
  std::unique_ptr<AdUnit> AdmobRewardBasedVideo;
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

  // The entry point of the network of `code` for that kind of ad; nothing for a code the table
  // lacks.
  void ShowFrom(int32_t code, AdFormat format);
  const AdNetworkCode* FindCode(int32_t code) const;

 private:
  // An ad of a network of units: loaded at start, after each show and when a walk finds it
  // missing.
  struct KeptAd {
    std::unique_ptr<AdUnit> unit;
    bool loading = false;
  };
  struct UnitsNetwork {
    int32_t code = kDisabledSlot;
    AdNetwork* network = nullptr;
    KeptAd interstitial;
    KeptAd video;
    KeptAd& kept(AdFormat format) {
      return format == AdFormat::RewardedVideo ? video : interstitial;
    }
  };

  AdNetwork* Network(AdNetworkCalls calls) const;
  void StartUnitsNetworks();
  UnitsNetwork* FindUnits(int32_t code);
  // The first step whose network serves shows; with none, the walk's notices.
  void Walk(const AdWalk& walk, AdFormat format);
  bool Serves(const AdWalkStep& step, AdFormat format);
  AdUnit* UnitOf(int32_t code, AdFormat format);
  bool UnitReady(int32_t code, AdFormat format);
  void ShowUnits(const AdNetworkCode& row, AdFormat format);
  // True, with `line` logged, while a rewarded video is being shown.
  bool VideoBlocked(std::string_view line);
  void Reload(KeptAd& kept);

  // AdMob's banner and interstitial events share these handlers; the banner is not subscribed to
  // its leaving-application event.
  void HandleAdmobEvent(const AdEvent& e);
  void HandleAdmobBannerEvent(const AdEvent& e);
  void HandleAdmobVideoEvent(const AdEvent& e);
  void HandleIronSourceInterstitialEvent(const AdEvent& e);
  void HandleIronSourceVideoEvent(const AdEvent& e);
  void HandleBrisaAdEvent(const AdEvent& e);
  void HandleBrisaVideoEvent(const AdEvent& e);
  void HandleUnitsEvent(int32_t code, AdFormat format, const AdEvent& e);
  void DestroyAdmobInterstitial();
  AdListener Listener(void (AdController::*handler)(const AdEvent&));

  AdNetworkModule* networks_ = nullptr;
  AdNetwork* admob_ = nullptr;
  AdNetwork* ironSource_ = nullptr;
  AdNetwork* brisa_ = nullptr;
  std::unique_ptr<AdUnit> ironSourceInterstitial_;
  std::unique_ptr<AdUnit> ironSourceVideo_;
  // Brisa Ads' default placement, and the named placement of the last rewarded video asked for.
  std::unique_ptr<AdUnit> brisaAd_;
  std::unique_ptr<AdUnit> brisaVideo_;
  std::vector<UnitsNetwork> unitsNetworks_;
};

}  // namespace sevens
