/*
 * Runs a set of make-believe ad networks on a clock of its own, moved forward once a frame. A load
 * or show request only changes an ad's state or fills the pending slot; BeginFrame then advances
 * the clock, settles loads and the ad on the screen, opens a pending show and last delivers the
 * queued events. Units are the game's handles on ads, and an ad and its units point at each other,
 * so each unhooks itself from the other when destroyed. One pending and one open showing are
 * shared by all the networks, which is why a show on one can be refused because of another.
 */
#include "engine/services/simulated_ad_networks.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/services/ad_network_module.h"
#include "engine/services/network_reachability.h"
#include "engine/services/simulated_ad_network.h"

namespace sevens {
namespace {

// A network that keeps its own ads loaded tries again this long after a load that did not fill.
constexpr double kRetryAfterNoFill = 5;
// The simulated person closes a video this long after it ended, and a clicked ad a second after
// the click.
constexpr double kCloseAfterEnd = 0.5;
// Also the length of a visit to a banner's advertiser, see ClickBanner.
constexpr double kCloseAfterClick = 1;
// What a rewarded video of any network pays.
constexpr double kRewardAmount = 10;
constexpr const char* kRewardType = "coins";
constexpr const char* kOfflineMessage = "Network error: no internet connection";

std::string KindText(AdFormat f) {
  switch (f) {
    case AdFormat::Banner: return "Banner";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::RewardedVideo: return "Rewarded video";
  }
  return "";
}

AdEvent Event(AdEventType type, std::string message = {}) {
  AdEvent e;
  e.type = type;
  e.message = std::move(message);
  return e;
}

AdEvent Result(AdPlacementResult result) {
  AdEvent e = Event(AdEventType::Result);
  e.result = result;
  return e;
}

}  // namespace

// One full-screen show, from the accepted request to the close: RequestShow makes it in
// pendingShow_, Open moves it to showing_ and CloseAd takes it out.
struct SimulatedAdNetworks::Showing {
  // Null once the ad is destroyed during its show. The network and format are kept beside it so
  // that the screen can carry on and close without the ad.
  Ad* ad = nullptr;
  SimulatedAdNetwork* network = nullptr;
  AdFormat format = AdFormat::Interstitial;
  // Where a placement's result goes.
  std::shared_ptr<AdListener> resultTo;
  double openedAt = 0;
  // Set once the profile's length has run. It stays false for an interstitial of a network that
  // does not report results, as that has no length to run.
  bool ended = false;
  bool clicked = false;
  double clickedAt = 0;
};

// The game's handle on an ad. Several units may hear the same ad, and each then gets its events.
class SimulatedAdNetworks::Unit : public AdUnit {
 public:
  // A unit that hears `ad`, and owns it when `owned` holds it.
  Unit(Ad& ad, std::unique_ptr<Ad> owned) : ad_(&ad), owned_(std::move(owned)) {
    ad.units.push_back(this);
  }
  // The body runs before the members are destroyed, so an owned ad is still alive here. With this
  // unit off its list, the ad's own destructor has no pointer back to it.
  ~Unit() override {
    if (ad_) std::erase(ad_->units, this);
  }
  // The ad's list holds this object's address, which a copy would not share.
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;

  // Replaces the function inside the shared holder, not the holder, so events already queued for
  // this unit go to the new listener.
  void SetListener(AdListener listener) override { *listener_ = std::move(listener); }
  void Load() override {
    // Ignored without an event while a load is under way, an ad is ready or it is being shown, and
    // for ads that load themselves.
    if (ad_ && !ad_->reloadsItself && ad_->state == Ad::State::Empty) ad_->set.StartLoad(*ad_);
  }
  bool IsReady() const override { return ad_ && ad_->state == Ad::State::Ready; }
  // For a banner this only records the wish: one not yet loaded appears when Advance finds its
  // load filled. Other formats are asked for once, and a refusal comes back as an event if the
  // network reports it.
  void Show() override {
    if (!ad_) return;
    if (ad_->format == AdFormat::Banner) {
      ad_->wantShown = true;
      ad_->set.BannerChanged();
      return;
    }
    ad_->set.RequestShow(*ad_, *this);
  }
  void Hide() override {
    if (!ad_ || ad_->format != AdFormat::Banner) return;
    ad_->wantShown = false;
    ad_->set.BannerChanged();
  }

