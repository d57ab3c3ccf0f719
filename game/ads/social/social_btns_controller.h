// The panel of follow buttons: it shows one network the user has not followed yet at a time,
// moving round Facebook, YouTube, Twitter and Instagram from one opening to the next, and moves on
// right after a click. Which networks were used and where the round stands are kept in the
// preference store between launches.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/ui/ui_components.h"

namespace sevens {

class SocialBtnsController : public Component {
  SEVENS_COMPONENT(SocialBtnsController)

  // "true" once the network's follow action was used; absent means not yet.
  static constexpr const char* kFacebookUsed = "FacebookUsed";
  static constexpr const char* kYoutubeUsed = "YoutubeUsed";
  static constexpr const char* kTwitterUsed = "TwitterUsed";
  static constexpr const char* kInstagramUsed = "InstagramUsed";
  // The rotation position: 0 Facebook, 1 YouTube, 2 Twitter, 3 Instagram.
  static constexpr const char* kBtnTypeKey = "ScocialBtnType";

  static SocialBtnsController* instance;

  // The panel shown by Open and hidden by Close.
  Handle<GameObject> Panel;
  Handle<GameObject> FacebookBtn;
  Handle<GameObject> YoutubeBtn;
  Handle<GameObject> TwitterBtn;
  Handle<GameObject> InstagramBtn;
  Handle<UiText> FBCoinsTxt;
  Handle<UiText> YoutubeCoinsTxt;
  Handle<UiText> TwitterCoinsTxt;
  Handle<UiText> InstagramCoinsTxt;
  // Shown in the panel instead of a button once every network has been followed.
  Handle<GameObject> ThanksTxt;
  int32_t FBRewardCoins = 0;
  int32_t YoutubeRewardCoins = 0;
  int32_t TwitterRewardCoins = 0;
  int32_t InstagramRewardCoins = 0;
  int32_t BtnType = 0;
  bool IsFoundPossibility = false;
  // The scene opens the panel when it starts.
  bool OpenOnStart = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Open();
  void Close();
  void hideAllBtns();
  // Shows the first network not yet used from the stored position on, and stores the next one.
  void GetBtnDisplay();

  void FacebookBtnClick();
  void YoutubeBtnClick();
  void TwitterBtnClick();
  void InstagramBtnClick();
};

}  // namespace sevens
