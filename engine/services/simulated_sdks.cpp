// The networks the simulated set plays, each as its SDK reports:
// - AdMob: a banner and interstitials made afresh, one per load, and one rewarded video for the
//   whole app; a click on an ad takes the person out of the app.
// - IronSource: one interstitial and one rewarded video for the whole app; the video loads by
//   itself once the network has started with it, again after each show, and reports its
//   availability rather than a load; a refused show and a click are reported.
// - Brisa Ads: two placements, the default one ("video", an interstitial) and "rewardedVideo",
//   which load by themselves once the network has started and again after each show; a show
//   reports nothing but how it ended, and a placement of any other name fails every show.
#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "engine/services/simulated_ad_network.h"

namespace sevens {
namespace {

class SimulatedAdmob : public SimulatedAdNetwork {
 public:
  SimulatedAdmob(SimulatedAdNetworks& set, std::string_view name)
      : SimulatedAdNetwork(set, std::string(name), {.click = AdEventType::LeftApplication}),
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

class SimulatedIronSource : public SimulatedAdNetwork {
 public:
  SimulatedIronSource(SimulatedAdNetworks& set, std::string_view name)
      : SimulatedAdNetwork(set, std::string(name),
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

constexpr const char* kDefaultPlacement = "video";
constexpr const char* kRewardedPlacement = "rewardedVideo";

class SimulatedBrisa : public SimulatedAdNetwork {
 public:
  SimulatedBrisa(SimulatedAdNetworks& set, std::string_view name)
      : SimulatedAdNetwork(set, std::string(name), {.results = true, .click = std::nullopt}),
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

template <class Network>
std::unique_ptr<SimulatedAdNetwork> Make(SimulatedAdNetworks& set, std::string_view name) {
  return std::make_unique<Network>(set, name);
}

struct RosterEntry {
  std::string_view name;
  std::unique_ptr<SimulatedAdNetwork> (*make)(SimulatedAdNetworks&, std::string_view);
};

// A network of the simulation is its class and one line here.
constexpr std::array kRoster = {
    RosterEntry{"AdMob", &Make<SimulatedAdmob>},
    RosterEntry{"IronSource", &Make<SimulatedIronSource>},
    RosterEntry{"Brisa", &Make<SimulatedBrisa>},
};

}  // namespace

std::vector<std::string_view> SimulatedNetworkNames() {
  std::vector<std::string_view> names;
  for (const RosterEntry& entry : kRoster) names.push_back(entry.name);
  return names;
}

std::vector<std::unique_ptr<SimulatedAdNetwork>> SimulatedSdks(SimulatedAdNetworks& set) {
  std::vector<std::unique_ptr<SimulatedAdNetwork>> sdks;
  for (const RosterEntry& entry : kRoster) sdks.push_back(entry.make(set, entry.name));
  return sdks;
}

}  // namespace sevens
