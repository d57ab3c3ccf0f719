/*
 * Builds a small game out of engine components and makes it reachable by name for the scenario
 * runner. Installing it registers two scenes, the fields and methods of two component types, and a
 * lookup for the speaker. DemoBoot creates an object that outlives scene changes and then loads
 * DemoScene, which creates the match record, controls, button, figure, speaker and ball. A press
 * and release of the pass button sets the record ready, and from then on its time advances with
 * each update.
 */
#include "tests/app/sim/scenario/demo_game.h"

#include <memory>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/ui_components.h"

namespace sevens {
namespace {

class DemoMatch : public Component {
  SEVENS_COMPONENT(DemoMatch)
  static DemoMatch* Instance;
  static DemoMatch* Get() { return Instance; }
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    // A newer record may already have taken the place, so only the current one clears it.
    if (Instance == this) Instance = nullptr;
  }
  void Update() override {
    // GameTime counts updates, not seconds, and stands still until kick-off.
    if (IsGameReady) GameTime += 1;
  }
  bool IsGameReady = false;
  int GameTime = 0;
};
DemoMatch* DemoMatch::Instance = nullptr;

class DemoControls : public Component {
  SEVENS_COMPONENT(DemoControls)
  void PassBtnClick(bool pressed) {
    if (pressed) {
      // Kick-off comes on the release. A release with no press before it, or with no match record
      // present, does nothing.
      armed = true;
    } else if (armed && DemoMatch::Instance) {
      DemoMatch::Instance->IsGameReady = true;
      Log::Info("---- demo kick-off");
    }
  }
  void Kick() { ++kicks; }
  int KickCount() const { return kicks; }
  bool armed = false;
  int kicks = 0;
};

std::shared_ptr<const AudioClip> Beep() {
  // 22050 samples at 44100 a second on one channel last half a second.
  return std::make_shared<AudioClip>("beep", 1, 44100, std::vector<float>(22050, 0.1f));
}

void BuildDemoScene(Engine& e) {
  e.CreateObject("Record")->AddComponent<DemoMatch>();
  auto* controls = e.CreateObject("Controls")->AddComponent<DemoControls>();

  auto* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<UiRect>();
  auto* button = e.CreateObject("KickButton", &canvas->transform());
  auto* rect = button->AddComponent<UiRect>();
  rect->size = {200, 100};
  button->AddComponent<UiImage>();
  // The listener holds a handle, not a raw pointer, so a click after the controls are gone does
  // nothing.
  Handle<DemoControls> hc(controls);
  button->AddComponent<UiButton>()->onClick.AddListener([hc] {
    if (hc) hc->Kick();
  });

  auto* figure = e.CreateObject("Figure");
  figure->setTag("Dancer");
  auto* anim = figure->AddComponent<Animation>();
  anim->AddClip({"run", 1.0f, WrapMode::Loop});
  anim->AddClip({"wave", 0.5f, WrapMode::Once});
  anim->Play("run");

  auto* speaker = e.CreateObject("Speaker")->AddComponent<AudioSource>();
  speaker->setClip(Beep());

  auto* ball = e.CreateObject("Ball");
  ball->setTag("TheSoccerBall");
  ball->transform().setPosition({0, 5, 0});
  ball->AddComponent<SphereCollider>(0.16f);
  ball->AddComponent<Rigidbody>();

  auto* ground = e.CreateObject("Ground");
  ground->transform().setPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>(Vec3{100, 1, 100});
}

}  // namespace

void InstallDemoGame(Engine& e, sim::EngineWorld& world) {
  e.RegisterScene("DemoBoot", [](Engine& en) {
    auto* keeper = en.CreateObject("Keeper");
    en.DontDestroyOnLoad(keeper);
    // Once DemoScene is loaded there are two DemoControls, this one and the one on "Controls",
    // each with its own count. The screen button kicks only the latter.
    keeper->AddComponent<DemoControls>();
    en.LoadScene("DemoScene");
  });
  e.RegisterScene("DemoScene", BuildDemoScene);
  e.types()
      .Register<DemoMatch>()
      .Singleton(&DemoMatch::Get)
      .Field("IsGameReady", &DemoMatch::IsGameReady)
      .Field("GameTime", &DemoMatch::GameTime);
  e.types()
      .Register<DemoControls>()
      .Field("kicks", &DemoControls::kicks)
      .Method("PassBtnClick", &DemoControls::PassBtnClick)
      .Method("Kick", &DemoControls::Kick)
      .Method("KickCount", &DemoControls::KickCount);
  // The lookup name is lower case although the object is "Speaker". Other names, or a scene
  // without a speaker, give null. The engine is captured by reference and must outlive the calls.
  world.audioSourceNamed = [&e](std::string_view name) -> AudioSource* {
    GameObject* o = e.Find("Speaker");
    return name == "speaker" && o ? o->GetComponent<AudioSource>() : nullptr;
  };
}

}  // namespace sevens
