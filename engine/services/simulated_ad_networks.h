// The three ad networks simulated the way their SDKs behave on a phone: a load takes a while and
// then fills or fails with a message; a show opens a full-screen ad over the game, which stands
// still under it (time scale 0, the application-pause hook called both ways); the person
// watching closes it early, watches to the end or clicks it; a network refuses to show while
// another full-screen ad is up. Everything runs on unscaled time from a seed of its own, so the
// game's random numbers are untouched, and every event waits in a queue emptied at the start of
// the frame (this module's BeginFrame, right after input): never inside the call that caused it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/services/ad_networks.h"
#include "engine/services/ad_overlay.h"
#include "engine/services/ad_profile.h"

namespace sevens {

class SimulatedAdNetworks : public EngineModule, public AdNetworkServices {
 public:
  SimulatedAdNetworks(Engine& engine, AdProfile profile, uint64_t seed);
  ~SimulatedAdNetworks() override;

  AdmobSdk& admob() override;
  IronSourceSdk& ironSource() override;
  BrisaSdk& brisa() override;

  void BeginFrame(Engine& engine) override;

  AdProfile& profile() { return profile_; }
  void Seed(uint64_t seed) { random_.Seed(seed); }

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

  class Unit;
  struct Showing;

 private:
  class Admob;
  class IronSource;
  class Brisa;
  friend class Unit;

  struct Pending {
    std::weak_ptr<AdListener> listener;
    AdEvent event;
    std::function<void()> call;
  };

  double now() const { return clock_; }
  bool Busy() const { return showing_ || pendingShow_; }
  // A load that completes after the profile's latency, filled or not.
  void StartLoad(Unit& unit);
  void Emit(const Unit& unit, AdEvent event);
  void Later(std::function<void()> call);
  // Asks for `unit` to be put on the screen at the next delivery point; false when refused.
  bool RequestShow(Unit& unit, AdPlacementCallback done);
  void Open();
  void Advance();
  void Finish(bool clicked);
  void BannerChanged();

  Engine& engine_;
  AdProfile profile_;
  Random random_;
  double clock_ = 0;
  std::unique_ptr<Admob> admob_;
  std::unique_ptr<IronSource> ironSource_;
  std::unique_ptr<Brisa> brisa_;
  std::vector<Unit*> units_;
  std::vector<Pending> queue_;
  std::unique_ptr<Showing> pendingShow_;
  std::unique_ptr<Showing> showing_;
  // The banner whose advertiser the person is visiting, and when they come back.
  Unit* bannerVisited_ = nullptr;
  double backFromBannerAt_ = 0;
  float timeScaleBefore_ = 1;
  int adsShown_ = 0;
  bool bannerShown_ = false;
  AdOverlay overlay_;
};

}  // namespace sevens
