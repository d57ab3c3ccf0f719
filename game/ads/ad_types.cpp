/*
 * Binds string names to members of the placement manager, the ad controller, the reward hooks and
 * the simulated networks, so that scripts can read, set and call them. Each type is registered
 * with a function that finds its one live object, followed by the properties, fields and methods
 * reached through that object. The strings are the contract with scripts: a C++ member can be
 * renamed freely as long as its string stays, while a changed string breaks the scripts that use
 * it. Titling the simulated creatives is a separate step, which needs an engine that already has
 * the simulated networks.
 */
#include "game/ads/ad_types.h"

#include <string>

#include "engine/services/simulated_ad_networks.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ad_network_codes.h"
#include "game/ads/callbacks_controller.h"

namespace sevens {
namespace {

// Goes through the controller to find an engine, because a singleton getter is called without
// arguments. The result is null while no controller exists, and also when the controller's engine
// has no simulated networks.
SimulatedAdNetworks* Networks() {
  return AdController::instance ? SimulatedAdNetworks::Of(AdController::instance->engine())
                                : nullptr;
}

}  // namespace

// Does nothing in an engine without simulated networks. The titles come from the default table, so
// a network that is not in that table is not given one here.
void LabelSimulatedAdNetworks(Engine& engine) {
  SimulatedAdNetworks* simulated = SimulatedAdNetworks::Of(engine);
  if (!simulated) return;
  for (const AdNetworkCode& row : DefaultAdNetworkCodes()) {
    // The name is a string_view, so it is copied into a string before the pieces are joined; the
    // row with code 1 gives "IronSource - network 1".
    simulated->SetCreativeTitle(
        row.network, std::string(row.network) + " - network " + std::to_string(row.code));
  }
}

// The instance lambdas read the static pointers when they are called, not during registration, so
// an object created or replaced later is still the one found. The unary plus turns each of those
// lambdas into a plain function pointer.
void RegisterAdTypes(TypeRegistry& types) {
  // The two rotation lists cross as text: RotationText writes a list out and ParseRotation reads
  // text back into the same list. Indices, counters and times are bound as the members themselves.
  // RequestAdWithDelayPending and HasRewardSuccessEvent have a getter and no setter, since they
  // are worked out from a scheduled call and a stored callback and there is no value of their own
  // to assign.
  types.Register<AdManager>()
      .Singleton(+[] { return AdManager::instance; })
      .Property(
          "RotationAdsList", [](AdManager& m) { return RotationText(m.RotationAdsList); },
          [](AdManager& m, const std::string& t) { ParseRotation(t, m.RotationAdsList); })
      .Property(
          "RotationVideoAdsList", [](AdManager& m) { return RotationText(m.RotationVideoAdsList); },
          [](AdManager& m, const std::string& t) { ParseRotation(t, m.RotationVideoAdsList); })
      .Field("AdIndexAtRAdsList", &AdManager::AdIndexAtRAdsList)
      .Field("AdIndexAtVideoRAdsList", &AdManager::AdIndexAtVideoRAdsList)
      .Field("RotationAdCheckCount", &AdManager::RotationAdCheckCount)
      .Field("RotationVideoAdCheckCount", &AdManager::RotationVideoAdCheckCount)
      .Field("AdDelay", &AdManager::AdDelay)
      .Field("LastAdShownTime", &AdManager::LastAdShownTime)
      .Field("AdsOnOff", &AdManager::AdsOnOff)
      .Property("RequestAdWithDelayPending",
                [](AdManager& m) { return m.IsInvoking(AdManager::kRequestAdWithDelay); })
      .Property("HasRewardSuccessEvent",
                [](AdManager& m) { return static_cast<bool>(m.RewardSuccessEvent); })
      .Method("RunActions", &AdManager::RunActions)
      .Method("RequestAd", &AdManager::RequestAd)
      .Method("RequestAdWithDelay", &AdManager::RequestAdWithDelay)
      .Method("ShowAd", &AdManager::ShowAd)
      .Method("RequestRewardVideo", &AdManager::RequestRewardVideo)
      .Method("ShowRewardVideo", &AdManager::ShowRewardVideo)
      .Method("VideoWatchedSuccessfully", &AdManager::VideoWatchedSuccessfully)
      .Method("SetInitialAdIndex", &AdManager::SetInitialAdIndex)
      .Method("setNextInterstitialAdIndex", &AdManager::setNextInterstitialAdIndex)
      .Method("setNextVideoAdIndex", &AdManager::setNextVideoAdIndex)
      .Method("isWifi_OR_Data_Availble", &AdManager::isWifi_OR_Data_Availble);
  // The request and enable flags are bound directly, so a script can put the controller in a given
  // state without going through a request. AdmobInterstitial is reported only as present or
  // absent, by its conversion to bool; the ad object itself is not handed to scripts.
  types.Register<AdController>()
      .Singleton(+[] { return AdController::instance; })
      .Field("BrisaPlacementId", &AdController::BrisaPlacementId)
      .Field("IsBrisaVideoRequested", &AdController::IsBrisaVideoRequested)
      .Field("IsBrisaAdRequested", &AdController::IsBrisaAdRequested)
      .Field("IsRequestedAdmobRewardBasedVideo", &AdController::IsRequestedAdmobRewardBasedVideo)
      .Field("IsRewardVideoRequested", &AdController::IsRewardVideoRequested)
      .Field("IsVideoRewarded", &AdController::IsVideoRewarded)
      .Field("IsEnableBrisaInterstital", &AdController::IsEnableBrisaInterstital)
      .Field("IsEnableBrisaReward", &AdController::IsEnableBrisaReward)
      .Field("RequestCount", &AdController::RequestCount)
      .Property("HasAdmobInterstitial",
                [](AdController& c) { return static_cast<bool>(c.AdmobInterstitial); })
      .Method("bannershow", &AdController::bannershow)
      .Method("bannerhide", &AdController::bannerhide)
      .Method("RequestAdmobInterstitial", &AdController::RequestAdmobInterstitial)
      .Method("RequestAdmobRewardBasedVideo", &AdController::RequestAdmobRewardBasedVideo)
      .Method("LoadIronSourceInterstitial", &AdController::LoadIronSourceInterstitial)
      .Method("ShowAdmobInterstitial", &AdController::ShowAdmobInterstitial)
      .Method("ShowIronSourceInterstitial", &AdController::ShowIronSourceInterstitial)
      .Method("ShowBrisaAd", &AdController::ShowBrisaAd)
      .Method("ShowAdmobRewardBasedVideo", &AdController::ShowAdmobRewardBasedVideo)
      .Method("ShowIronSourceRewardVideo", &AdController::ShowIronSourceRewardVideo)
      .Method("ShowBrisaRewardedVideoAd", &AdController::ShowBrisaRewardedVideoAd)
      .Method("IsIronSourceInterstitialAvailable", &AdController::IsIronSourceInterstitialAvailable)
      .Method("IsIronSourceRewardVideoAvailable", &AdController::IsIronSourceRewardVideoAvailable)
      .Method("ValidateIntegration", &AdController::ValidateIntegration);
  // AddCoins takes two of AdManager's enums after the coin count, so a call by name has to supply
  // those values as well.
  types.Register<CallbacksController>()
      .Singleton(+[] { return CallbacksController::instance; })
      .Method("VideoRewardCallback", &CallbacksController::VideoRewardCallback)
      .Method("AddCoins", &CallbacksController::AddCoins);
  // What the simulated networks show and how they behave, for scripts.
  types.Register<SimulatedAdNetworks>("AdNetworks")
      .Singleton(&Networks)
      .Property("adOnScreen", [](SimulatedAdNetworks& n) { return n.adOnScreen(); })
      .Property("adOnScreenNetwork", [](SimulatedAdNetworks& n) { return n.adOnScreenNetwork(); })
      .Property("adOnScreenFormat", [](SimulatedAdNetworks& n) { return n.adOnScreenFormat(); })
      .Property("adsShown", [](SimulatedAdNetworks& n) { return n.adsShown(); })
      .Property("bannerShown", [](SimulatedAdNetworks& n) { return n.bannerShown(); })
      .Property(
          "simulatedViewer", [](SimulatedAdNetworks& n) { return n.profile().simulatedViewer; },
          [](SimulatedAdNetworks& n, bool on) { n.profile().simulatedViewer = on; })
      .Method("CloseAd", &SimulatedAdNetworks::CloseAd)
      .Method("ClickAd", &SimulatedAdNetworks::ClickAd)
      .Method("ClickBanner", &SimulatedAdNetworks::ClickBanner)
      .Method("Set", &SimulatedAdNetworks::Set)
      .Method("SetViewer", &SimulatedAdNetworks::SetViewer);
}

}  // namespace sevens
