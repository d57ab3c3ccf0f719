/*
 * Plays three ad SDKs from a profile of latencies, fill rates and failure rates. A load takes a
 * unit from Empty through Loading to Ready, and a granted show request waits in pendingShow_ until
 * BeginFrame opens it. BeginFrame moves the clock on, settles due loads and the ad on the screen,
 * opens a waiting ad and then empties the queue, which is where listeners and placement callbacks
 * run. Units add themselves to the owner's list and take themselves out again, so the owner must
 * outlive them.
 */
#include "engine/services/simulated_ad_networks.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/services/network_reachability.h"

namespace sevens {
namespace {

// A network that keeps its own ads loaded tries again this long after a load that did not fill.
constexpr double kRetryAfterNoFill = 5;
// The simulated person closes a video this long after it ended, and a clicked ad a second after
// the click.
constexpr double kCloseAfterEnd = 0.5;
// Also how long a visit to a banner's advertiser lasts.
constexpr double kCloseAfterClick = 1;
// What a rewarded video of any network pays.
constexpr double kRewardAmount = 10;
constexpr const char* kRewardType = "coins";
constexpr const char* kOfflineMessage = "Network error: no internet connection";
constexpr const char* kBrisaDefaultPlacement = "video";
constexpr const char* kBrisaRewardedPlacement = "rewardedVideo";

// The codes the game knows the networks by, printed on the creatives.
int NetworkCode(AdNetworkId id) {
  switch (id) {
    case AdNetworkId::IronSource: return 1;
    case AdNetworkId::AdMob: return 2;
    case AdNetworkId::Brisa: return 3;
  }
  return 0;
}

std::string KindText(AdFormat f) {
  switch (f) {
    case AdFormat::Banner: return "Banner";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::RewardedVideo: return "Rewarded video";
  }
  return "";
}

std::string Title(AdNetworkId id) {
  return std::string(AdNetworkName(id)) + " - network " + std::to_string(NetworkCode(id));
}

AdEvent Event(AdEventType type, std::string message = {}) {
  AdEvent e;
  e.type = type;
  e.message = std::move(message);
  return e;
}

}  // namespace

// One full-screen ad, from the granted request until it closes. The network and format are copied
// from the unit because the game may destroy the unit meanwhile: `unit` then turns null and the ad
// runs on without it.
struct SimulatedAdNetworks::Showing {
  SimulatedAdNetworks::Unit* unit = nullptr;
  AdNetworkId network;
  AdFormat format;
  AdPlacementCallback done;
  double openedAt = 0;
  bool ended = false;
  bool clicked = false;
  double clickedAt = 0;
};

// One ad slot and its load state. The owner keeps plain pointers to units, so the destructor has
// to clear each of them.
class SimulatedAdNetworks::Unit : public AdUnit {
 public:
  enum class State { Empty, Loading, Ready, Showing };

  Unit(SimulatedAdNetworks& owner, AdNetworkId network, AdFormat format, bool reloadsItself)
      : owner_(owner), network_(network), format_(format), reloadsItself_(reloadsItself) {
    owner_.units_.push_back(this);
  }
  ~Unit() override {
    // Leaves the list first, so that BannerChanged below cannot choose the unit being destroyed.
    std::erase(owner_.units_, this);
    for (Showing* s : {owner_.pendingShow_.get(), owner_.showing_.get()}) {
      if (s && s->unit == this) s->unit = nullptr;
    }
    if (owner_.bannerVisited_ == this) owner_.bannerVisited_ = nullptr;
    if (format_ == AdFormat::Banner) owner_.BannerChanged();
  }

  // Replaces the function inside the shared object, not the object, so events already queued go to
  // the new listener, or nowhere if it is empty.
  void SetListener(AdListener listener) override { *listener_ = std::move(listener); }
  void Load() override {
    // A unit that is Loading or Ready ignores the call, so repeated loads neither restart the
    // latency nor draw more random numbers.
    if (!reloadsItself_ && state_ == State::Empty) owner_.StartLoad(*this);
  }
  bool IsReady() const override { return state_ == State::Ready; }
  void Show() override {
    // For a banner, showing is only a wish: it may be made before the load is done, and
    // BannerChanged puts the two together.
    if (format_ == AdFormat::Banner) {
      wantShown_ = true;
      owner_.BannerChanged();
      return;
    }
    owner_.RequestShow(*this, nullptr);
  }
  void Hide() override {
    if (format_ != AdFormat::Banner) return;
    wantShown_ = false;
    owner_.BannerChanged();
  }