  // Null once the ad has gone before the unit.
  Ad* ad_;
  // Null for a unit from View, whose ad belongs to the network; set for one from Own, whose ad
  // dies with the unit.
  std::unique_ptr<Ad> owned_;
  std::shared_ptr<AdListener> listener_ = std::make_shared<AdListener>();
};

SimulatedAdNetworks::Ad::Ad(SimulatedAdNetwork& owner, AdFormat f, bool reloads)
    : set(owner.set_), network(owner), format(f), reloadsItself(reloads) {
  set.ads_.push_back(this);
}

// Clears each pointer the set and the units hold to this ad. A showing of it is not cancelled: it
// stays up and closes without events for the ad. A banner visit under way is forgotten, so no
// Closed follows.
SimulatedAdNetworks::Ad::~Ad() {
  std::erase(set.ads_, this);
  for (Unit* u : units) u->ad_ = nullptr;
  for (Showing* s : {set.pendingShow_.get(), set.showing_.get()}) {
    if (s && s->ad == this) s->ad = nullptr;
  }
  if (set.bannerVisited_ == this) set.bannerVisited_ = nullptr;
  // Comes after the ad has left ads_, so the search for a banner to show cannot find this one
  // again.
  if (format == AdFormat::Banner) set.BannerChanged();
}

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdNetworks& set, std::string name, Reports reports)
    : set_(set), name_(std::move(name)), reports_(reports) {
  set_.profile_.network(name_);
}

bool SimulatedAdNetwork::IsSupported() const { return set_.profile_.network(name_).supported; }

std::unique_ptr<AdUnit> SimulatedAdNetwork::View(Ad& ad) {
  return std::make_unique<SimulatedAdNetworks::Unit>(ad, nullptr);
}

// Makes an ad that lives as long as its unit. The reference stays good after the move, since
// moving a unique_ptr leaves the ad where it is.
std::unique_ptr<AdUnit> SimulatedAdNetwork::Own(AdFormat format) {
  auto ad = std::make_unique<Ad>(*this, format, false);
  Ad& heard = *ad;
  return std::make_unique<SimulatedAdNetworks::Unit>(heard, std::move(ad));
}

void SimulatedAdNetwork::StartLoad(Ad& ad) { set_.StartLoad(ad); }

void SimulatedAdNetwork::Post(std::shared_ptr<AdListener> listener, AdEvent event) {
  set_.Post(std::move(listener), std::move(event));
}

// The networks are made in the body, not the initialiser list, because their ads add themselves to
// ads_, a member declared after networks_ and so not yet constructed at that point.
SimulatedAdNetworks::SimulatedAdNetworks(Engine& engine, AdProfile profile, uint64_t seed)
    : engine_(engine),
      profile_(std::move(profile)),
      random_(seed),
      overlay_(
          engine, [this] { CloseAd(); }, [this] { ClickAd(); }, [this] { ClickBanner(); }) {
  networks_ = SimulatedSdks(*this);
}

// The networks go while the other members are still alive, because an ad's destructor uses ads_,
// the showings and the banner state. Left to the members' own order, those would be destroyed
// before networks_.
SimulatedAdNetworks::~SimulatedAdNetworks() {
  pendingShow_.reset();
  showing_.reset();
  while (!networks_.empty()) networks_.pop_back();
}

AdNetwork* SimulatedAdNetworks::Find(std::string_view name) {
  for (const auto& n : networks_) {
    if (n->name() == name) return n.get();
  }
  return nullptr;
}

SimulatedAdNetworks* SimulatedAdNetworks::Of(const Engine& engine) {
  AdNetworkModule* module = engine.Module<AdNetworkModule>();
  return module ? dynamic_cast<SimulatedAdNetworks*>(&module->set()) : nullptr;
}

void SimulatedAdNetworks::SetCreativeTitle(std::string_view network, std::string title) {
  titles_.insert_or_assign(std::string(network), std::move(title));
}

std::string SimulatedAdNetworks::Title(const SimulatedAdNetwork& network) const {
  const auto it = titles_.find(network.name());
  return it != titles_.end() ? it->second : std::string(network.name());
}

std::string SimulatedAdNetworks::adOnScreenNetwork() const {
  return showing_ ? std::string(showing_->network->name()) : std::string();
}

std::string SimulatedAdNetworks::adOnScreenFormat() const {
  return showing_ ? std::string(AdFormatName(showing_->format)) : std::string();
}

