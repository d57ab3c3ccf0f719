/*
 * Shows interstitials, rewarded videos and a banner through AdMob, IronSource, Brisa and the
 * networks listed in networkCodes, falling back from one network to the next. Awake finds the
 * networks and creates their units, and Start attaches the listeners and initializes the SDKs. A
 * show call reaches Walk, which takes the first step that Serves accepts and either shows a unit
 * or enters that network's own Show method. Events come back through Listener to the Handle
 * methods, which report the outcome to AdManager. The networks share IsRewardVideoRequested, which
 * makes the video entry points refuse while it is set, and IsVideoRewarded, which carries a reward
 * until the close.
 */
#include "game/ads/ad_controller.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/services/ad_network_module.h"
#include "game/ads/ad_manager.h"
#include "game/ads/log_text.h"

namespace sevens {

AdController* AdController::instance = nullptr;

namespace {

// The outcome goes nowhere when there is no AdManager, so the controller also runs in a scene
// without one.
void ReportVideoOutcome(bool rewarded) {
  if (AdManager::instance) AdManager::instance->VideoWatchedSuccessfully(rewarded);
}

void Toast(std::string_view text) {
  if (AdManager::instance) AdManager::instance->ShowToast(std::string(text));
}

// Ready asks the unit itself through UnitReady, while Enabled asks only the switches for Brisa.
// Unit shows the ad directly, while EntryPoint goes through the network's Show method with its own
// log lines and guards.
constexpr auto kReady = AdWalkTest::Ready;
constexpr auto kEnabled = AdWalkTest::Enabled;
constexpr auto kUnit = AdWalkShow::Unit;
constexpr auto kEntryPoint = AdWalkShow::EntryPoint;

// Order is preference. With AdMob not ready and IronSource ready, the second step enters
// ShowIronSourceInterstitial, whose own walk starts with IronSource. That step passes at once, so
// the two walks do not send each other round in a circle.
constexpr AdWalkStep kAdmobInterstitialSteps[] = {
    {kAdmobCode, kReady, kUnit, "---------- Show Admob Interstitial Ad call.."},
    {kIronSourceCode, kReady, kEntryPoint,
     "---------- Show Irsonsource Interstitial Ad call.. as admob not ready"},
    {kBrisaCode, kEnabled, kEntryPoint,
     "---------- Show Brisa Interstitial Ad call.. as admob not ready"},
};
// Silent when nothing is ready.
constexpr AdWalk kAdmobInterstitial{
    .steps = kAdmobInterstitialSteps, .nothingReady = {}, .marksVideoRequested = false};

constexpr AdWalkStep kIronSourceInterstitialSteps[] = {
    {kIronSourceCode, kReady, kUnit, "---- Show Ironsource Interstitial call"},
    {kAdmobCode, kReady, kUnit, "------ Show Admob Interstitial call as IronSource Failed"},
    {kBrisaCode, kEnabled, kEntryPoint, "------ Show Brisa Interstitial call as IronSource Failed"},
};
constexpr AdWalkNotice kIronSourceInterstitialNotices[] = {
    {AdWalkNotice::Log, "------- Interstital ads not ready to display"}};
constexpr AdWalk kIronSourceInterstitial{.steps = kIronSourceInterstitialSteps,
                                         .nothingReady = kIronSourceInterstitialNotices,
                                         .marksVideoRequested = false};

// Brisa is left out because this walk runs after a Brisa failure. Entering
// ShowIronSourceInterstitial does not lead back to Brisa either: IronSource has just tested ready
// and comes first in that walk.
constexpr AdWalkStep kAfterBrisaInterstitialSteps[] = {
    {kAdmobCode, kReady, kUnit, "--------show Admob Interstitial call as Brisa Failed"},
    {kIronSourceCode, kReady, kEntryPoint,
     "-------- Show IronSrouce Interstitial call as Brisa Failed"},
};
constexpr AdWalkNotice kAfterBrisaInterstitialNotices[] = {
    {AdWalkNotice::Log, "-------- Brisa Ads Failed"}};
constexpr AdWalk kAfterBrisaInterstitial{.steps = kAfterBrisaInterstitialSteps,
                                         .nothingReady = kAfterBrisaInterstitialNotices,
                                         .marksVideoRequested = false};

// The IronSource step shows its unit directly, since ShowAdmobRewardBasedVideo has already tested
// the shared video flag. The Brisa step must use its entry point, which creates the unit and sets
// the flags itself.
constexpr AdWalkStep kAdmobVideoSteps[] = {
    {kAdmobCode, kReady, kUnit, "---------- Show Admob RewardBased Video call.. "},
    {kIronSourceCode, kReady, kUnit,
     "---------- Show IronSource RewardBased Video call.. as Admob not ready "},
    {kBrisaCode, kEnabled, kEntryPoint,
     "---------- Show Brisa RewardBased Video call.. as Admob not ready "},
};
constexpr AdWalkNotice kAdmobVideoNotices[] = {
    {AdWalkNotice::Log, "-------- Show Admob Video not ready to display"},
    {AdWalkNotice::Toast, "--------- Video not ready to display"}};
// With marksVideoRequested set, Walk raises IsRewardVideoRequested for the Unit steps; the event
// handlers have to clear it again when the video ends.
constexpr AdWalk kAdmobVideo{
    .steps = kAdmobVideoSteps, .nothingReady = kAdmobVideoNotices, .marksVideoRequested = true};

// The same three networks as the AdMob video walk with the first two swapped, so the network that
// was asked for is tried first.
constexpr AdWalkStep kIronSourceVideoSteps[] = {
    {kIronSourceCode, kReady, kUnit, "---- Show IronSource RewardVideo call"},
    {kAdmobCode, kReady, kUnit, "---- Show Admob RewardVideo call as IronSource Reward Failed"},
    {kBrisaCode, kEnabled, kEntryPoint,
     "---- Show Brisa RewardVideo call as IronSource Reward Failed"},
};
constexpr AdWalkNotice kIronSourceVideoNotices[] = {
    {AdWalkNotice::Log, "----------- Show IronSource Video Not Ready to display"},
    {AdWalkNotice::Toast, "Video not ready to display"}};
constexpr AdWalk kIronSourceVideo{.steps = kIronSourceVideoSteps,
                                  .nothingReady = kIronSourceVideoNotices,
                                  .marksVideoRequested = true};

// The fallback after a failed Brisa Ads video leaves IsRewardVideoRequested clear; the networks'
// own refusal to show over another ad keeps two videos from stacking.
constexpr AdWalkStep kAfterBrisaVideoSteps[] = {
    {kIronSourceCode, kReady, kUnit,
     "-------- Show IronSource Reward video call as Brisa Failed.."},
    {kAdmobCode, kReady, kUnit, "-------- Show Admobe Reward video call as Brisa Failed.."},
};
constexpr AdWalkNotice kAfterBrisaVideoNotices[] = {
    {AdWalkNotice::Toast, "Video not ready to display"},
    {AdWalkNotice::Log, "-------- Brisa Video Not ready to display"}};
constexpr AdWalk kAfterBrisaVideo{.steps = kAfterBrisaVideoSteps,
                                  .nothingReady = kAfterBrisaVideoNotices,
                                  .marksVideoRequested = false};

}  // namespace

void AdController::Awake() {
  // The controller that woke last is the one reachable through instance.
  instance = this;
  networks_ = engine().Module<AdNetworkModule>();
  admob_ = Network(AdNetworkCalls::AdMob);
  ironSource_ = Network(AdNetworkCalls::IronSource);
  brisa_ = Network(AdNetworkCalls::Brisa);
  // The ads each network keeps one of, reachable from now on as an SDK's singletons are; their
  // events are heard once the controller starts.
  if (admob_) AdmobRewardBasedVideo = admob_->CreateUnit(AdFormat::RewardedVideo, AdmobRewardID);
  // Both IronSource units are created together, so Start can test the interstitial alone and use
  // both.
  if (ironSource_) {
    ironSourceInterstitial_ = ironSource_->CreateUnit(AdFormat::Interstitial, "");
    ironSourceVideo_ = ironSource_->CreateUnit(AdFormat::RewardedVideo, "");
  }
  if (brisa_) brisaAd_ = brisa_->CreateUnit(AdFormat::Interstitial, "");
}

void AdController::OnDestroy() {
  // Clears the pointer only if it is still this object: a second controller that woke in the
  // meantime stays reachable when the first is destroyed.
  if (instance == this) instance = nullptr;
}

// Wraps a member function as a listener that holds a handle instead of a bare this, and drops the
// event when the handle no longer resolves.
AdListener AdController::Listener(void (AdController::*handler)(const AdEvent&)) {
  // A queued event may arrive after this controller has gone.
  Handle<AdController> self(this);
  return [self, handler](const AdEvent& e) {
    if (AdController* c = self.get()) (c->*handler)(e);
  };
}

// Gives the network of the first table row with this kind of calls, so a later row with the same
// kind is not considered here. Null covers a missing module and a missing row alike, and callers
// test for it.
AdNetwork* AdController::Network(AdNetworkCalls calls) const {
  if (!networks_) return nullptr;
  for (const AdNetworkCode& row : networkCodes) {
    if (row.calls == calls) return networks_->Find(row.network);
  }
  return nullptr;
}

const AdNetworkCode* AdController::FindCode(int32_t code) const {
  return FindAdNetworkCode(networkCodes, code);
}

void AdController::Start() {
  IsRequestedAdmobRewardBasedVideo = false;
  IsRewardVideoRequested = false;
  if (admob_) {
    admob_->Initialize(AdmobAdUnitID, {});
    admob_->Initialize(AdmobBannerID, {});
  }
  RequestBanner();
  if (AdmobRewardBasedVideo) {
    AdmobRewardBasedVideo->SetListener(Listener(&AdController::HandleAdmobVideoEvent));
  }
  // The IronSource and Brisa listeners are attached before the Initialize calls below, so an event
  // raised while an SDK starts up already has a handler.
  if (ironSourceInterstitial_) {
    ironSourceInterstitial_->SetListener(
        Listener(&AdController::HandleIronSourceInterstitialEvent));
    ironSourceVideo_->SetListener(Listener(&AdController::HandleIronSourceVideoEvent));
  }
  if (brisaAd_) brisaAd_->SetListener(Listener(&AdController::HandleBrisaAdEvent));
  if (brisa_ && brisa_->IsSupported()) brisa_->Initialize(BrisaGameID, {});
  if (ironSource_) {
    ironSource_->Initialize(IronSourceID, {AdFormat::RewardedVideo});
    ironSource_->Initialize(IronSourceID, {AdFormat::Interstitial});
    ironSource_->ShouldTrackNetworkState(true);
  }
  StartUnitsNetworks();
}

// Starts each supported network whose row is marked Units, and loads one interstitial and one
// video for it straight away. It is meant to run once: a second run would append another entry for
// each code, while FindUnits would go on returning the first.
void AdController::StartUnitsNetworks() {
  for (const AdNetworkCode& row : networkCodes) {
    AdNetwork* network =
        row.calls == AdNetworkCalls::Units && networks_ ? networks_->Find(row.network) : nullptr;
    if (!network || !network->IsSupported()) continue;
    network->Initialize(std::string(row.key), {AdFormat::Interstitial, AdFormat::RewardedVideo});
    UnitsNetwork& n = unitsNetworks_.emplace_back();
    n.code = row.code;
    n.network = network;
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::RewardedVideo}) {
      const std::string_view unit =
          format == AdFormat::RewardedVideo ? row.videoUnit : row.interstitialUnit;
      KeptAd& kept = n.kept(format);
      kept.unit = network->CreateUnit(format, std::string(unit));
      Handle<AdController> self(this);
      // The listener keeps the network's code and format, not a pointer to the entry, because
      // unitsNetworks_ may still grow after this. HandleUnitsEvent looks the entry up again for
      // each event.
      kept.unit->SetListener([self, code = row.code, format](const AdEvent& e) {
        if (AdController* c = self.get()) c->HandleUnitsEvent(code, format, e);
      });
      Reload(kept);
    }
  }
}