  SimulatedAdNetworks& owner_;
  const AdNetworkId network_;
  const AdFormat format_;
  // IronSource's rewarded videos and Brisa Ads' placements load by themselves.
  const bool reloadsItself_;
  State state_ = State::Empty;
  // A time on the owner's clock_, meaningful only while Loading.
  double loadDueAt_ = 0;
  // Drawn when the load starts; whether the network is reachable is asked only when the load falls
  // due.
  bool loadFills_ = false;
  // A banner shows once loaded unless hidden.
  bool wantShown_ = true;
  // The queue holds this weakly, so destroying the unit drops its undelivered events.
  std::shared_ptr<AdListener> listener_ = std::make_shared<AdListener>();
};

// Banners and interstitials belong to the caller, a new unit for each call, while the one rewarded
// unit serves every ad unit id.
class SimulatedAdNetworks::Admob : public AdmobSdk {
 public:
  explicit Admob(SimulatedAdNetworks& owner)
      : owner_(owner), rewarded_(owner, AdNetworkId::AdMob, AdFormat::RewardedVideo, false) {}
  void Initialize(const std::string& appId) override {
    Log::Info("AdMob (simulated) initialised with " + appId);
  }
  std::unique_ptr<AdUnit> CreateBanner(const std::string&) override {
    return std::make_unique<Unit>(owner_, AdNetworkId::AdMob, AdFormat::Banner, false);
  }
  std::unique_ptr<AdUnit> CreateInterstitial(const std::string&) override {
    return std::make_unique<Unit>(owner_, AdNetworkId::AdMob, AdFormat::Interstitial, false);
  }
  AdUnit& RewardBasedVideo() override { return rewarded_; }
  void LoadRewardBasedVideo(const std::string&) override { rewarded_.Load(); }

 private:
  SimulatedAdNetworks& owner_;
  Unit rewarded_;
};

class SimulatedAdNetworks::IronSource : public IronSourceSdk {
 public:
  explicit IronSource(SimulatedAdNetworks& owner)
      : owner_(owner),
        interstitial_(owner, AdNetworkId::IronSource, AdFormat::Interstitial, false),
        rewarded_(owner, AdNetworkId::IronSource, AdFormat::RewardedVideo, true) {}
  void Init(const std::string& appKey, const std::vector<AdFormat>& units) override {
    Log::Info("IronSource (simulated) initialised with " + appKey);
    const bool videos =
        std::find(units.begin(), units.end(), AdFormat::RewardedVideo) != units.end();
    // Calls StartLoad directly because Load does nothing on a unit that reloads itself. The Empty
    // check keeps a second Init from restarting a load or discarding a ready ad.
    if (videos && rewarded_.state_ == Unit::State::Empty) owner_.StartLoad(rewarded_);
  }
  void ShouldTrackNetworkState(bool) override {}
  AdUnit& Interstitial() override { return interstitial_; }
  AdUnit& RewardedVideo() override { return rewarded_; }
  void OnApplicationPause(bool) override {}
  void ValidateIntegration() override {
    Log::Info("IronSource (simulated) integration: interstitial and rewarded-video units set up");
  }

