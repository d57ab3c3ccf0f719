// Brisa Ads as the simulation plays it: two placements, the default one ("video", an
// interstitial) and "rewardedVideo", which load by themselves once the network has started and
// again after each show; a show reports nothing but how it ended. A placement of any other name
// fails every show.
#include "engine/core/log.h"
#include "engine/services/simulated_ad_network.h"

namespace sevens {
namespace {

constexpr const char* kDefaultPlacement = "video";
constexpr const char* kRewardedPlacement = "rewardedVideo";

class SimulatedBrisa : public SimulatedAdNetwork {
 public:
  explicit SimulatedBrisa(SimulatedAdNetworks& set)
      : SimulatedAdNetwork(set, "Brisa", {.results = true, .click = std::nullopt}),
        interstitial_(*this, AdFormat::Interstitial, true),
        rewarded_(*this, AdFormat::RewardedVideo, true) {}

  void Initialize(const std::string& key, const std::vector<AdFormat>&) override {
    Log::Info("Brisa Ads (simulated) initialised with " + key);
    for (Ad* ad : {&interstitial_, &rewarded_}) {
      if (ad->state == Ad::State::Empty) StartLoad(*ad);
    }
  }
  std::unique_ptr<AdUnit> CreateUnit(AdFormat format, const std::string& placement) override {
    if (placement == kRewardedPlacement ||
        (placement.empty() && format == AdFormat::RewardedVideo)) {
      return View(rewarded_);
    }
    if (placement == kDefaultPlacement || placement.empty()) return View(interstitial_);
    return std::make_unique<Missing>(*this, placement);
  }

 private:
  class Missing : public AdUnit {
   public:
    Missing(SimulatedBrisa& brisa, std::string placement)
        : brisa_(brisa), placement_(std::move(placement)) {}

    void SetListener(AdListener listener) override { *listener_ = std::move(listener); }
    void Load() override {}
    bool IsReady() const override { return false; }
    void Show() override {
      Log::Info("Brisa Ads (simulated): no placement named \"" + placement_ + "\"");
      AdEvent failed;
      failed.type = AdEventType::Result;
      failed.result = AdPlacementResult::Failed;
      brisa_.Post(listener_, failed);
    }
    void Hide() override {}

   private:
    SimulatedBrisa& brisa_;
    std::string placement_;
    std::shared_ptr<AdListener> listener_ = std::make_shared<AdListener>();
  };

  Ad interstitial_;
  Ad rewarded_;
};

}  // namespace

std::unique_ptr<SimulatedAdNetwork> MakeSimulatedBrisa(SimulatedAdNetworks& set) {
  return std::make_unique<SimulatedBrisa>(set);
}

}  // namespace sevens
