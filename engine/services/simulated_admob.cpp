// AdMob as the simulation plays it: a banner and interstitials made afresh, one per load, and one
// rewarded video for the whole app; a click on an ad takes the person out of the app.
#include "engine/core/log.h"
#include "engine/services/simulated_ad_network.h"

namespace sevens {
namespace {

class SimulatedAdmob : public SimulatedAdNetwork {
 public:
  explicit SimulatedAdmob(SimulatedAdNetworks& set)
      : SimulatedAdNetwork(set, "AdMob", {.click = AdEventType::LeftApplication}),
        rewarded_(*this, AdFormat::RewardedVideo, false) {}

  void Initialize(const std::string& key, const std::vector<AdFormat>&) override {
    Log::Info("AdMob (simulated) initialised with " + key);
  }
  std::unique_ptr<AdUnit> CreateUnit(AdFormat format, const std::string&) override {
    if (format == AdFormat::RewardedVideo) return View(rewarded_);
    return Own(format);
  }

 private:
  Ad rewarded_;
};

}  // namespace

std::unique_ptr<SimulatedAdNetwork> MakeSimulatedAdmob(SimulatedAdNetworks& set) {
  return std::make_unique<SimulatedAdmob>(set);
}

}  // namespace sevens
