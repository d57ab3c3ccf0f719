/*
 * Picks which ad network serves the next interstitial and the next rewarded video by walking two
 * independent rotation lists, and hands the actual loading and showing to the ad controller. A
 * show call reads the code at the current position, asks the controller to show from that network,
 * then moves the position on for next time. Interstitials are held back by an on/off switch and a
 * minimum gap of game time; rewarded videos have neither limit. A video's outcome comes back later
 * through VideoWatchedSuccessfully, which passes it to the stored callback or, without one, to the
 * callbacks controller.
 */
#include "game/ads/ad_manager.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/network_reachability.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_network_codes.h"
#include "game/ads/callbacks_controller.h"
#include "game/ads/log_text.h"

namespace sevens {

AdManager* AdManager::instance = nullptr;

namespace {

// One advance of a rotation: at most three steps, skipping disabled slots.
void Advance(const std::vector<int32_t>& list, int32_t& index, int32_t& counter) {
  // An empty list parks the index at 0, which EntryAt then reads as a disabled slot.
  if (list.empty()) {
    index = 0;
    return;
  }
  const auto size = static_cast<int32_t>(list.size());
  // The step comes before the test, so the index moves at least once even from a usable slot. With
  // {1,0,3} at index 0, it passes the 0 at index 1 and stops at index 2 with counter 2. The limit
  // on counter ends the loop when every slot is disabled.
  do {
    ++counter;
    ++index;
    if (index >= size) index = 0;
  } while (list[static_cast<size_t>(index)] == kDisabledSlot && counter < 3);
}

// The code at a position, a disabled slot where there is none.
int32_t EntryAt(const std::vector<int32_t>& list, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(list.size())) return kDisabledSlot;
  return list[static_cast<size_t>(index)];
}

// What a code stands for: in the controller's table, the game's own without a controller.
const AdNetworkCode* RowOf(int32_t code) {
  return AdController::instance ? AdController::instance->FindCode(code)
                                : FindAdNetworkCode(DefaultAdNetworkCodes(), code);
}

}  // namespace

const char* PageTypeName(AdManager::PageType page) {
  switch (page) {
    case AdManager::PageType::Menu: return "Menu";
    case AdManager::PageType::LvlSelection: return "LvlSelection";
    case AdManager::PageType::Upgrade: return "Upgrade";
    case AdManager::PageType::InGame: return "InGame";
    case AdManager::PageType::LC: return "LC";
    case AdManager::PageType::LF: return "LF";
    case AdManager::PageType::PreLF: return "PreLF";
  }
  return "Menu";
}

// The reverse of ParseRotation: {1,2,3} becomes "1,2,3", and an empty list an empty string.
std::string RotationText(const std::vector<int32_t>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ",";
    out += std::to_string(list[i]);
  }
  return out;
}

// Builds the codes in a separate vector and assigns it only at the end, so a bad item leaves the
// caller's list untouched. Empty text succeeds and yields an empty list.
bool ParseRotation(const std::string& text, std::vector<int32_t>& list) {
  std::vector<int32_t> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    item.erase(std::remove(item.begin(), item.end(), ' '), item.end());
    // An empty item, as in "1,,2", a sign or a letter rejects the whole text. The limit of nine
    // digits keeps the value at or below 999999999, so stoi cannot overflow.
    if (item.empty() || item.size() > 9 ||
        !std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return false;
    }
    out.push_back(std::stoi(item));
  }
  list = std::move(out);
  return true;
}

// Registers the delayed load under the same name that RequestAd passes to Invoke and CancelInvoke.
AdManager::AdManager() {
  DefineStep(kRequestAdWithDelay, [this] { RequestAdWithDelay(); });
}

void AdManager::Awake() {
  instance = this;
  // With the default delay of 90 this stores -90, so the first due time works out as 0.
  LastAdShownTime = static_cast<float>(-AdDelay);
}

void AdManager::OnDestroy() {
  // Cleared only while it still points here, so destroying an older manager does not unregister a
  // newer one.
  if (instance == this) instance = nullptr;
}

