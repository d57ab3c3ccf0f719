#include "game/scenes/boot_scenes.h"

#include "engine/audio/audio_source.h"
#include "engine/ui/ui_components.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_manager.h"
#include "game/ads/callbacks_controller.h"
#include "game/ads/web_view_controller.h"
#include "game/match/audio_manager.h"
#include "game/match/sound_bank.h"
#include "game/notify/notification_controller.h"

namespace sevens {
namespace {

// Opens the next scene once the boot scene's objects have started.
class BootLoader : public Component {
  SEVENS_COMPONENT(BootLoader)
  void Start() override { engine().LoadScene(1); }
};

// The maker's pages the follow buttons open: placeholders on a reserved domain until the game has
// pages of its own.
AdManager::SocialPages SocialPages() {
  return {.facebook = "https://example.org/sevens/facebook",
          .twitter = "https://example.org/sevens/twitter",
          .youtube = "https://example.org/sevens/youtube",
          .instagram = "https://example.org/sevens/instagram"};
}

Handle<AudioSource> Source(Engine& e, Transform& parent, const char* name, const char* clip,
                           bool loop) {
  GameObject* o = e.CreateObject(name, &parent);
  auto* source = o->AddComponent<AudioSource>();
  source->setClip(GameSound(clip));
  source->setLoop(loop);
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
  for (const Reminder& r : kReminders) {
    reminders.LocalNotifications.push_back(r.text);
    reminders.RewardTypeList.push_back(r.reward);
    reminders.RewardCoins.push_back(r.coins);
  }
  reminders.OneSignalAppID = "5e7c1a42-0b7d-4f6e-9a53-2d8f61c0b7a4";
}

}  // namespace

void BuildBootScene(Engine& e) {
  GameObject* ads = e.CreateObject("AdManager");
  ads->AddComponent<AdManager>();
  e.DontDestroyOnLoad(ads);
  GameObject* controller = e.CreateObject("AdController");
  controller->AddComponent<AdController>();
  e.DontDestroyOnLoad(controller);
  GameObject* callbacks = e.CreateObject("CallbacksController");
  callbacks->AddComponent<CallbacksController>();
  e.DontDestroyOnLoad(callbacks);
  GameObject* notifications = e.CreateObject("NotificationController");
  FillReminders(*notifications->AddComponent<NotificationController>());
  e.DontDestroyOnLoad(notifications);
  e.CreateObject("Boot")->AddComponent<BootLoader>();
  ads->GetComponent<AdManager>()->socialPages = SocialPages();
  // Named as the phone's plug-in addresses its messages.
  GameObject* webView = e.CreateObject(WebViewController::kObjectName);
  webView->AddComponent<WebViewController>();
  e.DontDestroyOnLoad(webView);
}

void BuildSplashScene(Engine& e) {
  GameObject* canvas = e.CreateObject("SplashCanvas");
  canvas->AddComponent<Canvas>();
  auto* root = canvas->AddComponent<UiRect>();
  root->anchorMin = {0, 0};
  root->anchorMax = {1, 1};
  root->size = {0, 0};
  GameObject* title = e.CreateObject("Title", &canvas->transform());
  title->AddComponent<UiRect>()->size = {800, 160};
  auto* text = title->AddComponent<UiText>();
  text->text = "SEVENS";
  text->fontSize = 96;

  GameObject* o = e.CreateObject("AudioManager");
  auto* audio = o->AddComponent<AudioManager>();
  Transform& t = o->transform();
  audio->backgroundMusic = Source(e, t, "backgroundMusic", "menu_music", true);
  audio->footballKicked = Source(e, t, "footballKicked", "kick", false);
  audio->pauseWhistle = Source(e, t, "pauseWhistle", "pause_whistle", false);
  audio->resumeWhistle = Source(e, t, "resumeWhistle", "resume_whistle", false);
  audio->restartWhistle = Source(e, t, "restartWhistle", "restart_whistle", false);
  audio->onGoal = Source(e, t, "onGoal", "goal_roar", false);
  audio->onMiss = Source(e, t, "onMiss", "miss_reaction", false);
  audio->onMatchStart = Source(e, t, "onMatchStart", "crowd_loop", true);
}

}  // namespace sevens
