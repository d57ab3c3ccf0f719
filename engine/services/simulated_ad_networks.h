// Ad networks simulated the way their SDKs behave on a phone: a load takes a while and then
// fills or fails with a message; a show opens a full-screen ad over the game, which stands still
// under it (time scale 0, the application-pause hook called both ways); the person watching
// closes it early, watches to the end or clicks it; a network refuses to show while another
// full-screen ad is up. Everything runs on unscaled time from a seed of its own, so the game's
// random numbers are untouched, and every event waits in a queue emptied at the start of the
// frame (the set's BeginFrame, right after input): never inside the call that caused it.
//
// The set plays AdMob, IronSource and Brisa Ads, each a SimulatedAdNetwork
// (simulated_ad_network.h) that says what its SDK reports; this class keeps their ads, the
// screen they share and the person in front of it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/services/ad_networks.h"
#include "engine/services/ad_overlay.h"
#include "engine/services/ad_profile.h"

namespace sevens {

class SimulatedAdNetwork;

class SimulatedAdNetworks : public AdNetworkSet {
 public:
  SimulatedAdNetworks(Engine& engine, AdProfile profile, uint64_t seed);
  ~SimulatedAdNetworks() override;

  AdNetwork* Find(std::string_view name) override;
  void BeginFrame(Engine& engine) override;

  // The engine's ad networks when they are these; null when it runs others.
  static SimulatedAdNetworks* Of(const Engine& engine);

  AdProfile& profile() { return profile_; }
  void Seed(uint64_t seed) { random_.Seed(seed); }
  // What the creatives of a network are titled; its name until set.
  void SetCreativeTitle(std::string_view network, std::string title);

  // The full-screen ad on the screen, if any.
  bool adOnScreen() const { return showing_ != nullptr; }
  // Its network's and its kind's names; empty with none up.
  std::string adOnScreenNetwork() const;
  std::string adOnScreenFormat() const;
  // Full-screen ads opened since the start.
  int adsShown() const { return adsShown_; }
  bool bannerShown() const { return bannerShown_; }

  // What the person in front of the screen does: the close button (a skip before a video's
  // end), a click on the creative.
  void CloseAd();
  void ClickAd();
  // A tap on the banner: its network opens the advertiser's page and the person comes back a
  // second later.
  void ClickBanner();

  // For scripts: one setting of one kind of ad of one network (fill, showFailure, length,
  // viewerDelay, minLatency, maxLatency); false for an unknown name.
  bool Set(const std::string& network, const std::string& format, const std::string& setting,
           double value);
  bool SetViewer(const std::string& network, const std::string& format, const std::string& action);

  // What the networks are made of: an ad as the simulation keeps it, and the units that show it.
  class Ad;
  class Unit;

 private:
  friend class SimulatedAdNetwork;
  friend class Ad;
  friend class Unit;
  struct Showing;

  struct Pending {
    // The listener of a unit that may be gone by the time the event is due, or one kept until
    // then, as a placement's result callback is.
    std::weak_ptr<AdListener> listener;
    std::shared_ptr<AdListener> kept;
    AdEvent event;
  };

  double now() const { return clock_; }
  bool Busy() const { return showing_ || pendingShow_; }
  const AdFormatProfile& ProfileOf(const Ad& ad);
  std::string Title(const SimulatedAdNetwork& network) const;
  // A load that completes after the profile's latency, filled or not.
  void StartLoad(Ad& ad);
  // To every unit that hears `ad`; a network that reports only results sends none.
  void Emit(const Ad& ad, AdEvent event);
  void Post(std::shared_ptr<AdListener> listener, AdEvent event);
  // Asks for `ad` to be put on the screen at the next delivery point; false when refused.
  bool RequestShow(Ad& ad, const Unit& asking);
  void Open();
  void Advance();
  void BannerChanged();

  Engine& engine_;
  AdProfile profile_;
  Random random_;
  double clock_ = 0;
  std::vector<std::unique_ptr<SimulatedAdNetwork>> networks_;
  std::map<std::string, std::string, std::less<>> titles_;
  // Every ad, in the order they were made: the order loads complete in within a frame.
  std::vector<Ad*> ads_;
  std::vector<Pending> queue_;
  std::unique_ptr<Showing> pendingShow_;
  std::unique_ptr<Showing> showing_;
  // The banner whose advertiser the person is visiting, and when they come back.
  Ad* bannerVisited_ = nullptr;
  double backFromBannerAt_ = 0;
  float timeScaleBefore_ = 1;
  int adsShown_ = 0;
  bool bannerShown_ = false;
  AdOverlay overlay_;
};

}  // namespace sevens
