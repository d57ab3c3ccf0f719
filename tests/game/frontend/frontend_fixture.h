// The whole game on a headless engine with helpers to open screens and press what a person
// presses: retained buttons by object name, image-based buttons by touch, the back key.
#pragma once

#include <string>

#include "engine/input/input.h"
#include "engine/store/preferences.h"
#include "engine/ui/screen_texture.h"
#include "engine/ui/ui_components.h"
#include "game/match/game_manager.h"
#include "tests/game/game_fixture.h"

namespace sevens {

class FrontendFixture : public GameFixture {
 protected:
  // Loads the scene and runs its first frame.
  void Open(const std::string& scene) {
    ASSERT_TRUE(engine->LoadSceneImmediately(scene)) << scene;
    Frames(1);
  }
  std::string Scene() const { return engine->activeScene().name; }

  void PressBackKey() {
    Input& input = *engine->Module<Input>();
    input.InjectKey(KeyCode::Escape, true);
    Frames(1);
    input.InjectKey(KeyCode::Escape, false);
    Frames(1);
  }

  GameObject& Object(const std::string& name) {
    GameObject* o = engine->FindIncludingInactive(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  template <class T>
  T& Get(const std::string& name) {
    T* c = Object(name).GetComponent<T>();
    EXPECT_NE(c, nullptr) << name;
    return *c;
  }

  // A whole tap on a retained button, then the frame that acts on what it asked for.
  void Click(const std::string& button) {
    Get<UiButton>(button).Click();
    Frames(1);
  }

  // A finger down and up on an image-based button's picture.
  void Tap(const std::string& button) {
    const Rect r = Get<ScreenTexture>(button).pixelInset;
    const Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    Input& input = *engine->Module<Input>();
    input.InjectTouch(0, TouchPhase::Began, at);
    Frames(1);
    input.InjectTouch(0, TouchPhase::Ended, at);
    Frames(1);
  }

  PreferenceStore& Store() { return Preferences::Current(); }
  GameManager& Record() { return *GameManager::SharedObject(); }
};

}  // namespace sevens