float AdManager::Now() const { return static_cast<float>(engine().time().time); }

void AdManager::RunActions(PageType CurrentPage, int /*LvlNo*/, int /*score*/) {
  Log::Info(std::string("----- RunActions pageType=") + PageTypeName(CurrentPage));
  switch (CurrentPage) {
    case PageType::Menu:
    case PageType::LvlSelection:
    case PageType::Upgrade:
    case PageType::InGame: RequestRewardVideo(); break;
    case PageType::LC:
    case PageType::LF:
    case PageType::PreLF: break;
  }
}

void AdManager::RequestRewardVideo() {
  AdController* ads = AdController::instance;
  if (!ads) return;
  // Asks once per occurrence, so a list naming AdMob twice makes two requests.
  for (int32_t code : RotationVideoAdsList) {
    if (code == kAdmobCode) ads->RequestAdmobRewardBasedVideo();
  }
  for (int32_t code : RotationVideoAdsList) {
    if (code == kBrisaCode) {
      // Brisa Ads is only switched on here, and one occurrence anywhere in the list is enough.
      ads->IsEnableBrisaReward = true;
      break;
    }
    Log::Info(std::string("------- Request Ad IsEnableBrisaReward=") +
              BoolText(ads->IsEnableBrisaReward));
  }
}

void AdManager::RequestAd() {
  Log::Info("-------Gameconcontroller RequestAd");
  if (!isWifi_OR_Data_Availble()) return;
  // Drops a load still waiting from an earlier call, so repeated requests do not pile up.
  CancelInvoke(kRequestAdWithDelay);
  const float now = Now();
  const float due = LastAdShownTime + static_cast<float>(AdDelay);
  if (now < due) {
    // Waits half of what is left of the gap, so the load starts before the ad may be shown. With
    // the last attempt at 100, a delay of 90 and now 130, due is 190 and the load runs 30 seconds
    // later, at 160.
    Invoke(kRequestAdWithDelay, (due - now) * 0.5);
  } else {
    RequestAdWithDelay();
  }
  const bool brisa = AdController::instance && AdController::instance->IsEnableBrisaInterstital;
  Log::Info(std::string("------- Request Ad IsEnableBrisaInterstitial=") + BoolText(brisa));
}

void AdManager::RequestAdWithDelay() {
  AdController* ads = AdController::instance;
  if (!ads) return;
  const std::vector<int32_t>& list = RotationAdsList;
  // Only the network whose turn is next gets a load request, unlike Brisa Ads below, which needs
  // just to be somewhere in the list.
  const int32_t current = EntryAt(list, AdIndexAtRAdsList);
  // Each loads only while the place it has in the default list is not disabled.
  if (list.size() >= 2 && list[1] != kDisabledSlot && current == kAdmobCode) {
    ads->RequestAdmobInterstitial();
  }
  if (!list.empty() && list[0] != kDisabledSlot && current == kIronSourceCode) {
    ads->LoadIronSourceInterstitial();
  }
  if (std::find(list.begin(), list.end(), kBrisaCode) != list.end()) {
    ads->IsEnableBrisaInterstital = true;
  }
  Log::Info(std::string("------- Request Ad IsEnableBrisaInterstitial=") +
            BoolText(ads->IsEnableBrisaInterstital));
}