AdController::UnitsNetwork* AdController::FindUnits(int32_t code) {
  for (UnitsNetwork& n : unitsNetworks_) {
    if (n.code == code) return &n;
  }
  return nullptr;
}

void AdController::Reload(KeptAd& kept) {
  // Set before Load, so that an answer delivered inside the call can clear it; set afterwards, it
  // would overwrite that answer and Serves would take the ad as still loading.
  kept.loading = true;
  kept.unit->Load();
}

void AdController::OnApplicationPause(bool isPaused) {
  Log::Info(std::string("----------- OnApplicationPause isPaused=") + BoolText(isPaused));
  if (ironSource_) ironSource_->OnApplicationPause(isPaused);
  // Holds only networks that passed the support test in StartUnitsNetworks, so the pointer needs
  // no test here.
  for (UnitsNetwork& n : unitsNetworks_) n.network->OnApplicationPause(isPaused);
}

void AdController::RequestBanner() {
  if (!admob_) return;
  bannerView = admob_->CreateUnit(AdFormat::Banner, AdmobBannerID);
  bannerView->SetListener(Listener(&AdController::HandleAdmobBannerEvent));
  CreateAdRequest();
  bannerView->Load();
}

void AdController::bannershow() {
  Log::Info("----- bannershow");
  // Does nothing until RequestBanner has made a banner, which needs AdMob to be present.
  if (bannerView) bannerView->Show();
}