 private:
  SimulatedAdNetworks& owner_;
  Unit interstitial_;
  Unit rewarded_;
};

class SimulatedAdNetworks::Brisa : public BrisaSdk {
 public:
  explicit Brisa(SimulatedAdNetworks& owner)
      : owner_(owner),
        interstitial_(owner, AdNetworkId::Brisa, AdFormat::Interstitial, true),
        rewarded_(owner, AdNetworkId::Brisa, AdFormat::RewardedVideo, true) {}
  bool IsSupported() const override { return owner_.profile_.brisa.supported; }
  void Initialize(const std::string& gameId) override {
    Log::Info("Brisa Ads (simulated) initialised with " + gameId);
    // Starts the cycle for both placements; after this they reload by themselves after a no-fill,
    // a failed show or a close.
    for (Unit* u : {&interstitial_, &rewarded_}) {
      if (u->state_ == Unit::State::Empty) owner_.StartLoad(*u);
    }
  }
  bool IsReady() const override { return interstitial_.IsReady(); }
  void Show(AdPlacementCallback done) override {
    owner_.RequestShow(interstitial_, std::move(done));
  }
  void Show(const std::string& placementId, AdPlacementCallback done) override {
    if (placementId == kBrisaRewardedPlacement) {
      owner_.RequestShow(rewarded_, std::move(done));
    } else if (placementId == kBrisaDefaultPlacement) {
      owner_.RequestShow(interstitial_, std::move(done));
    } else {
      Log::Info("Brisa Ads (simulated): no placement named \"" + placementId + "\"");
      // Even an unknown placement answers through the queue, so the caller's callback never runs
      // inside Show.
      owner_.Later([done = std::move(done)] {
        if (done) done(AdPlacementResult::Failed);
      });
    }
  }