void AdManager::ShowAd() {
  Log::Info("------------ Show Ad ----------- AdIndexAtRAdsList=" +
            std::to_string(AdIndexAtRAdsList));
  if (AdsOnOff == 0) return;
  const float now = Now();
  const float due = LastAdShownTime + static_cast<float>(AdDelay);
  const int32_t entry = EntryAt(RotationAdsList, AdIndexAtRAdsList);
  Log::Info("ShowAd time=" + NumberText(now) + "ReqTime To AdDisplay=" + NumberText(due) +
            ":::Adindex=" + std::to_string(AdIndexAtRAdsList) + ":::AdType=" +
            std::to_string(entry) + ":::count=" + std::to_string(RotationAdsList.size()));
  // Returning here changes neither the time nor the index, so the same network keeps its turn. The
  // comparison is strict: an ad is allowed exactly at the due time.
  if (AdIndexAtRAdsList < 0 || RotationAdsList.empty() || now < due) {
    Log::Error("------- Wait for addelay or Ads Not Activated");
    return;
  }
  if (const AdNetworkCode* row = RowOf(entry)) {
    Log::Info(row->interstitialLine);
    if (AdController::instance) AdController::instance->ShowFrom(entry, AdFormat::Interstitial);
  } else {
    Log::Error("----------- Ads Not Activated");
  }
  // The gap counts from the attempt, whether or not a network had an ad ready.
  LastAdShownTime = now;
  // Advance counts on from this value, so it must be zeroed first; left at 3, the walk would take
  // a single step and could stop on a disabled slot.
  RotationAdCheckCount = 0;
  setNextInterstitialAdIndex();
}

void AdManager::ShowRewardVideo(int /*coins*/, RewardType /*type*/) {
  Log::Info("------------ ShowRewardVideo Ad ----------- AdIndexAtVideoRAdsList=" +
            std::to_string(AdIndexAtVideoRAdsList));
  if (AdIndexAtVideoRAdsList < 0 || RotationVideoAdsList.empty()) return;
  ShowNextRewardVideo();
}

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
  Log::Info("------------ ShowRewardVideoWithCallback Ad ----------- AdIndexAtVideoRAdsList=" +
            std::to_string(AdIndexAtVideoRAdsList));
  // Stored before the show, so an outcome reported during that call already finds it. It replaces
  // a callback still waiting from an earlier request.
  RewardSuccessEvent = std::move(SuccessCallback);
  if (AdIndexAtVideoRAdsList < 0 || RotationVideoAdsList.empty()) return;
  ShowNextRewardVideo();
}

void AdManager::ShowNextRewardVideo() {
  const int32_t entry = EntryAt(RotationVideoAdsList, AdIndexAtVideoRAdsList);
  if (const AdNetworkCode* row = RowOf(entry)) {
    Log::Info(row->videoLine);
    if (AdController::instance) AdController::instance->ShowFrom(entry, AdFormat::RewardedVideo);
  }
  // The turn passes on even when no row was found for the code, so the rotation cannot stick on an
  // unknown entry.
  RotationVideoAdCheckCount = 0;
  setNextVideoAdIndex();
}

void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
  if (RewardSuccessEvent) {
    // Taken before the call, so a callback that asks for another video keeps its new one.
    RewardVideoCallback callback = std::exchange(RewardSuccessEvent, nullptr);
    callback(isRewarded);
    return;
  }
  if (CallbacksController::instance) CallbacksController::instance->VideoRewardCallback(isRewarded);
}

void AdManager::SetInitialAdIndex() {
  Log::Info("---- SetInitialAdIndex");
  // Starting at -1 lets the first step of Advance land on index 0, or on the next usable slot:
  // {0,2,3} starts at index 1.
  AdIndexAtRAdsList = -1;
  AdIndexAtVideoRAdsList = -1;
  RotationAdCheckCount = 0;
  setNextInterstitialAdIndex();
  RotationVideoAdCheckCount = 0;
  setNextVideoAdIndex();
}

void AdManager::setNextInterstitialAdIndex() {
  Advance(RotationAdsList, AdIndexAtRAdsList, RotationAdCheckCount);
}

void AdManager::setNextVideoAdIndex() {
  Advance(RotationVideoAdsList, AdIndexAtVideoRAdsList, RotationVideoAdCheckCount);
}

// Of the ad calls here only RequestAd asks this; the show calls go ahead without checking the
// connection.
bool AdManager::isWifi_OR_Data_Availble() { return NetworkReachability::IsReachable(); }

void AdManager::SubmitScore(int) {}
void AdManager::ShowRatePopUp() {}
void AdManager::ShowSharePopUp() {}
void AdManager::UnlockAchievements(int) {}
void AdManager::ShowLCMoreGames() {}
void AdManager::HideLCMoreGames() {}

}  // namespace sevens