void AdController::bannerhide() {
  Log::Info("----- bannerhide");
  if (bannerView) bannerView->Hide();
}

// The request is empty and both callers in this file drop it, so the call adds only its log line.
AdController::AdRequest AdController::CreateAdRequest() {
  Log::Info("----- Admobe CreateAdRequest");
  return {};
}

// Maps a network code and format to the unit that is kept for them. Null means an unknown code, a
// network that was not started or an ad not yet requested, and UnitReady turns each of these into
// "not ready".
AdUnit* AdController::UnitOf(int32_t code, AdFormat format) {
  const AdNetworkCode* row = FindCode(code);
  if (!row) return nullptr;
  const bool video = format == AdFormat::RewardedVideo;
  switch (row->calls) {
    case AdNetworkCalls::IronSource:
      return (video ? ironSourceVideo_ : ironSourceInterstitial_).get();
    case AdNetworkCalls::AdMob: return (video ? AdmobRewardBasedVideo : AdmobInterstitial).get();
    // Brisa's units are not given out here, so a Ready test on Brisa can never pass. Its steps
    // have to use Enabled together with EntryPoint.
    case AdNetworkCalls::Brisa: return nullptr;
    case AdNetworkCalls::Units: {
      UnitsNetwork* n = FindUnits(code);
      return n ? n->kept(format).unit.get() : nullptr;
    }
  }
  return nullptr;
}

