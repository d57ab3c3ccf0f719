// Advertising networks as a game meets them, whatever the SDK behind each: a network has a name,
// starts with a key, and hands out one unit per ad it loads and shows. The engine's networks are
// one set, given at start (RuntimeOptions::adNetworks) and found by name. Every event and result
// reaches its listener on the main thread at the set's point of the frame, never inside the call
// that caused it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sevens {

class Engine;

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
  // How a show of a placement ended, in `result`: all a placement-based network reports.
  Result,
};

// Failed 0, Skipped 1, Finished 2, as placement-based networks number them.
enum class AdPlacementResult { Failed = 0, Skipped = 1, Finished = 2 };

struct AdEvent {
  AdEventType type = AdEventType::Loaded;
  // Why a load or a show failed.
  std::string message;
  // What a rewarded video pays.
  double rewardAmount = 0;
  std::string rewardType;
  // For AvailabilityChanged.
  bool available = false;
  // For Result.
  AdPlacementResult result = AdPlacementResult::Failed;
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

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  // The name the network goes by ("AdMob").
  virtual std::string_view name() const = 0;
  // Whether the network runs on this device.
  virtual bool IsSupported() const = 0;
  // Starts it with its app key or game id for the kinds of ad listed, none for every kind it
  // serves; a network may be started more than once.
  virtual void Initialize(const std::string& key, const std::vector<AdFormat>& formats) = 0;
  // A unit of one kind of ad; `unit` is its unit id or placement, empty for the network's own.
  // A network that keeps a single ad of a kind hands out views of it, and every view hears it.
  virtual std::unique_ptr<AdUnit> CreateUnit(AdFormat format, const std::string& unit) = 0;
  // Whether the network follows the device's connection by itself.
  virtual void ShouldTrackNetworkState(bool track) = 0;
  virtual void OnApplicationPause(bool isPaused) = 0;
  // Checks how the network is set up and logs what it finds.
  virtual void ValidateIntegration() = 0;
};

// The networks of one platform.
class AdNetworkSet {
 public:
  virtual ~AdNetworkSet() = default;
  // The network of that name; null when the set has none.
  virtual AdNetwork* Find(std::string_view name) = 0;
  // The set's point of the frame, right after input: the events due are delivered here.
  virtual void BeginFrame(Engine& engine) = 0;
};

}  // namespace sevens