// Looked up at each use, so a setting changed by a script counts from the next read.
const AdFormatProfile& SimulatedAdNetworks::ProfileOf(const Ad& ad) {
  return profile_.network(ad.network.name()).format(ad.format);
}

// Draws both the delay and the outcome at the start, so later changes to the profile leave this
// load alone. With latencies of 1 and 3 and a draw of 0.25, it is due 1 + 2 * 0.25 = 1.5 seconds
// from now; with a fill of 0.8, a second draw of 0.5 fills.
void SimulatedAdNetworks::StartLoad(Ad& ad) {
  const AdFormatProfile& p = ProfileOf(ad);
  ad.state = Ad::State::Loading;
  ad.loadDueAt =
      now() + p.minLatency + (p.maxLatency - p.minLatency) * static_cast<double>(random_.Value());
  ad.loadFills = static_cast<double>(random_.Value()) < p.fill;
}

// Queues one entry per unit listening now. The entry holds the listener weakly, so a unit
// destroyed before delivery hears nothing.
void SimulatedAdNetworks::Emit(const Ad& ad, AdEvent event) {
  if (ad.network.reports().results) return;
  for (const Unit* u : ad.units) queue_.push_back({u->listener_, nullptr, event});
}

// Holds the listener strongly, so the event arrives even if the unit that asked has been destroyed
// by then.
void SimulatedAdNetworks::Post(std::shared_ptr<AdListener> listener, AdEvent event) {
  queue_.push_back({{}, std::move(listener), std::move(event)});
}

// Checks the screen, then the ad, and draws for a random failure only when the show could go
// ahead. How a refusal is told depends on the network: a Failed result to the asking unit alone,
// ShowFailed to each unit of the ad, or just the log line.
bool SimulatedAdNetworks::RequestShow(Ad& ad, const Unit& asking) {
  const SimulatedAdNetwork::Reports& reports = ad.network.reports();
  auto refuse = [&](const std::string& why) {
    Log::Info(std::string(ad.network.name()) + " (simulated): show refused: " + why);
    if (reports.results) {
      Post(asking.listener_, Result(AdPlacementResult::Failed));
    } else if (reports.refusals) {
      Emit(ad, Event(AdEventType::ShowFailed, why));
    }
    return false;
  };
  if (Busy()) return refuse("another ad is on the screen");
  if (ad.state != Ad::State::Ready) return refuse("no ad loaded");
  if (static_cast<double>(random_.Value()) < ProfileOf(ad).showFailure) {
    // A failed show uses the ad up, so it has to be loaded again.
    ad.state = Ad::State::Empty;
    if (ad.reloadsItself) StartLoad(ad);
    return refuse("the ad failed to show");
  }
  // Marked at the request, not at the opening, so a Load or IsReady in between already sees the ad
  // as taken.
  ad.state = Ad::State::Showing;
  pendingShow_ = std::make_unique<Showing>();
  pendingShow_->ad = &ad;
  pendingShow_->network = &ad.network;
  pendingShow_->format = ad.format;
  if (reports.results) pendingShow_->resultTo = asking.listener_;
  return true;
}

void SimulatedAdNetworks::Open() {
  // The move leaves pendingShow_ null, so this show is not opened a second time.
  showing_ = std::move(pendingShow_);
  Showing& s = *showing_;
  s.openedAt = now();
  ++adsShown_;
  overlay_.Open(Title(*s.network), KindText(s.format), s.format == AdFormat::RewardedVideo);
  Log::Info(std::string(s.network->name()) + " (simulated) " + AdFormatName(s.format).data() +
            " on the screen");
  // The game stands still under the ad, as a phone pauses it while the ad's activity is up.
  timeScaleBefore_ = engine_.time().timeScale;
  engine_.time().timeScale = 0;
  engine_.ApplicationPause(true);
  // The ad may have been destroyed between the request and now; the screen still opens, but no
  // unit is left to tell.
  if (!s.ad) return;
  const SimulatedAdNetwork::Reports& reports = s.network->reports();
  const bool video = s.format == AdFormat::RewardedVideo;
  Emit(*s.ad, Event(AdEventType::Opened));
  if (reports.showSuccess && !video) Emit(*s.ad, Event(AdEventType::ShowSucceeded));
  if (video) Emit(*s.ad, Event(AdEventType::Started));
  // Showing the video uses it up, so its availability turns false here and true again when the
  // next load fills.
  if (reports.videoProgress && video) {
    AdEvent e = Event(AdEventType::AvailabilityChanged);
    e.available = false;
    Emit(*s.ad, e);
  }
}

