// The three advertising networks as their SDKs present themselves to a game: AdMob (banner,
// interstitial, rewarded video), IronSource (interstitial, rewarded video) and Brisa Ads
// (placements with a result callback). Every event and result reaches its listener on the main
// thread at one fixed point of the frame, never inside the call that caused it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sevens {

enum class AdFormat { Banner, Interstitial, RewardedVideo };

enum class AdEventType {
  Loaded,
  FailedToLoad,
  Opened,
  Started,
  Clicked,
  LeftApplication,
  Rewarded,
  Ended,
  ShowSucceeded,
  ShowFailed,
  Closed,
  AvailabilityChanged,
};

struct AdEvent {
  AdEventType type = AdEventType::Loaded;
  // Why a load or a show failed.
  std::string message;
  // What a rewarded video pays.
  double rewardAmount = 0;
  std::string rewardType;
  // For AvailabilityChanged.
  bool available = false;
};

using AdListener = std::function<void(const AdEvent&)>;

// One ad of one kind of one network: loads, says whether it is ready, shows.
class AdUnit {
 public:
  virtual ~AdUnit() = default;
  // Replaces the listener; events already queued go to the new one.
  virtual void SetListener(AdListener listener) = 0;
  virtual void Load() = 0;
  // True only when an ad is loaded and can be shown now.
  virtual bool IsReady() const = 0;
  virtual void Show() = 0;
  // Banners only: takes the banner off the screen until the next Show.
  virtual void Hide() = 0;
};

class AdmobSdk {
 public:
  virtual ~AdmobSdk() = default;
  virtual void Initialize(const std::string& appId) = 0;
  // A banner of the standard size at the top of the screen; it shows once it has loaded.
  virtual std::unique_ptr<AdUnit> CreateBanner(const std::string& unitId) = 0;
  // One interstitial: load it once, show it once, then let it go.
  virtual std::unique_ptr<AdUnit> CreateInterstitial(const std::string& unitId) = 0;
  // The rewarded-video singleton; Load with a unit id.
  virtual AdUnit& RewardBasedVideo() = 0;
  virtual void LoadRewardBasedVideo(const std::string& unitId) = 0;
};

class IronSourceSdk {
 public:
  virtual ~IronSourceSdk() = default;
  // Starts the units listed; a rewarded-video unit then loads its videos by itself.
  virtual void Init(const std::string& appKey, const std::vector<AdFormat>& units) = 0;
  virtual void ShouldTrackNetworkState(bool track) = 0;
  virtual AdUnit& Interstitial() = 0;
  // Its Load does nothing: the network keeps a video loaded on its own.
  virtual AdUnit& RewardedVideo() = 0;
  virtual void OnApplicationPause(bool isPaused) = 0;
  virtual void ValidateIntegration() = 0;
};

// Failed 0, Skipped 1, Finished 2, as the network numbers them.
enum class AdPlacementResult { Failed = 0, Skipped = 1, Finished = 2 };
using AdPlacementCallback = std::function<void(AdPlacementResult)>;

class BrisaSdk {
 public:
  virtual ~BrisaSdk() = default;
  virtual bool IsSupported() const = 0;
  // Starts loading the default placement (an interstitial) and the rewarded placement.
  virtual void Initialize(const std::string& gameId) = 0;
  // Whether the default placement has an ad.
  virtual bool IsReady() const = 0;
  virtual void Show(AdPlacementCallback done) = 0;
  virtual void Show(const std::string& placementId, AdPlacementCallback done) = 0;
};

// Where the game finds the three networks.
class AdNetworkServices {
 public:
  virtual ~AdNetworkServices() = default;
  virtual AdmobSdk& admob() = 0;
  virtual IronSourceSdk& ironSource() = 0;
  virtual BrisaSdk& brisa() = 0;
};

}  // namespace sevens