bool AdController::UnitReady(int32_t code, AdFormat format) {
  const AdUnit* unit = UnitOf(code, format);
  return unit && unit->IsReady();
}

bool AdController::IsIronSourceInterstitialAvailable() {
  return UnitReady(kIronSourceCode, AdFormat::Interstitial);
}

bool AdController::IsIronSourceRewardVideoAvailable() {
  return UnitReady(kIronSourceCode, AdFormat::RewardedVideo);
}

void AdController::ValidateIntegration() {
  Log::Info("---- IronSource Validate Integration");
  if (ironSource_) ironSource_->ValidateIntegration();
}

void AdController::RequestAdmobInterstitial() {
  Log::Info("----------  Admob RequestInterstitial Ad 11111111");
  // A held unit blocks a new request whether it has finished loading or not. It is released after
  // a failed load or a close, and the next request then creates a fresh one.
  if (AdmobInterstitial) {
    Log::Info("------ Admob Ad Ready Already(interstitial) so returning");
    return;
  }
  Log::Info("---------- Admob RequestInterstitial Load ad call ..");
  if (!admob_) return;
  AdmobInterstitial = admob_->CreateUnit(AdFormat::Interstitial, AdmobAdUnitID);
  AdmobInterstitial->SetListener(Listener(&AdController::HandleAdmobEvent));
  CreateAdRequest();
  AdmobInterstitial->Load();
}

void AdController::RequestAdmobRewardBasedVideo() {
  // The flag stands for a request made, not for a video loaded. It stays set through loading and
  // showing, and the event handler clears it when the load fails or the video is over.
  if (IsRequestedAdmobRewardBasedVideo) {
    Log::Info("---- Request Admob Reward based video alreay loaded so returing");
    return;
  }
  Log::Info("---------- Request Admob RewardBasedVideo Load call..");
  IsRequestedAdmobRewardBasedVideo = true;
  if (AdmobRewardBasedVideo) AdmobRewardBasedVideo->Load();
}

