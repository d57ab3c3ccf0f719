#include "game/ads/social/social_btns_controller.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "game/ads/ad_manager.h"

namespace sevens {
namespace {

constexpr int kNetworks = 4;
constexpr const char* kUsedKeys[kNetworks] = {
    SocialBtnsController::kFacebookUsed, SocialBtnsController::kYoutubeUsed,
    SocialBtnsController::kTwitterUsed, SocialBtnsController::kInstagramUsed};

bool Used(const PreferenceStore& store, int position) {
  return store.GetString(kUsedKeys[position], "false") != "false";
}

void Show(const Handle<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetCoins(const Handle<UiText>& label, int32_t coins) {
  if (label) label->text = std::to_string(coins);
}

// The follow action of a click, when there is an advertising manager to carry it out.
AdManager* Manager() {
  if (!AdManager::instance) Log::Warning("no AdManager: the follow action is skipped");
  return AdManager::instance;
}

}  // namespace

SocialBtnsController* SocialBtnsController::instance = nullptr;

void SocialBtnsController::Awake() { instance = this; }

void SocialBtnsController::Start() {
  if (!OpenOnStart) return;
  if (AdManager::instance) {
    AdManager::instance->ShowSocialBtns();
  } else {
    Open();
  }
}

void SocialBtnsController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SocialBtnsController::Open() {
  Show(Panel, true);
  SetCoins(FBCoinsTxt, FBRewardCoins);
  SetCoins(YoutubeCoinsTxt, YoutubeRewardCoins);
  SetCoins(TwitterCoinsTxt, TwitterRewardCoins);
  SetCoins(InstagramCoinsTxt, InstagramRewardCoins);
  BtnType = Preferences::Current().GetInt(kBtnTypeKey, 0);
  hideAllBtns();
  GetBtnDisplay();
}

void SocialBtnsController::Close() { Show(Panel, false); }

void SocialBtnsController::hideAllBtns() {
  Show(FacebookBtn, false);
  Show(YoutubeBtn, false);
  Show(TwitterBtn, false);
  Show(InstagramBtn, false);
}

void SocialBtnsController::GetBtnDisplay() {
  PreferenceStore& store = Preferences::Current();
  const Handle<GameObject>* buttons[kNetworks] = {&FacebookBtn, &YoutubeBtn, &TwitterBtn,
                                                  &InstagramBtn};
  hideAllBtns();
  IsFoundPossibility = false;
  Show(ThanksTxt, false);
  if (!Used(store, 0) || !Used(store, 1) || !Used(store, 2) || !Used(store, 3)) {
    // A stored position outside the round (damaged, or written by another version) starts it
    // again at the first network: counting up from a large negative number would take thousands
    // of passes, and from the largest integer it would overflow.
    BtnType = store.GetInt(kBtnTypeKey, 0);
    if (BtnType < 0 || BtnType >= kNetworks) BtnType = 0;
    // At least one network is not used yet, so this ends within four steps.
    while (Used(store, BtnType)) BtnType = (BtnType + 1) % kNetworks;
    Show(*buttons[BtnType], true);
    IsFoundPossibility = true;
    ++BtnType;
    store.SetInt(kBtnTypeKey, BtnType);
  } else {
    Show(ThanksTxt, true);
  }
  store.Save();
}

void SocialBtnsController::FacebookBtnClick() {
  if (AdManager* manager = Manager()) manager->FBLike(FBRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::YoutubeBtnClick() {
  if (AdManager* manager = Manager()) manager->YoutubeSubscribe(YoutubeRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::TwitterBtnClick() {
  if (AdManager* manager = Manager()) manager->TwitterFollow(TwitterRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::InstagramBtnClick() {
  if (AdManager* manager = Manager()) manager->InstagramFollow(InstagramRewardCoins);
  GetBtnDisplay();
}

}  // namespace sevens
