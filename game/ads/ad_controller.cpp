#include "game/ads/ad_controller.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/services/simulated_ad_networks.h"
#include "game/ads/ad_manager.h"
#include "game/ads/log_text.h"

namespace sevens {

AdController* AdController::instance = nullptr;

namespace {

void ReportVideoOutcome(bool rewarded) {
  if (AdManager::instance) AdManager::instance->VideoWatchedSuccessfully(rewarded);
}

void Toast(const std::string& text) {
  if (AdManager::instance) AdManager::instance->ShowToast(text);
}

}  // namespace

void AdController::Awake() {
  instance = this;
  networks_ = engine().Module<SimulatedAdNetworks>();
}

void AdController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

AdListener AdController::Listener(void (AdController::*handler)(const AdEvent&)) {
  // A queued event may arrive after this controller has gone.
  Handle<AdController> self(this);
  return [self, handler](const AdEvent& e) {
    if (AdController* c = self.get()) (c->*handler)(e);
  };
}

void AdController::Start() {
  IsRequestedAdmobRewardBasedVideo = false;
  IsRewardVideoRequested = false;
  if (!networks_) return;
  AdmobSdk& admob = networks_->admob();
  admob.Initialize(AdmobAdUnitID);
  admob.Initialize(AdmobBannerID);
  RequestBanner();
  AdmobRewardBasedVideo = &admob.RewardBasedVideo();
  AdmobRewardBasedVideo->SetListener(Listener(&AdController::HandleAdmobVideoEvent));
  IronSourceSdk& ironSource = networks_->ironSource();
  ironSource.Interstitial().SetListener(Listener(&AdController::HandleIronSourceInterstitialEvent));
  ironSource.RewardedVideo().SetListener(Listener(&AdController::HandleIronSourceVideoEvent));
  if (networks_->brisa().IsSupported()) networks_->brisa().Initialize(BrisaGameID);
  ironSource.Init(IronSourceID, {AdFormat::RewardedVideo});
  ironSource.Init(IronSourceID, {AdFormat::Interstitial});
  ironSource.ShouldTrackNetworkState(true);
}

void AdController::OnApplicationPause(bool isPaused) {
  Log::Info(std::string("----------- OnApplicationPause isPaused=") + BoolText(isPaused));
  if (networks_) networks_->ironSource().OnApplicationPause(isPaused);
}

void AdController::RequestBanner() {
  if (!networks_) return;
  bannerView = networks_->admob().CreateBanner(AdmobBannerID);
  bannerView->SetListener(Listener(&AdController::HandleAdmobBannerEvent));
  CreateAdRequest();
  bannerView->Load();
}

void AdController::bannershow() {
  Log::Info("----- bannershow");
  if (bannerView) bannerView->Show();
}

void AdController::bannerhide() {
  Log::Info("----- bannerhide");
  if (bannerView) bannerView->Hide();
}

AdController::AdRequest AdController::CreateAdRequest() {
  Log::Info("----- Admobe CreateAdRequest");
  return {};
}

bool AdController::AdmobInterstitialLoaded() const {
  return AdmobInterstitial && AdmobInterstitial->IsReady();
}

bool AdController::AdmobVideoLoaded() const {
  return AdmobRewardBasedVideo && AdmobRewardBasedVideo->IsReady();
}

bool AdController::IsIronSourceInterstitialAvailable() {
  return networks_ && networks_->ironSource().Interstitial().IsReady();
}

bool AdController::IsIronSourceRewardVideoAvailable() {
  return networks_ && networks_->ironSource().RewardedVideo().IsReady();
}

void AdController::ValidateIntegration() {
  Log::Info("---- IronSource Validate Integration");
  if (networks_) networks_->ironSource().ValidateIntegration();
}

void AdController::RequestAdmobInterstitial() {
  Log::Info("----------  Admob RequestInterstitial Ad 11111111");
  if (AdmobInterstitial) {
    Log::Info("------ Admob Ad Ready Already(interstitial) so returning");
    return;
  }
  Log::Info("---------- Admob RequestInterstitial Load ad call ..");
  if (!networks_) return;
  AdmobInterstitial = networks_->admob().CreateInterstitial(AdmobAdUnitID);
  AdmobInterstitial->SetListener(Listener(&AdController::HandleAdmobEvent));
  CreateAdRequest();
  AdmobInterstitial->Load();
}

void AdController::RequestAdmobRewardBasedVideo() {
  if (IsRequestedAdmobRewardBasedVideo) {
    Log::Info("---- Request Admob Reward based video alreay loaded so returing");
    return;
  }
  Log::Info("---------- Request Admob RewardBasedVideo Load call..");
  IsRequestedAdmobRewardBasedVideo = true;
  if (networks_) networks_->admob().LoadRewardBasedVideo(AdmobRewardID);
}

void AdController::LoadIronSourceInterstitial() {
  const bool ready = IsIronSourceInterstitialAvailable();
  Log::Info(std::string("---- Load Ironsource Interstitial is available=") + BoolText(ready));
  if (!ready && networks_) networks_->ironSource().Interstitial().Load();
}

void AdController::ShowAdmobInterstitial() {
  Log::Info("---------- Show Admob Interstitial Ad");
  if (AdmobInterstitialLoaded()) {
    Log::Info("---------- Show Admob Interstitial Ad call..");
    AdmobInterstitial->Show();
  } else if (IsIronSourceInterstitialAvailable()) {
    Log::Info("---------- Show Irsonsource Interstitial Ad call.. as admob not ready");
    ShowIronSourceInterstitial();
  } else if (IsEnableBrisaInterstital) {
    Log::Info("---------- Show Brisa Interstitial Ad call.. as admob not ready");
    ShowBrisaAd();
  }
}

void AdController::ShowIronSourceInterstitial() {
  const bool ready = IsIronSourceInterstitialAvailable();
  Log::Info(std::string("---- Show Ironsource Interstitial is Available=") + BoolText(ready) +
            ":::IsEnableBrisaInterstital=" + BoolText(IsEnableBrisaInterstital));
  if (ready) {
    Log::Info("---- Show Ironsource Interstitial call");
    networks_->ironSource().Interstitial().Show();
  } else if (AdmobInterstitialLoaded()) {
    Log::Info("------ Show Admob Interstitial call as IronSource Failed");
    AdmobInterstitial->Show();
  } else if (IsEnableBrisaInterstital) {
    Log::Info("------ Show Brisa Interstitial call as IronSource Failed");
    ShowBrisaAd();
  } else {
    Log::Info("------- Interstital ads not ready to display");
  }
}

void AdController::ShowBrisaAd() {
  const bool ready = networks_ && networks_->brisa().IsReady();
  Log::Info(std::string("--------- Show BrisaAd isRequested=") + BoolText(IsBrisaAdRequested) +
            "::IsReady=" + BoolText(ready));
  if (IsBrisaAdRequested || !ready) return;
  Handle<AdController> self(this);
  networks_->brisa().Show([self](AdPlacementResult r) {
    if (AdController* c = self.get()) c->AdCallbackhandler(r);
  });
  IsBrisaAdRequested = true;
}

void AdController::AdCallbackhandler(AdPlacementResult result) {
  IsBrisaAdRequested = false;
  Log::Info("-------- Brisa AdCallbackHandler");
  switch (result) {
    case AdPlacementResult::Failed:
      Log::Info("-------- Brisa Interstitial Ads Failed trying to call other ads");
      if (AdmobInterstitialLoaded()) {
        Log::Info("--------show Admob Interstitial call as Brisa Failed");
        AdmobInterstitial->Show();
      } else if (IsIronSourceInterstitialAvailable()) {
        Log::Info("-------- Show IronSrouce Interstitial call as Brisa Failed");
        ShowIronSourceInterstitial();
      } else {
        Log::Info("-------- Brisa Ads Failed");
      }
      break;
    case AdPlacementResult::Skipped: Log::Info("-------- Brisa Ad skipped."); break;
    case AdPlacementResult::Finished:
      Log::Info("-------- Brisa Ad Finished. Rewarding player...");
      break;
  }
}

void AdController::ShowAdmobRewardBasedVideo() {
  const bool loaded = AdmobVideoLoaded();
  Log::Info(std::string("--------- ShowAdmobRewardBasedVideo isloaded=") + BoolText(loaded));
  if (IsRewardVideoRequested) {
    Log::Info("-------- ShowAdmobRewardBasedVideo is returning ISRewardVideoRequested true");
    return;
  }
  if (loaded) {
    Log::Info("---------- Show Admob RewardBased Video call.. ");
    IsRewardVideoRequested = true;
    AdmobRewardBasedVideo->Show();
  } else if (IsIronSourceRewardVideoAvailable()) {
    Log::Info("---------- Show IronSource RewardBased Video call.. as Admob not ready ");
    IsRewardVideoRequested = true;
    networks_->ironSource().RewardedVideo().Show();
  } else if (IsEnableBrisaReward) {
    Log::Info("---------- Show Brisa RewardBased Video call.. as Admob not ready ");
    ShowBrisaRewardedVideoAd();
  } else {
    Log::Info("-------- Show Admob Video not ready to display");
    Toast("--------- Video not ready to display");
  }
}

void AdController::ShowIronSourceRewardVideo() {
  const bool available = IsIronSourceRewardVideoAvailable();
  Log::Info(std::string("---- Show IronSource RewardVideo available=") + BoolText(available) +
            ":::IsEnableBrisaReward=" + BoolText(IsEnableBrisaReward));
  if (IsRewardVideoRequested) {
    Log::Info("-------- Show IronSource Reward is returning ISRewardVideoRequested true");
    return;
  }
  if (available) {
    Log::Info("---- Show IronSource RewardVideo call");
    IsRewardVideoRequested = true;
    networks_->ironSource().RewardedVideo().Show();
  } else if (AdmobVideoLoaded()) {
    Log::Info("---- Show Admob RewardVideo call as IronSource Reward Failed");
    IsRewardVideoRequested = true;
    AdmobRewardBasedVideo->Show();
  } else if (IsEnableBrisaReward) {
    Log::Info("---- Show Brisa RewardVideo call as IronSource Reward Failed");
    ShowBrisaRewardedVideoAd();
  } else {
    Log::Info("----------- Show IronSource Video Not Ready to display");
    Toast("Video not ready to display");
  }
}

void AdController::ShowBrisaRewardedVideoAd() {
  Log::Info("-------- Show Brisa RewardVideo 11111");
  if (IsRewardVideoRequested) {
    Log::Info("-------- Show Brisa RewardVideo returning as IsRewardVideoRequested");
    return;
  }
  Log::Info(std::string("--------- Show Brisa RewardBasedVideo IsBrisaVideoRequested=") +
            BoolText(IsBrisaVideoRequested));
  if (IsBrisaVideoRequested || !networks_) return;
  Handle<AdController> self(this);
  networks_->brisa().Show(BrisaPlacementId, [self](AdPlacementResult r) {
    if (AdController* c = self.get()) c->VideoAdCallbackhandler(r);
  });
  IsBrisaVideoRequested = true;
  IsRewardVideoRequested = true;
}

void AdController::VideoAdCallbackhandler(AdPlacementResult result) {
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
    case AdPlacementResult::Failed:
      Log::Info("-------- Brisa Reward Ads Failed trying to call other ads");
      // The fallback leaves IsRewardVideoRequested clear; the networks' own refusal to show
      // over another ad keeps two videos from stacking.
      if (IsIronSourceRewardVideoAvailable()) {
        Log::Info("-------- Show IronSource Reward video call as Brisa Failed..");
        networks_->ironSource().RewardedVideo().Show();
      } else if (AdmobVideoLoaded()) {
        Log::Info("-------- Show Admobe Reward video call as Brisa Failed..");
        AdmobRewardBasedVideo->Show();
      } else {
        Toast("Video not ready to display");
        Log::Info("-------- Brisa Video Not ready to display");
      }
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
      IsRequestedAdmobRewardBasedVideo = false;
      if (RequestCount == 0) {
        RequestAdmobRewardBasedVideo();
        RequestCount = 1;
      }
      break;
    case AdEventType::Opened:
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

}  // namespace sevens
