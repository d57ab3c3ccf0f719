// One network of the simulated set: how it starts, which of its ads a unit names, and what its
// SDK reports as those ads load, open, end, are clicked and close. The set does the rest (load
// times and fill from the profile, the screen, the person watching), so a network of its own is
// a name, its reports and its units.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/ad_networks.h"
#include "engine/services/simulated_ad_networks.h"

namespace sevens {

class SimulatedAdNetwork : public AdNetwork {
 public:
  // What the network reports besides loads, opens and closes.
  struct Reports {
    // A show ends in a result, and that is all the network reports (placements).
    bool results = false;
    // A refused show reports ShowFailed.
    bool refusals = false;
    // An interstitial that opens reports ShowSucceeded too.
    bool showSuccess = false;
    // A rewarded video reports its availability (in place of Loaded) and its end.
    bool videoProgress = false;
    // What a click on the creative reports, if anything.
    std::optional<AdEventType> click;
  };

  SimulatedAdNetwork(SimulatedAdNetworks& set, std::string name, Reports reports);

  std::string_view name() const override { return name_; }
  // As the profile says.
  bool IsSupported() const override;
  void ShouldTrackNetworkState(bool) override {}
  void OnApplicationPause(bool) override {}
  void ValidateIntegration() override {}

  const Reports& reports() const { return reports_; }

 protected:
  using Ad = SimulatedAdNetworks::Ad;

  // A unit that hears and shows this network's `ad`.
  std::unique_ptr<AdUnit> View(Ad& ad);
  // A unit with an ad of its own, let go with it.
  std::unique_ptr<AdUnit> Own(AdFormat format);
  void StartLoad(Ad& ad);
  // Queues `event` for `listener`, kept until it is due.
  void Post(std::shared_ptr<AdListener> listener, AdEvent event);

 private:
  friend class SimulatedAdNetworks::Ad;

  SimulatedAdNetworks& set_;
  std::string name_;
  Reports reports_;
};

// One ad of one kind of one network as the simulation keeps it: empty, loading, loaded or on
// the screen.
class SimulatedAdNetworks::Ad {
 public:
  enum class State { Empty, Loading, Ready, Showing };

  // `reloadsItself`: loads again by itself after each show and each load that did not fill.
  Ad(SimulatedAdNetwork& network, AdFormat format, bool reloadsItself);
  ~Ad();
  Ad(const Ad&) = delete;
  Ad& operator=(const Ad&) = delete;

  SimulatedAdNetworks& set;
  SimulatedAdNetwork& network;
  const AdFormat format;
  const bool reloadsItself;
  State state = State::Empty;
  double loadDueAt = 0;
  bool loadFills = false;
  // A banner shows once loaded unless hidden.
  bool wantShown = true;
  // The units that hear it.
  std::vector<Unit*> units;
};

// The networks the set plays (AdMob, IronSource, Brisa Ads), in the order their ads are made.
std::vector<std::unique_ptr<SimulatedAdNetwork>> SimulatedSdks(SimulatedAdNetworks& set);

}  // namespace sevens