// Settles loads that are due, ends a banner visit, then moves the open ad along. It relies on
// BeginFrame having advanced the clock.
void SimulatedAdNetworks::Advance() {
  for (Ad* ad : std::vector<Ad*>(ads_)) {
    if (ad->state != Ad::State::Loading || now() < ad->loadDueAt) continue;
    // An SDK with no network to ask gets no ad, whatever the profile says.
    const bool online = NetworkReachability::IsReachable();
    if (ad->loadFills && online) {
      ad->state = Ad::State::Ready;
      // Such a network tells of a loaded video by its availability, in place of Loaded.
      if (ad->network.reports().videoProgress && ad->format == AdFormat::RewardedVideo) {
        AdEvent e = Event(AdEventType::AvailabilityChanged);
        e.available = true;
        Emit(*ad, e);
      } else {
        Emit(*ad, Event(AdEventType::Loaded));
      }
      // Show may have been called while the banner was loading, so it can be due on the screen
      // now.
      if (ad->format == AdFormat::Banner) BannerChanged();
    } else if (ad->reloadsItself) {
      // Starts over without an event and stays in Loading. The wait adds to the new latency: one
      // of 1 second makes the next attempt complete 6 seconds from now.
      StartLoad(*ad);
      ad->loadDueAt += kRetryAfterNoFill;
    } else {
      ad->state = Ad::State::Empty;
      Emit(*ad, Event(AdEventType::FailedToLoad,
                      online ? ProfileOf(*ad).noFillMessage : kOfflineMessage));
    }
  }
  // Cleared as it is read, so Closed is sent once per visit.
  if (bannerVisited_ && now() >= backFromBannerAt_) {
    Emit(*std::exchange(bannerVisited_, nullptr), Event(AdEventType::Closed));
  }
  if (!showing_) return;
  Showing& s = *showing_;
  const AdFormatProfile& p = profile_.network(s.network->name()).format(s.format);
  const SimulatedAdNetwork::Reports& reports = s.network->reports();
  const double elapsed = now() - s.openedAt;
  const bool video = s.format == AdFormat::RewardedVideo;
  // Results need an end to tell Finished from Skipped, so an interstitial of such a network runs
  // its length too.
  const bool runsALength = video || reports.results;
  overlay_.Progress(elapsed, p.length);
  // The flag lets this happen once per show. The reward belongs to reaching the end, not to
  // closing, so a video closed earlier pays nothing.
  if (runsALength && !s.ended && elapsed >= p.length) {
    s.ended = true;
    if (s.ad && video) {
      if (reports.videoProgress) Emit(*s.ad, Event(AdEventType::Ended));
      AdEvent e = Event(AdEventType::Rewarded);
      e.rewardAmount = kRewardAmount;
      e.rewardType = kRewardType;
      Emit(*s.ad, e);
    }
  }
  // Without a simulated viewer the ad stays up until something else closes it. In the cases below
  // CloseAd destroys what `s` refers to, so nothing may read `s` after it.
  if (!profile_.simulatedViewer) return;
  switch (p.viewer) {
    case AdViewerAction::None: break;
    case AdViewerAction::Close:
      if (elapsed >= p.viewerDelay) CloseAd();
      break;
    case AdViewerAction::Watch:
      // A video of length 15 closes at 15.5 seconds; an ad with no length to run closes after
      // viewerDelay instead.
      if (runsALength ? s.ended && elapsed >= p.length + kCloseAfterEnd : elapsed >= p.viewerDelay)
        CloseAd();
      break;
    case AdViewerAction::Click:
      if (!s.clicked && elapsed >= p.viewerDelay) ClickAd();
      // A click made just above set clickedAt to now, so the close waits for a later frame.
      if (s.clicked && now() >= s.clickedAt + kCloseAfterClick) CloseAd();
      break;
  }
}

void SimulatedAdNetworks::CloseAd() {
  if (!showing_) return;
  // Taken out first, so the screen counts as free from here on, while the details needed for the
  // report live on in `s`.
  std::unique_ptr<Showing> s = std::move(showing_);
  overlay_.Close();
  engine_.time().timeScale = timeScaleBefore_;
  engine_.ApplicationPause(false);
  // The result goes to the unit that asked for the show, even if the ad has gone; Closed goes to
  // the ad's units and needs the ad.
  if (s->network->reports().results) {
    Post(std::move(s->resultTo),
         Result(s->ended ? AdPlacementResult::Finished : AdPlacementResult::Skipped));
  } else if (s->ad) {
    Emit(*s->ad, Event(AdEventType::Closed));
  }
  if (Ad* ad = s->ad) {
    // An ad serves one show. Unless it reloads itself, it waits in Empty for the next Load.
    ad->state = Ad::State::Empty;
    if (ad->reloadsItself) StartLoad(*ad);
  }
}

