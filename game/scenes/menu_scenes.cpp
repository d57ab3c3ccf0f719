#include "engine/core/log.h"
#include "engine/ui/screen_texture.h"
#include "game/ads/ad_manager.h"
#include "game/ads/facade/game_selection_ads.h"
#include "game/ads/social/social_btns_controller.h"
#include "game/frontend/button_action.h"
#include "game/frontend/menus.h"
#include "game/frontend/screen_scaling.h"
#include "game/scenes/frontend_scenes.h"
#include "game/scenes/menu_layout.h"

namespace sevens {
namespace {

using namespace menu_layout;

// A switch showing one of its two pictures, each over the whole button.
UiButton* AddSwitch(Engine& e, const std::string& name, GameObject& parent, Vec2 position,
                    Handle<GameObject>& on, Handle<GameObject>& off, const char* onSprite,
                    const char* offSprite) {
  GameObject* o = AddRect(e, name, parent, {position, {88, 88}, kTopRight});
  AddImage(*o, "ui/round_button", {}, /*catchesTouches=*/true);
  auto* button = o->AddComponent<UiButton>();
  GameObject* onPicture = AddFullRect(e, name + "On", *o);
  AddImage(*onPicture, onSprite);
  GameObject* offPicture = AddFullRect(e, name + "Off", *o);
  AddImage(*offPicture, offSprite);
  on = onPicture;
  off = offPicture;
  return button;
}

// One of the quit dialog's two image-based buttons: its picture follows its rect in the dialog's
// box, so it springs up with the box's tween.
GameObject* AddQuitButton(Engine& e, const std::string& name, GameObject& box, Vec2 position,
                          const char* caption, const std::string& sprite,
                          ButtonAction::Buttons type) {
  GameObject* o = AddRect(e, name, box, {position, {220, 84}});
  o->AddComponent<ScreenTexture>()->texture = sprite;
  o->AddComponent<ScreenTextureOnRect>();
  o->AddComponent<ButtonController>()->hoverTexture = sprite + "_pressed";
  o->AddComponent<ButtonAction>()->buttonType = type;
  AddLabel(*AddFullRect(e, name + "Label", *o), caption, 30);
  return o;
}

// What the follow panel offers for each network.
constexpr int32_t kFollowReward = 50;

// The follow panel at the right of the menu's buttons: a title, one network's button at a time
// with the coins it earns under it, and a word of thanks once all four are followed.
void AddFollowPanel(Engine& e, GameObject& canvas) {
  auto* social = e.CreateObject("SocialBtnsController")->AddComponent<SocialBtnsController>();
  GameObject* panel = AddRect(e, "SocialBtnsPanel", canvas, {{-24, -20}, {250, 176}, {1, 0.5f}});
  AddImage(*panel, "ui/panel", kPanel, /*catchesTouches=*/true);
  AddText(e, "FollowTitle", *panel, {{0, 62}, {230, 34}}, "FOLLOW US", 24);
  const struct {
    const char* name;
    const char* sprite;
    const char* caption;
    Handle<GameObject>& button;
    Handle<UiText>& coins;
    int32_t& reward;
    void (SocialBtnsController::*click)();
  } networks[] = {
      {"FacebookBtn", "ui/button_facebook", "FACEBOOK", social->FacebookBtn, social->FBCoinsTxt,
       social->FBRewardCoins, &SocialBtnsController::FacebookBtnClick},
      {"YoutubeBtn", "ui/button_youtube", "YOUTUBE", social->YoutubeBtn, social->YoutubeCoinsTxt,
       social->YoutubeRewardCoins, &SocialBtnsController::YoutubeBtnClick},
      {"TwitterBtn", "ui/button_twitter", "TWITTER", social->TwitterBtn, social->TwitterCoinsTxt,
       social->TwitterRewardCoins, &SocialBtnsController::TwitterBtnClick},
      {"InstagramBtn", "ui/button_instagram", "INSTAGRAM", social->InstagramBtn,
       social->InstagramCoinsTxt, social->InstagramRewardCoins,
       &SocialBtnsController::InstagramBtnClick},
  };
  for (const auto& n : networks) {
    UiButton* button = AddButton(e, n.name, *panel, {{0, 8}, {210, 64}}, n.sprite, n.caption, 26);
    Bind(*button, *social, n.click);
    GameObject& o = button->gameObject();
    // The reward hangs under the button, so it comes and goes with it.
    GameObject* reward = AddRect(e, std::string(n.name) + "Reward", o, {{0, -56}, {150, 36}});
    AddImage(*AddRect(e, std::string(n.name) + "Coin", *reward, {{-36, 0}, {34, 34}}), "ui/coin");
    n.coins = AddLabel(*AddRect(e, std::string(n.name) + "Coins", *reward, {{22, 0}, {80, 40}}), "",
                       28, {1, 0.86f, 0.3f});
    n.button = &o;
    n.reward = kFollowReward;
    o.SetActive(false);
  }
  GameObject* thanks =
      AddText(e, "FollowThanks", *panel, {{0, 18}, {230, 110}}, "Thanks for\nfollowing!", 26, kDim);
  thanks->SetActive(false);
  // Sharing, in the corner the menu has no back button in: the phone's share sheet, the clipboard
  // on the desktop.
  GameObject* share = AddRect(e, "ShareBtn", canvas, {{24, -24}, {88, 88}, kTopLeft});
  AddImage(*share, "ui/round_button", {}, /*catchesTouches=*/true);
  AddImage(*AddFullRect(e, "ShareIcon", *share), "ui/share_icon");
  share->AddComponent<UiButton>()->onClick.AddListener([] {
    if (AdManager::instance) {
      AdManager::instance->ShareIT();
    } else {
      Log::Warning("no AdManager: nothing shared");
    }
  });
  social->ThanksTxt = thanks;
  social->Panel = panel;
  social->OpenOnStart = true;
  panel->SetActive(false);
}

}  // namespace

void BuildMainMenuScene(Engine& e) {
  // The older main menu and the exit pop-up share the quit dialog, and both hear the back key.
  // The older menu must come first: it shows or hides the dialog (and the sound), then the
  // pop-up, seeing its own state, slides the box in or closes it to the same end.
  auto* olderMenu = e.CreateObject("OlderMainMenu")->AddComponent<GUI_MainMenu>();
  e.CreateObject("FullScreen")->AddComponent<FullScreenController>();

  GameObject& canvas = *AddCanvas(e, "MainMenuCanvas");
  AddBackground(e, canvas, "ui/menu_background");
  AddText(e, "Title", canvas, {{0, 180}, {700, 120}}, "SEVENS", 110);
  AddText(e, "Subtitle", canvas, {{0, 90}, {700, 50}}, "7-A-SIDE FOOTBALL", 34, kDim);

  auto* menu = e.CreateObject("MenuPageHandler")->AddComponent<MenuPageHandler>();
  Bind(*AddButton(e, "PlayBtn", canvas, {{0, -20}, {360, 110}}, "ui/button_play", "PLAY", 52),
       *menu, &MenuPageHandler::PlayBtnClick);
  Bind(*AddButton(e, "MoreGamesBtn", canvas, {{-170, -170}, {300, 80}}, "ui/button", "MORE GAMES",
                  28),
       *menu, &MenuPageHandler::MoreGamesBtnClick);
  Bind(*AddButton(e, "RateBtn", canvas, {{170, -170}, {300, 80}}, "ui/button", "RATE US", 28),
       *menu, &MenuPageHandler::RateClick);
  // The two sound switches one over the other in the top-right corner, where the ad banner at
  // the top of the middle leaves room for them on screens as square as 5:4.
  Bind(*AddSwitch(e, "MusicBtn", canvas, {-24, -24}, menu->MusicOn, menu->MusicOff, "ui/music_on",
                  "ui/music_off"),
       *menu, &MenuPageHandler::MusicCick);
  Bind(*AddSwitch(e, "SFXBtn", canvas, {-24, -124}, menu->SFXOn, menu->SFXOff, "ui/sfx_on",
                  "ui/sfx_off"),
       *menu, &MenuPageHandler::SFXClick);
  AddFollowPanel(e, canvas);

  // Over everything of the game and the ad banner, catching every touch while it is up.
  GameObject& quitCanvas = *AddCanvas(e, "QuitCanvas", kDialogSortOrder);
  GameObject& dialog = *AddFullRect(e, "QuitDialog", quitCanvas);
  AddImage(dialog, "ui/dialog_backdrop", kBackdrop, /*catchesTouches=*/true);
  GameObject& box = *AddRect(e, "PopUp", dialog, {{}, {580, 320}});
  AddImage(box, "ui/panel", kPanel);
  AddText(e, "QuitQuestion", box, {{0, 70}, {520, 70}}, "Leave the game?", 40);
  GameObject* yes = AddQuitButton(e, "YesBtn", box, {-135, -75}, "YES", "ui/button_yes",
                                  ButtonAction::Buttons::YES_QUIT);
  GameObject* no = AddQuitButton(e, "NoBtn", box, {135, -75}, "NO", "ui/button_no",
                                 ButtonAction::Buttons::NO_QUIT);
  // Staying is the safe choice.
  no->AddComponent<UiDefaultFocus>();
  olderMenu->quitDialog = &dialog;

  auto* exit = e.CreateObject("ExitPopUp")->AddComponent<ExitPopUp>();
  exit->ExitInNoNet = &dialog;
  exit->PopUp = &box;
  exit->YesBtn = yes;
  exit->NoBtn = no;
}

void BuildGameSelectionScene(Engine& e) {
  GameObject& canvas = *AddCanvas(e, "GameSelectionCanvas");
  AddBackground(e, canvas, "ui/menu_background");
  AddTitle(e, canvas, "CHOOSE A GAME");
  auto* handler = e.CreateObject("GameSelectionHandler")->AddComponent<GameSelectionHandler>();
  e.CreateObject("GameSelectionAds")->AddComponent<GameSelectionAds>();

  const struct {
    const char* name;
    const char* sprite;
    const char* title;
    const char* description;
    void (GameSelectionHandler::*click)();
  } modes[] = {
      {"QuickMatchBtn", "ui/card_quick_match", "QUICK MATCH", "First goal wins",
       &GameSelectionHandler::QuickMatchBtnClick},
      {"SingleMatchBtn", "ui/card_single_match", "SINGLE MATCH", "Two halves against\nyour pick",
       &GameSelectionHandler::SingleMatchBtnClick},
      {"CupBtn", "ui/card_cup", "INTERNATIONAL\nCUP", "Seven matches\nto the trophy",
       &GameSelectionHandler::InternationCupBtnClick},
  };
  float x = -310;
  for (const auto& mode : modes) {
    GameObject* card = AddRect(e, mode.name, canvas, {{x, -20}, {280, 320}});
    AddImage(*card, mode.sprite, {}, /*catchesTouches=*/true);
    Bind(*card->AddComponent<UiButton>(), *handler, mode.click);
    AddText(e, std::string(mode.name) + "Title", *card, {{0, 60}, {260, 110}}, mode.title, 34);
    AddText(e, std::string(mode.name) + "Text", *card, {{0, -80}, {260, 90}}, mode.description, 22,
            kDim);
    x += 310;
  }
  Bind(*AddBackButton(e, canvas), *handler, &GameSelectionHandler::BackClick);
  AddBackKey(e);
}

}  // namespace sevens
