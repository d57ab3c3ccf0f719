#include "game/scenes/boot_scenes.h"

#include "engine/audio/audio_source.h"
#include "engine/ui/ui_components.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_manager.h"
#include "game/ads/callbacks_controller.h"
#include "game/match/audio_manager.h"
#include "game/match/sound_bank.h"

namespace sevens {
namespace {

// Opens the next scene once the boot scene's objects have started.
class BootLoader : public Component {
  SEVENS_COMPONENT(BootLoader)
  void Start() override { engine().LoadScene(1); }
};

Handle<AudioSource> Source(Engine& e, Transform& parent, const char* name, const char* clip,
                           bool loop) {
  GameObject* o = e.CreateObject(name, &parent);
  auto* source = o->AddComponent<AudioSource>();
  source->setClip(GameSound(clip));
  source->setLoop(loop);
  return source;
}

}  // namespace

void BuildBootScene(Engine& e) {
  GameObject* ads = e.CreateObject("AdManager");
  ads->AddComponent<AdManager>();
  e.DontDestroyOnLoad(ads);
  GameObject* controller = e.CreateObject("AdController");
  auto* networks = controller->AddComponent<AdController>();
  networks->AdmobAdUnitID = "ca-app-pub-7000000000000007/1000000001";
  networks->AdmobRewardID = "ca-app-pub-7000000000000007/1000000002";
  networks->AdmobBannerID = "ca-app-pub-7000000000000007/1000000003";
  networks->BrisaGameID = "7700777";
  networks->IronSourceID = "77aa77bb";
  e.DontDestroyOnLoad(controller);
  GameObject* callbacks = e.CreateObject("CallbacksController");
  callbacks->AddComponent<CallbacksController>();
  e.DontDestroyOnLoad(callbacks);
  e.CreateObject("Boot")->AddComponent<BootLoader>();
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
