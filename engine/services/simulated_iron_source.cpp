// IronSource as the simulation plays it: one interstitial and one rewarded video for the whole
// app; the video loads by itself once the network has started with it, again after each show,
// and reports its availability rather than a load; a refused show and a click are reported.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/services/simulated_ad_network.h"

namespace sevens {
namespace {

class SimulatedIronSource : public SimulatedAdNetwork {
 public:
  explicit SimulatedIronSource(SimulatedAdNetworks& set)
      : SimulatedAdNetwork(set, "IronSource",
                           {.refusals = true,
                            .showSuccess = true,
                            .videoProgress = true,
                            .click = AdEventType::Clicked}),
        interstitial_(*this, AdFormat::Interstitial, false),
        rewarded_(*this, AdFormat::RewardedVideo, true) {}

  void Initialize(const std::string& key, const std::vector<AdFormat>& formats) override {
    Log::Info("IronSource (simulated) initialised with " + key);
    const bool videos = formats.empty() || std::find(formats.begin(), formats.end(),
                                                     AdFormat::RewardedVideo) != formats.end();
    if (videos && rewarded_.state == Ad::State::Empty) StartLoad(rewarded_);
  }
  std::unique_ptr<AdUnit> CreateUnit(AdFormat format, const std::string&) override {
    switch (format) {
      case AdFormat::Interstitial: return View(interstitial_);
      case AdFormat::RewardedVideo: return View(rewarded_);
      case AdFormat::Banner: break;
    }
    return Own(format);
  }
  void ValidateIntegration() override {
    Log::Info("IronSource (simulated) integration: interstitial and rewarded-video units set up");
  }

 private:
  Ad interstitial_;
  Ad rewarded_;
};

}  // namespace

std::unique_ptr<SimulatedAdNetwork> MakeSimulatedIronSource(SimulatedAdNetworks& set) {
  return std::make_unique<SimulatedIronSource>(set);
}

}  // namespace sevens