void AdController::LoadIronSourceInterstitial() {
  const bool ready = IsIronSourceInterstitialAvailable();
  Log::Info(std::string("---- Load Ironsource Interstitial is available=") + BoolText(ready));
  // Unlike the AdMob interstitial, this unit is created once in Awake and loaded again for each
  // new ad.
  if (!ready && ironSourceInterstitial_) ironSourceInterstitial_->Load();
}

// Runs the entry point that matches the row's kind of calls. A code that is not in the table is
// ignored without a log line.
void AdController::ShowFrom(int32_t code, AdFormat format) {
  const AdNetworkCode* row = FindCode(code);
  if (!row) return;
  const bool video = format == AdFormat::RewardedVideo;
  switch (row->calls) {
    case AdNetworkCalls::IronSource:
      video ? ShowIronSourceRewardVideo() : ShowIronSourceInterstitial();
      break;
    case AdNetworkCalls::AdMob:
      video ? ShowAdmobRewardBasedVideo() : ShowAdmobInterstitial();
      break;
    case AdNetworkCalls::Brisa: video ? ShowBrisaRewardedVideoAd() : ShowBrisaAd(); break;
    case AdNetworkCalls::Units: ShowUnits(*row, format); break;
  }
}

// The fallback order of these networks comes from their table row instead of the constants above.
// Only videos pass the shared flag test; interstitials go straight to the walk.
void AdController::ShowUnits(const AdNetworkCode& row, AdFormat format) {
  if (format != AdFormat::RewardedVideo) {
    Walk(row.interstitial, format);
    return;
  }
  const std::string blocked =
      "---- Show " + std::string(row.network) + " RewardVideo returning as IsRewardVideoRequested";
  if (!VideoBlocked(blocked)) Walk(row.video, format);
}

// Decides whether a step can take the ad, and has a side effect: a Ready test that fails may start
// a load. Asking twice does not load twice, because loading stays set until the network answers.
bool AdController::Serves(const AdWalkStep& step, AdFormat format) {
  if (step.test == AdWalkTest::Enabled) {
    const AdNetworkCode* row = FindCode(step.code);
    if (!row) return false;
    // For a network other than Brisa, Enabled accepts as soon as the code is in the table, without
    // asking whether an ad is loaded.
    if (row->calls != AdNetworkCalls::Brisa) return true;
    return format == AdFormat::RewardedVideo ? IsEnableBrisaReward : IsEnableBrisaInterstital;
  }
  if (UnitReady(step.code, format)) return true;
  // A network of units asked for an ad it has not got loads one for the next time.
  UnitsNetwork* n = FindUnits(step.code);
  // The step is still refused this time, so the walk moves on while the ad loads for a later call.
  // FindUnits gives null for AdMob and IronSource, which are loaded elsewhere.
  if (n && !n->kept(format).loading) Reload(n->kept(format));
  return false;
}

// Shows at most one ad, from the first step that Serves accepts, and gives the notices only when
// every step was refused.
void AdController::Walk(const AdWalk& walk, AdFormat format) {
  for (const AdWalkStep& step : walk.steps) {
    if (!Serves(step, format)) continue;
    Log::Info(step.line);
    if (step.show == AdWalkShow::EntryPoint) {
      // The flag is not set on this path. The video entry points test it first, so setting it here
      // would make them refuse the very video this walk has chosen.
      ShowFrom(step.code, format);
    } else {
      if (walk.marksVideoRequested) IsRewardVideoRequested = true;
      // A Ready step has just proved that this unit exists. A step that paired Enabled with Unit
      // would lack that proof, and for Brisa UnitOf gives null.
      UnitOf(step.code, format)->Show();
    }
    // The walk ends even if the entry point shows nothing. With Brisa interstitials enabled but
    // none ready, ShowBrisaAd logs and returns, no later step is tried and no notice is given.
    return;
  }
  for (const AdWalkNotice& notice : walk.nothingReady) {
    if (notice.kind == AdWalkNotice::Toast) {
      Toast(notice.text);
    } else {
      Log::Info(notice.text);
    }
  }
}

// Logs the line only when a video is already requested, and returns the flag so that the caller
// can stop.
bool AdController::VideoBlocked(std::string_view line) {
  if (IsRewardVideoRequested) Log::Info(line);
  return IsRewardVideoRequested;
}