// Only the first click of a show counts. It is recorded even when the network reports no clicks,
// as the simulated viewer times its close from it.
void SimulatedAdNetworks::ClickAd() {
  if (!showing_ || showing_->clicked) return;
  showing_->clicked = true;
  showing_->clickedAt = now();
  const std::optional<AdEventType> click = showing_->network->reports().click;
  if (showing_->ad && click) Emit(*showing_->ad, Event(*click));
}

// Taps during a visit are ignored. The two events sent here are completed by Closed, which Advance
// sends when the visit is over.
void SimulatedAdNetworks::ClickBanner() {
  if (bannerVisited_) return;
  for (Ad* ad : ads_) {
    if (ad->format != AdFormat::Banner || !ad->wantShown || ad->state != Ad::State::Ready) {
      continue;
    }
    bannerVisited_ = ad;
    backFromBannerAt_ = now() + kCloseAfterClick;
    Emit(*ad, Event(AdEventType::Opened));
    Emit(*ad, Event(AdEventType::LeftApplication));
    return;
  }
}

// Works out the banner afresh from the ads' wishes and states instead of tracking changes, so it
// can be called after any of them.
void SimulatedAdNetworks::BannerChanged() {
  const Ad* shown = nullptr;
  for (const Ad* ad : ads_) {
    if (ad->format == AdFormat::Banner && ad->wantShown && ad->state == Ad::State::Ready) {
      shown = ad;
    }
  }
  bannerShown_ = shown != nullptr;
  if (shown) {
    overlay_.ShowBanner(Title(shown->network) + "  -  " + KindText(AdFormat::Banner));
  } else {
    overlay_.HideBanner();
  }
}

void SimulatedAdNetworks::BeginFrame(Engine& engine) {
  // Unscaled time, because an open ad sets the time scale to 0 and would otherwise stop the clock
  // that has to close it.
  clock_ += engine.time().unscaledDeltaTime;
  // The back key closes an interstitial, as on a phone; a video plays on until its end.
  Input* input = engine.Module<Input>();
  if (showing_ && input && input->KeyWentDownUnderOverlay(KeyCode::Escape) &&
      (showing_->format != AdFormat::RewardedVideo || showing_->ended)) {
    // The press closed the ad; the game under it must not read it as its own back key.
    input->ConsumeKeyDown(KeyCode::Escape);
    CloseAd();
  }
  Advance();
  // Follows Advance, so a new ad is first advanced in the next frame, and precedes delivery, so
  // its opening events go out in this one.
  if (pendingShow_ && !showing_) Open();
  // What a handler causes waits for the next frame.
  for (Pending& p : std::exchange(queue_, {})) {
    // Entries from Post carry `kept`, those from Emit the weak pointer. Locking the latter holds
    // the listener through the call, so a handler may destroy its own unit. A listener that was
    // not set is skipped.
    if (p.kept) {
      if (*p.kept) (*p.kept)(p.event);
    } else if (auto listener = p.listener.lock(); listener && *listener) {
      (*listener)(p.event);
    }
  }
}

// Both names are resolved before a value is written, so a false return leaves the settings as they
// were. A new length or viewerDelay applies even to an ad already open, while fill and the
// latencies wait for the next load.
bool SimulatedAdNetworks::Set(const std::string& network, const std::string& format,
                              const std::string& setting, double value) {
  AdNetworkProfile* n = profile_.Find(network);
  const auto f = AdFormatFromName(format);
  if (!n || !f) return false;
  AdFormatProfile& p = n->format(*f);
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

// Advance reads the action each frame, so a change also reaches the ad on the screen.
bool SimulatedAdNetworks::SetViewer(const std::string& network, const std::string& format,
                                    const std::string& action) {
  AdNetworkProfile* n = profile_.Find(network);
  const auto f = AdFormatFromName(format);
  const auto a = AdViewerActionFromName(action);
  if (!n || !f || !a) return false;
  n->format(*f).viewer = *a;
  return true;
}

}  // namespace sevens
