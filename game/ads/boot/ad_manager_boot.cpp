// AdManager at boot: the loading overlay, the launch count, the wait for the first scene and the
// house ad's one showing after it.
#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "game/ads/ad_manager.h"
#include "game/ads/boot/menu_ad_page.h"

namespace sevens {

void AdManager::Start() {
  if (Loading) Loading->SetActive(true);
  LoadFirstScene();
  PreferenceStore& store = engine().Module<Preferences>()->store();
  SessionCount = store.GetInt("SessionCount");
  // A count at the largest integer stays there rather than wrapping to a negative one.
  store.SetInt("SessionCount",
               SessionCount == std::numeric_limits<int>::max() ? SessionCount : SessionCount + 1);
  store.Save();
  gameObject().setName("AdManager");
  SetInitialAdIndex();
}

void AdManager::OnEnable() {
  Handle<AdManager> self = this;
  sceneLoaded_ = engine().OnSceneLoaded([self](const SceneInfo& scene) {
    if (self) self->OnSceneLoaded(scene);
  });
}

void AdManager::OnDisable() { sceneLoaded_.Reset(); }

void AdManager::LoadFirstScene() {
  Log::Info("------- LoadFirstScene");
  if (Loading) Loading->SetActive(false);
  if (IsMenuLoaded) return;
  Log::Info("------OpenMenuScene");
  if (Loading) Loading->SetActive(true);
  StartRoutine(OpenMenuScene(menuAdImg.empty() ? kFirstSceneWait : 0, false));
}

Routine AdManager::OpenMenuScene(float waitTime, bool IsFromXml) {
  if (waitTime > 0 && wait_ == 0) {
    waitStart_ = engine().time().time;
    wait_ = waitTime;
  }
  co_await Wait(waitTime);
  if (IsMenuLoaded) co_return;
  Log::Info(std::string("-------- CallToOpenMenuScene IsFromXml=") +
            (IsFromXml ? "True" : "False"));
  CancelInvoke("OpenMenuScene");
  engine().LoadScene(1);
  IsMenuLoaded = true;
}

void AdManager::ConfigurationSettled(bool imagePending) {
  if (imagePending || IsMenuLoaded) return;
  // Nothing can arrive any more that would be worth the rest of the wait.
  StartRoutine(OpenMenuScene(0, true));
}

float AdManager::FirstSceneProgress() const {
  if (IsMenuLoaded) return 1;
  if (wait_ <= 0) return 0;
  return std::clamp(static_cast<float>((engine().time().time - waitStart_) / wait_), 0.0f, 1.0f);
}

void AdManager::OnSceneLoaded(const SceneInfo& scene) {
  Log::Info("OnSceneLoaded mode=Single scene=" + scene.name);
  if (scene.buildIndex != 1) return;
  if (Loading) Loading->SetActive(false);
  // The house ad is decided at the first load of that scene only: a picture that arrives later
  // waits for the next run, whichever scene is loaded after.
  const bool first = !firstSceneSeen_;
  firstSceneSeen_ = true;
  if (first && !menuAdImg.empty() && !IsMenuAdOpened && MenuAdPage::instance) {
    MenuAdPage::instance->Open();
    IsMenuAdOpened = true;
  }
}

}  // namespace sevens