void AdController::ShowAdmobInterstitial() {
  Log::Info("---------- Show Admob Interstitial Ad");
  Walk(kAdmobInterstitial, AdFormat::Interstitial);
}

void AdController::ShowIronSourceInterstitial() {
  Log::Info(std::string("---- Show Ironsource Interstitial is Available=") +
            BoolText(IsIronSourceInterstitialAvailable()) +
            ":::IsEnableBrisaInterstital=" + BoolText(IsEnableBrisaInterstital));
  Walk(kIronSourceInterstitial, AdFormat::Interstitial);
}

void AdController::ShowBrisaAd() {
  const bool ready = brisaAd_ && brisaAd_->IsReady();
  Log::Info(std::string("--------- Show BrisaAd isRequested=") + BoolText(IsBrisaAdRequested) +
            "::IsReady=" + BoolText(ready));
  // One Brisa interstitial at a time: the flag stays set from Show until AdCallbackhandler
  // receives the result.
  if (IsBrisaAdRequested || !ready) return;
  brisaAd_->Show();
  IsBrisaAdRequested = true;
}

void AdController::AdCallbackhandler(AdPlacementResult result) {
  // Cleared for every result, including a failure, or ShowBrisaAd would refuse from then on.
  IsBrisaAdRequested = false;
  Log::Info("-------- Brisa AdCallbackHandler");
  switch (result) {
    case AdPlacementResult::Failed:
      Log::Info("-------- Brisa Interstitial Ads Failed trying to call other ads");
      Walk(kAfterBrisaInterstitial, AdFormat::Interstitial);
      break;
    case AdPlacementResult::Skipped: Log::Info("-------- Brisa Ad skipped."); break;
    case AdPlacementResult::Finished:
      Log::Info("-------- Brisa Ad Finished. Rewarding player...");
      break;
  }
}

void AdController::ShowAdmobRewardBasedVideo() {
  Log::Info(std::string("--------- ShowAdmobRewardBasedVideo isloaded=") +
            BoolText(UnitReady(kAdmobCode, AdFormat::RewardedVideo)));
  if (VideoBlocked("-------- ShowAdmobRewardBasedVideo is returning ISRewardVideoRequested true")) {
    return;
  }
  Walk(kAdmobVideo, AdFormat::RewardedVideo);
}

void AdController::ShowIronSourceRewardVideo() {
  Log::Info(std::string("---- Show IronSource RewardVideo available=") +
            BoolText(IsIronSourceRewardVideoAvailable()) +
            ":::IsEnableBrisaReward=" + BoolText(IsEnableBrisaReward));
  if (VideoBlocked("-------- Show IronSource Reward is returning ISRewardVideoRequested true")) {
    return;
  }
  Walk(kIronSourceVideo, AdFormat::RewardedVideo);
}

void AdController::ShowBrisaRewardedVideoAd() {
  Log::Info("-------- Show Brisa RewardVideo 11111");
  if (VideoBlocked("-------- Show Brisa RewardVideo returning as IsRewardVideoRequested")) return;
  Log::Info(std::string("--------- Show Brisa RewardBasedVideo IsBrisaVideoRequested=") +
            BoolText(IsBrisaVideoRequested));
  // The Brisa flag also protects brisaVideo_, which is replaced below: a unit whose result is
  // still awaited must not be exchanged for a new one.
  if (IsBrisaVideoRequested || !brisa_) return;
  brisaVideo_ = brisa_->CreateUnit(AdFormat::RewardedVideo, BrisaPlacementId);
  brisaVideo_->SetListener(Listener(&AdController::HandleBrisaVideoEvent));
  brisaVideo_->Show();
  IsBrisaVideoRequested = true;
  IsRewardVideoRequested = true;
}

void AdController::VideoAdCallbackhandler(AdPlacementResult result) {
  // Both flags are cleared before the result is handled, because the fallback after a failure may
  // enter a new video and the entry points refuse while IsRewardVideoRequested is set.
  IsBrisaVideoRequested = false;
  IsRewardVideoRequested = false;
  Log::Info("------- Brisa Video AdCallbackhandler");
  switch (result) {
    case AdPlacementResult::Finished:
      Log::Info("------- Brisa Reward Ad Finished. Rewarding player...");
      ReportVideoOutcome(true);
      break;
    case AdPlacementResult::Skipped:
      Log::Info("------- Brisa Reward Ad skipped.");
      ReportVideoOutcome(false);
      break;
    // A failure reports no outcome here. If the fallback walk shows another network's video, that
    // video's own handler reports when it closes.
    case AdPlacementResult::Failed:
      Log::Info("-------- Brisa Reward Ads Failed trying to call other ads");
      Walk(kAfterBrisaVideo, AdFormat::RewardedVideo);
      break;
  }
}

