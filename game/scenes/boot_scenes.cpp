#include "game/scenes/boot_scenes.h"

#include "engine/audio/audio_source.h"
#include "engine/core/dont_destroy_on_load.h"
#include "engine/ui/ui_components.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_manager.h"
#include "game/ads/boot/loading_screen.h"
#include "game/ads/boot/menu_ad_page.h"
#include "game/ads/boot/xml_reader.h"
#include "game/ads/callbacks_controller.h"
#include "game/ads/social/web_view_controller.h"
#include "game/match/audio_manager.h"
#include "game/match/sound_bank.h"
#include "game/notify/notification_controller.h"
#include "game/scenes/menu_layout.h"

namespace sevens {
namespace {

// Above every canvas of the game: the loading screen, then the house ad under it.
constexpr int kLoadingOrder = 1000;
constexpr int kMenuAdOrder = 900;

// The maker's pages the follow buttons open: placeholders on a reserved domain until the game has
// pages of its own.
AdManager::SocialPages SocialPages() {
  return {.facebook = "https://example.org/sevens/facebook",
          .twitter = "https://example.org/sevens/twitter",
          .youtube = "https://example.org/sevens/youtube",
          .instagram = "https://example.org/sevens/instagram"};
}

// Makes a child object under `parent` with an audio source of its own, so every sound has separate
// loop and volume settings and can overlap the others.
Handle<AudioSource> Source(Engine& e, Transform& parent, const char* name, const char* clip,
                           bool loop, float volume) {
  GameObject* o = e.CreateObject(name, &parent);
  auto* source = o->AddComponent<AudioSource>();
  source->setClip(GameSound(clip));
  source->setLoop(loop);
  source->setVolume(volume);
  return source;
}

// The reminders, used in turn, one every 48 hours after the launch that scheduled it.
void FillReminders(NotificationController& reminders) {
  using Reward = NotificationController::RewardType;
  struct Reminder {
    const char* text;
    Reward reward;
    int coins;
  };
  static constexpr Reminder kReminders[] = {
      {"Come back and claim 50 free coins!", Reward::Coins, 50},
      {"The International Cup is waiting for you. Pick your team and kick off!", Reward::None, 0},
      {"Your squad is warming up. One quick match?", Reward::None, 0},
      {"Seven matches stand between you and the cup. Play the next one now!", Reward::None, 0},
  };
  // Fills three parallel lists: entry i of the texts, reward types and coin counts belongs to the
  // same reminder. A reminder without a reward still adds a 0, which keeps the indices aligned.
  for (const Reminder& r : kReminders) {
    reminders.LocalNotifications.push_back(r.text);
    reminders.RewardTypeList.push_back(r.reward);
    reminders.RewardCoins.push_back(r.coins);
  }
  reminders.OneSignalAppID = "5e7c1a42-0b7d-4f6e-9a53-2d8f61c0b7a4";
}

// The game's name over the loading screen's backdrop. The start-up scene after the loading screen
// shows the same, so as one gives way to the other the bar goes and the name stays.
void AddGameName(Engine& e, GameObject& canvas) {
  using namespace menu_layout;
  AddImage(*AddFullRect(e, "Backdrop", canvas), "background_loading", {0.04f, 0.16f, 0.09f},
           /*catchesTouches=*/true);
  AddText(e, "Title", canvas, {{0, 90}, {900, 150}}, "SEVENS", 120);
  AddText(e, "Subtitle", canvas, {{0, -10}, {900, 50}}, "Seven-a-side football", 30, kDim);
}

}  // namespace

void BuildBootScene(Engine& e, const std::optional<std::string>& adConfigUrl) {
  using namespace menu_layout;
  // Everything here lives for the whole run.
  auto survivor = [&e](const char* name) {
    GameObject* o = e.CreateObject(name);
    o->AddComponent<DontDestroyOnLoad>();
    return o;
  };

  GameObject* loading = AddCanvas(e, "Loading", kLoadingOrder);
  loading->AddComponent<DontDestroyOnLoad>();
  AddGameName(e, *loading);
  GameObject* bar = AddRect(e, "Bar", *loading, {{0, -110}, {604, 22}});
  AddImage(*bar, "", {1, 1, 1, 0.25f});
  GameObject* fill = AddRect(e, "Fill", *bar, {{2, 0}, {0, 18}, {0, 0.5f}, Vec2{0, 0.5f}});
  AddImage(*fill, "", {0.98f, 0.8f, 0.2f});
  auto* screen = loading->AddComponent<LoadingScreen>();
  screen->fill = fill->GetComponent<UiRect>();
  screen->fullWidth = 600;
  GameObject* status = AddText(e, "Status", *loading, {{0, -160}, {900, 40}}, "", 24, kDim);
  screen->status = status->GetComponent<UiText>();

  GameObject* manager = survivor("AdManager");
  auto* adManager = manager->AddComponent<AdManager>();
  adManager->Loading = loading;
  if (adConfigUrl) adManager->AllCommonUrl = *adConfigUrl;
  adManager->socialPages = SocialPages();
  auto* networks = survivor("AdController")->AddComponent<AdController>();
  networks->AdmobAdUnitID = "ca-app-pub-7000000000000007/1000000001";
  networks->AdmobRewardID = "ca-app-pub-7000000000000007/1000000002";
  networks->AdmobBannerID = "ca-app-pub-7000000000000007/1000000003";
  networks->BrisaGameID = "7700777";
  networks->IronSourceID = "77aa77bb";
  survivor("XMLReader")->AddComponent<XMLReader>();
  survivor("CallbacksController")->AddComponent<CallbacksController>();
  FillReminders(*survivor("NotificationController")->AddComponent<NotificationController>());
  // Named as the phone's plug-in addresses its messages.
  survivor(WebViewController::kObjectName)->AddComponent<WebViewController>();

  // The house ad, over everything but the loading screen.
  GameObject* page = AddCanvas(e, "MenuAdPage", kMenuAdOrder);
  page->AddComponent<DontDestroyOnLoad>();
  AddImage(*AddFullRect(e, "Shade", *page), "", {0, 0, 0, 0.85f}, /*catchesTouches=*/true);
  GameObject* picture = AddRect(e, "MenuAdImg", *page, {{0, 0}, {1120, 630}});
  auto* image = AddImage(*picture, "", {1, 1, 1, 0}, /*catchesTouches=*/true);
  auto* pictureButton = picture->AddComponent<UiButton>();
  picture->AddComponent<UiAdvert>();
  UiButton* close =
      AddButton(e, "CloseBtn", *page, {{-30, -30}, {84, 84}, kTopRight}, "button_close", "X", 44);
  auto* menuAd = page->AddComponent<MenuAdPage>();
  menuAd->MenuAdImg = image;
  menuAd->CloseBtn = &close->gameObject();
  Bind(*pictureButton, *menuAd, &MenuAdPage::MenuAdClick);
  Bind(*close, *menuAd, &MenuAdPage::Close);
}

void BuildSplashScene(Engine& e) {
  AddGameName(e, *menu_layout::AddCanvas(e, "SplashCanvas"));

  GameObject* o = e.CreateObject("AudioManager");
  auto* audio = o->AddComponent<AudioManager>();
  Transform& t = o->transform();
  // Every clip peaks near full scale on its own; the levels leave room for the match's sounds
  // to overlap (a whistle over the crowd and a kick), and the mixer's limiter takes the rest.
  audio->backgroundMusic = Source(e, t, "backgroundMusic", "menu_music", true, 0.7f);
  audio->footballKicked = Source(e, t, "footballKicked", "kick", false, 0.55f);
  audio->pauseWhistle = Source(e, t, "pauseWhistle", "pause_whistle", false, kWhistleVolume);
  audio->resumeWhistle = Source(e, t, "resumeWhistle", "resume_whistle", false, kWhistleVolume);
  audio->restartWhistle = Source(e, t, "restartWhistle", "restart_whistle", false, kWhistleVolume);
  audio->onGoal = Source(e, t, "onGoal", "goal_roar", false, 0.6f);
  audio->onMiss = Source(e, t, "onMiss", "miss_reaction", false, 0.5f);
  audio->onMatchStart = Source(e, t, "onMatchStart", "crowd_loop", true, 0.8f);
}

}  // namespace sevens