 private:
  SimulatedAdNetworks& owner_;
  Unit interstitial_;
  Unit rewarded_;
};

SimulatedAdNetworks::SimulatedAdNetworks(Engine& engine, AdProfile profile, uint64_t seed)
    : engine_(engine),
      profile_(std::move(profile)),
      random_(seed),
      overlay_(
          engine, [this] { CloseAd(); }, [this] { ClickAd(); }, [this] { ClickBanner(); }) {
  // Built in the body because the units inside add themselves to units_, which is declared after
  // these pointers and does not exist yet while they are initialised.
  admob_ = std::make_unique<Admob>(*this);
  ironSource_ = std::make_unique<IronSource>(*this);
  brisa_ = std::make_unique<Brisa>(*this);
}

SimulatedAdNetworks::~SimulatedAdNetworks() {
  // The SDK objects must go while units_ and the showings still exist, since ~Unit uses them. Left
  // to the reverse order of declaration, units_ would be destroyed before the units.
  pendingShow_.reset();
  showing_.reset();
  brisa_.reset();
  ironSource_.reset();
  admob_.reset();
}

AdmobSdk& SimulatedAdNetworks::admob() { return *admob_; }
IronSourceSdk& SimulatedAdNetworks::ironSource() { return *ironSource_; }
BrisaSdk& SimulatedAdNetworks::brisa() { return *brisa_; }

std::string SimulatedAdNetworks::adOnScreenNetwork() const {
  return showing_ ? std::string(AdNetworkName(showing_->network)) : std::string();
}

std::string SimulatedAdNetworks::adOnScreenFormat() const {
  return showing_ ? std::string(AdFormatName(showing_->format)) : std::string();
}

void SimulatedAdNetworks::StartLoad(Unit& unit) {
  const AdFormatProfile& p = profile_.network(unit.network_).format(unit.format_);
  unit.state_ = Unit::State::Loading;
  // The latency lies between the two limits: with a minimum of 1, a maximum of 3 and a draw of
  // 0.25, the load falls due 1.5 seconds from now.
  unit.loadDueAt_ =
      now() + p.minLatency + (p.maxLatency - p.minLatency) * static_cast<double>(random_.Value());
  // With a fill of 0.8, a draw of 0.79 fills and a draw of 0.8 does not. The order of the two
  // draws matters for repeating a run from its seed.
  unit.loadFills_ = static_cast<double>(random_.Value()) < p.fill;
}

void SimulatedAdNetworks::Emit(const Unit& unit, AdEvent event) {
  queue_.push_back({unit.listener_, std::move(event), nullptr});
}

void SimulatedAdNetworks::Later(std::function<void()> call) {
  queue_.push_back({{}, {}, std::move(call)});
}

// Checks that the screen is free, then that an ad is ready, and only then draws for a failure, so
// refusals of the first two kinds use no random number. On success the ad is only parked, and Open
// puts it up.
bool SimulatedAdNetworks::RequestShow(Unit& unit, AdPlacementCallback done) {
  const bool brisa = unit.network_ == AdNetworkId::Brisa;
  // Each network reports a refusal its own way: Brisa through the placement callback, IronSource
  // with a ShowFailed event, AdMob with the log line alone. It moves `done` away, so it may be
  // called only once per request.
  auto refuse = [&](const std::string& why) {
    Log::Info(std::string(AdNetworkName(unit.network_)) + " (simulated): show refused: " + why);
    if (brisa) {
      Later([done = std::move(done)] {
        if (done) done(AdPlacementResult::Failed);
      });
    } else if (unit.network_ == AdNetworkId::IronSource) {
      Emit(unit, Event(AdEventType::ShowFailed, why));
    }
    return false;
  };
  if (Busy()) return refuse("another ad is on the screen");
  if (!unit.IsReady()) return refuse("no ad loaded");
  const AdFormatProfile& p = profile_.network(unit.network_).format(unit.format_);
  if (static_cast<double>(random_.Value()) < p.showFailure) {
    // A failed show uses up the ad. A unit that reloads itself starts again at once; any other
    // stays Empty until the game calls Load.
    unit.state_ = Unit::State::Empty;
    if (unit.reloadsItself_) StartLoad(unit);
    return refuse("the ad failed to show");
  }
  // Set before the ad is visible, so the unit stops being ready, and Busy turns other requests
  // away, from this moment.
  unit.state_ = Unit::State::Showing;
  pendingShow_ = std::make_unique<Showing>();
  pendingShow_->unit = &unit;
  pendingShow_->network = unit.network_;
  pendingShow_->format = unit.format_;
  pendingShow_->done = std::move(done);
  return true;
}

void SimulatedAdNetworks::Open() {
  showing_ = std::move(pendingShow_);
  Showing& s = *showing_;
  s.openedAt = now();
  ++adsShown_;
  overlay_.Open(Title(s.network), KindText(s.format), s.format == AdFormat::RewardedVideo);
  Log::Info(std::string(AdNetworkName(s.network)) + " (simulated) " +
            AdFormatName(s.format).data() + " on the screen");
  // The game stands still under the ad, as a phone pauses it while the ad's activity is up.
  timeScaleBefore_ = engine_.time().timeScale;
  // The ad itself keeps running, since clock_ adds up unscaled time.
  engine_.time().timeScale = 0;
  engine_.ApplicationPause(true);
  // Brisa sends no events and reports once, through the callback, when the ad closes. A null unit
  // was destroyed between the request and now.
  if (!s.unit || s.network == AdNetworkId::Brisa) return;
  const bool video = s.format == AdFormat::RewardedVideo;
  Emit(*s.unit, Event(AdEventType::Opened));
  if (s.network == AdNetworkId::IronSource && !video) {
    Emit(*s.unit, Event(AdEventType::ShowSucceeded));
  }
  if (video) Emit(*s.unit, Event(AdEventType::Started));
  // The unit's ad is now in use; Advance announces availability again when the reload after
  // closing fills.
  if (s.network == AdNetworkId::IronSource && video) {
    AdEvent e = Event(AdEventType::AvailabilityChanged);
    e.available = false;
    Emit(*s.unit, e);
  }
}

// One step of simulated time: due loads first, then the return from a banner's page, then the ad
// on the screen and its viewer.
void SimulatedAdNetworks::Advance() {
  for (Unit* u : std::vector<Unit*>(units_)) {
    if (u->state_ != Unit::State::Loading || now() < u->loadDueAt_) continue;
    const AdFormatProfile& p = profile_.network(u->network_).format(u->format_);
    // An SDK with no network to ask gets no ad, whatever the profile says.
    const bool online = NetworkReachability::IsReachable();
    if (u->loadFills_ && online) {
      u->state_ = Unit::State::Ready;
      if (u->network_ == AdNetworkId::IronSource && u->format_ == AdFormat::RewardedVideo) {
        AdEvent e = Event(AdEventType::AvailabilityChanged);
        e.available = true;
        Emit(*u, e);
      } else {
        Emit(*u, Event(AdEventType::Loaded));
      }
      if (u->format_ == AdFormat::Banner) BannerChanged();
    } else if (u->reloadsItself_) {
      // The pause comes on top of a freshly drawn latency: with a latency of 2 the next result is
      // due 7 seconds from now. The listener hears nothing of the failed load.
      StartLoad(*u);
      u->loadDueAt_ += kRetryAfterNoFill;
    } else {
      // Back to Empty, so that the game's next Load is accepted.
      u->state_ = Unit::State::Empty;
      Emit(*u, Event(AdEventType::FailedToLoad, online ? p.noFillMessage : kOfflineMessage));
    }
  }
  // Stands before the early return below, so a visit ends even with no full-screen ad up.
  if (bannerVisited_ && now() >= backFromBannerAt_) {
    Emit(*std::exchange(bannerVisited_, nullptr), Event(AdEventType::Closed));
  }
  if (!showing_) return;
  Showing& s = *showing_;
  const AdFormatProfile& p = profile_.network(s.network).format(s.format);
  const double elapsed = now() - s.openedAt;
  // Interstitials of AdMob and IronSource have no end to reach, so `ended` stays false for them.
  const bool runsALength = s.format == AdFormat::RewardedVideo || s.network == AdNetworkId::Brisa;
  overlay_.Progress(elapsed, p.length);
  if (runsALength && !s.ended && elapsed >= p.length) {
    // Set once per ad, so the reward is sent once. It is earned at the end of the video, not at
    // the close: an ad closed earlier sends none.
    s.ended = true;
    if (s.unit && s.format == AdFormat::RewardedVideo && s.network != AdNetworkId::Brisa) {
      if (s.network == AdNetworkId::IronSource) Emit(*s.unit, Event(AdEventType::Ended));
      AdEvent e = Event(AdEventType::Rewarded);
      e.rewardAmount = kRewardAmount;
      e.rewardType = kRewardType;
      Emit(*s.unit, e);
    }
  }
  if (!profile_.simulatedViewer) return;
  // CloseAd destroys the showing that `s` refers to, so nothing may read `s` after it.
  switch (p.viewer) {
    case AdViewerAction::None: break;
    case AdViewerAction::Close:
      if (elapsed >= p.viewerDelay) CloseAd();
      break;
    case AdViewerAction::Watch:
      // With a length of 30 the ad closes at 30.5 seconds; an interstitial without a length closes
      // after viewerDelay instead.
      if (runsALength ? s.ended && elapsed >= p.length + kCloseAfterEnd : elapsed >= p.viewerDelay)
        CloseAd();
      break;
    case AdViewerAction::Click:
      if (!s.clicked && elapsed >= p.viewerDelay) ClickAd();
      // With a viewerDelay of 2 the click comes at 2 seconds and the close at about 3, since a
      // click made just above cannot meet this test in the same step.
      if (s.clicked && now() >= s.clickedAt + kCloseAfterClick) CloseAd();
      break;
  }
}

void SimulatedAdNetworks::CloseAd() {
  if (!showing_) return;
  // Taken out of showing_ first, so a second CloseAd made from the pause hook below finds no ad
  // and returns.
  std::unique_ptr<Showing> s = std::move(showing_);
  overlay_.Close();
  // Overwrites whatever time scale was set while the ad was up.
  engine_.time().timeScale = timeScaleBefore_;
  engine_.ApplicationPause(false);
  if (s->network == AdNetworkId::Brisa) {
    // A Brisa ad of length 30 closed at 5 seconds gives Skipped, and one closed at 30 or later,
    // once Advance has marked its end, gives Finished.
    const AdPlacementResult result =
        s->ended ? AdPlacementResult::Finished : AdPlacementResult::Skipped;
    Later([done = std::move(s->done), result] {
      if (done) done(result);
    });
  } else if (s->unit) {
    Emit(*s->unit, Event(AdEventType::Closed));
  }
  if (Unit* u = s->unit) {
    u->state_ = Unit::State::Empty;
    if (u->reloadsItself_) StartLoad(*u);
  }
}

void SimulatedAdNetworks::ClickAd() {
  // Later clicks are ignored, so they cannot push back the close that is timed from clickedAt.
  if (!showing_ || showing_->clicked) return;
  showing_->clicked = true;
  showing_->clickedAt = now();
  Unit* u = showing_->unit;
  if (!u) return;
  if (u->network_ == AdNetworkId::AdMob) Emit(*u, Event(AdEventType::LeftApplication));
  if (u->network_ == AdNetworkId::IronSource) Emit(*u, Event(AdEventType::Clicked));
}

void SimulatedAdNetworks::ClickBanner() {
  if (bannerVisited_) return;
  for (Unit* u : units_) {
    if (u->format_ != AdFormat::Banner || !u->wantShown_ || !u->IsReady()) continue;
    bannerVisited_ = u;
    // Advance sends the matching Closed event once the clock reaches this time; until then further
    // taps are ignored.
    backFromBannerAt_ = now() + kCloseAfterClick;
    Emit(*u, Event(AdEventType::Opened));
    Emit(*u, Event(AdEventType::LeftApplication));
    return;
  }
}

// Works out the banner afresh from all units. It has to be called whenever a banner's wish,
// readiness or existence changes.
void SimulatedAdNetworks::BannerChanged() {
  const Unit* shown = nullptr;
  for (const Unit* u : units_) {
    if (u->format_ == AdFormat::Banner && u->wantShown_ && u->IsReady()) shown = u;
  }
  bannerShown_ = shown != nullptr;
  if (shown) {
    overlay_.ShowBanner(Title(shown->network_) + "  -  " + KindText(AdFormat::Banner));
  } else {
    overlay_.HideBanner();
  }
}

// The order matters: the clock first, as all times below are read from it, and the queue last, so
// that events raised in this frame's steps are delivered in this frame.
void SimulatedAdNetworks::BeginFrame(Engine& engine) {
  clock_ += engine.time().unscaledDeltaTime;
  // The back key closes an interstitial, as on a phone; a video plays on until its end.
  Input* input = engine.Module<Input>();
  // The length does not protect a Brisa interstitial: the key closes it early and the result is
  // Skipped.
  if (showing_ && input && input->KeyWentDownUnderOverlay(KeyCode::Escape) &&
      (showing_->format != AdFormat::RewardedVideo || showing_->ended)) {
    // The press closed the ad; the game under it must not read it as its own back key.
    input->ConsumeKeyDown(KeyCode::Escape);
    CloseAd();
  }
  Advance();
  // Comes after Advance, so a new ad is first measured in the next frame, and before the queue, so
  // its Opened event goes out in this one.
  if (pendingShow_ && !showing_) Open();
  // What a handler causes waits for the next frame.
  for (Pending& p : std::exchange(queue_, {})) {
    // Entries made by Later carry a call, those made by Emit a listener. The lock fails if the
    // unit is gone, even if an earlier handler in this loop destroyed it.
    if (p.call) {
      p.call();
    } else if (auto listener = p.listener.lock(); listener && *listener) {
      (*listener)(p.event);
    }
  }
}

// Latency and fill are read when a load starts, so one under way keeps its old result. Length and
// viewerDelay are read every frame and also affect the ad on the screen.
bool SimulatedAdNetworks::Set(const std::string& network, const std::string& format,
                              const std::string& setting, double value) {
  const auto id = AdNetworkIdFromName(network);
  const auto f = AdFormatFromName(format);
  if (!id || !f) return false;
  AdFormatProfile& p = profile_.network(*id).format(*f);
  if (setting == "fill") {
    p.fill = value;
  } else if (setting == "showFailure") {
    p.showFailure = value;
  } else if (setting == "length") {
    p.length = value;
  } else if (setting == "viewerDelay") {
    p.viewerDelay = value;
  } else if (setting == "minLatency") {
    p.minLatency = value;
  } else if (setting == "maxLatency") {
    p.maxLatency = value;
  } else {
    return false;
  }
  return true;
}

bool SimulatedAdNetworks::SetViewer(const std::string& network, const std::string& format,
                                    const std::string& action) {
  const auto id = AdNetworkIdFromName(network);
  const auto f = AdFormatFromName(format);
  const auto a = AdViewerActionFromName(action);
  if (!id || !f || !a) return false;
  // Takes effect on an ad already up, but only while the profile's simulatedViewer is on.
  profile_.network(*id).format(*f).viewer = *a;
  return true;
}

}  // namespace sevens