void AdController::DestroyAdmobInterstitial() { AdmobInterstitial.reset(); }

void AdController::HandleAdmobEvent(const AdEvent& e) {
  switch (e.type) {
    case AdEventType::Loaded: Log::Info("------- Admob HandleAdLoaded event received"); break;
    case AdEventType::FailedToLoad:
      Log::Info("------- Admob HandleFailedToReceiveAd event received with message: " +
                OutsideText(e.message));
      DestroyAdmobInterstitial();
      break;
    case AdEventType::Opened: Log::Info("------- Admob HandleAdOpened event received"); break;
    case AdEventType::Closed:
      Log::Info("-------- Admob HandleAdClosed event received");
      DestroyAdmobInterstitial();
      break;
    case AdEventType::LeftApplication:
      Log::Info("-------- Admob HandleAdLeftApplication event received");
      break;
    default: break;
  }
}

void AdController::HandleAdmobBannerEvent(const AdEvent& e) {
  if (e.type != AdEventType::LeftApplication) HandleAdmobEvent(e);
}

void AdController::HandleAdmobVideoEvent(const AdEvent& e) {
  switch (e.type) {
    case AdEventType::Loaded:
      Log::Info("-------- Admob HandleRewardBasedVideoLoaded event received");
      break;
    case AdEventType::FailedToLoad:
      Log::Info("-------- Admob HandleRewardBasedVideoFailedToLoad event received with message: " +
                OutsideText(e.message));
      // Has to be cleared before the retry, since RequestAdmobRewardBasedVideo returns early while
      // it is set.
      IsRequestedAdmobRewardBasedVideo = false;
      // Allows one automatic retry. The first failure finds 0, asks again and leaves 1; a second
      // failure finds 1 and stops, though an outside call may still request. A reward or a close
      // puts the count back to 0.
      if (RequestCount == 0) {
        RequestAdmobRewardBasedVideo();
        RequestCount = 1;
      }
      break;
    case AdEventType::Opened:
      // Forgets the reward of the previous video, which may have come from another network, as the
      // flag is shared.
      IsVideoRewarded = false;
      Log::Info("-------- Admob HandleRewardBasedVideoOpened event received");
      break;
    case AdEventType::Started:
      IsVideoRewarded = false;
      Log::Info("-------- Admob HandleRewardBasedVideoStarted event received");
      break;
    case AdEventType::Rewarded:
      Log::Info("-------- Admob HandleRewardBasedVideoRewarded event received for " +
                NumberText(e.rewardAmount) + " " + e.rewardType);
      IsVideoRewarded = true;
      RequestCount = 0;
      RequestAdmobRewardBasedVideo();
      IsRequestedAdmobRewardBasedVideo = false;
      IsRewardVideoRequested = false;
      break;
    case AdEventType::Closed:
      Log::Info("-------- Admob HandleRewardBasedVideoClosed event received");
      ReportVideoOutcome(IsVideoRewarded);
      RequestCount = 0;
      // Cleared ahead of the request at the end of this case, which loads the next video and would
      // otherwise return early.
      IsRequestedAdmobRewardBasedVideo = false;
      IsRewardVideoRequested = false;
      RequestAdmobRewardBasedVideo();
      break;
    case AdEventType::LeftApplication:
      Log::Info("-------- Admob HandleRewardBasedVideoLeftApplication event received");
      break;
    default: break;
  }
}

void AdController::HandleIronSourceInterstitialEvent(const AdEvent& e) {
  switch (e.type) {
    case AdEventType::Loaded: Log::Info("------- IronSource Interstitial Ad Ready Event"); break;
    case AdEventType::FailedToLoad:
      Log::Info("------- IronSource Interstitial Ad load Failed Event=" + OutsideText(e.message));
      break;
    case AdEventType::ShowSucceeded:
      Log::Info("------- IronSource Interstitial Ad Show Success Event");
      break;
    case AdEventType::ShowFailed:
      Log::Info("------- IronSource Interstitial Ad Show Failed Event");
      break;
    case AdEventType::Clicked: Log::Info("------- IronSource Interstitial Ad Clicked Event"); break;
    case AdEventType::Opened: Log::Info("------- IronSource Interstitial Ad Opened Event"); break;
    case AdEventType::Closed: Log::Info("------- IronSource Interstitial Ad Closed Event"); break;
    default: break;
  }
}

// The reward is gathered over several events: Opened, Rewarded, Closed reports true, while Opened,
// Closed reports false. The outcome is sent at Closed, so a reward counts only if it arrives
// before that.
void AdController::HandleIronSourceVideoEvent(const AdEvent& e) {
  switch (e.type) {
    case AdEventType::Opened:
      Log::Info("----- IronSource Reward video Opened event");
      IsVideoRewarded = false;
      break;
    case AdEventType::Closed:
      Log::Info(std::string("----- IronSource Reward video Closed event IsVideoRewarded=") +
                BoolText(IsVideoRewarded));
      IsRewardVideoRequested = false;
      ReportVideoOutcome(IsVideoRewarded);
      break;
    case AdEventType::AvailabilityChanged:
      Log::Info(std::string("----- IronSource Reward video Availablity event available=") +
                BoolText(e.available));
      break;
    case AdEventType::Started: Log::Info("----- IronSource Reward video Started event"); break;
    case AdEventType::Ended: Log::Info("----- IronSource Reward video Ended event"); break;
    case AdEventType::Rewarded:
      Log::Info("----- IronSource Reward video rewarded event");
      IsRewardVideoRequested = false;
      IsVideoRewarded = true;
      break;
    case AdEventType::ShowFailed:
      Log::Info("----- IronSource Reward video show failed event");
      // A video that never showed will send no close: without this every rewarded video would
      // stay blocked for the rest of the run.
      IsRewardVideoRequested = false;
      break;
    default: break;
  }
}

void AdController::HandleBrisaAdEvent(const AdEvent& e) {
  if (e.type == AdEventType::Result) AdCallbackhandler(e.result);
}

void AdController::HandleBrisaVideoEvent(const AdEvent& e) {
  if (e.type == AdEventType::Result) VideoAdCallbackhandler(e.result);
}

// One handler for every Units network and both formats. It keeps the loading mark in step with the
// network's answers, and touches the shared video flags only for rewarded videos.
void AdController::HandleUnitsEvent(int32_t code, AdFormat format, const AdEvent& e) {
  UnitsNetwork* n = FindUnits(code);
  if (!n) return;
  KeptAd& kept = n->kept(format);
  const bool video = format == AdFormat::RewardedVideo;
  switch (e.type) {
    case AdEventType::Loaded:
    // A failed load is not retried here. Clearing the mark lets Serves start a new load the next
    // time this ad is asked for.
    case AdEventType::FailedToLoad: kept.loading = false; break;
    case AdEventType::AvailabilityChanged:
      // Only the arrival of an ad ends the loading; a report that none is available leaves the
      // mark as it was.
      if (e.available) kept.loading = false;
      break;
    case AdEventType::Opened:
      if (video) IsVideoRewarded = false;
      break;
    case AdEventType::Rewarded:
      if (video) IsVideoRewarded = true;
      break;
    case AdEventType::ShowFailed:
      if (video) IsRewardVideoRequested = false;
      break;
    case AdEventType::Closed:
      if (video) {
        IsRewardVideoRequested = false;
        ReportVideoOutcome(IsVideoRewarded);
      }
      // The shown ad is used up, so the next one is loaded for either format.
      Reload(kept);
      break;
    case AdEventType::Result:
      if (video) {
        IsRewardVideoRequested = false;
        // Here the event carries the outcome itself, so IsVideoRewarded is not consulted: Finished
        // reports true and Skipped reports false. Failed reports nothing, but still clears the
        // flag and loads again.
        if (e.result != AdPlacementResult::Failed) {
          ReportVideoOutcome(e.result == AdPlacementResult::Finished);
        }
      }
      Reload(kept);
      break;
    default: break;
  }
}

}  // namespace sevens
