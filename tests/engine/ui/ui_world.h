// An engine with input and UI for the UI tests, with helpers to build buttons and touch them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace sevens::testing {

inline constexpr float kFrame = 1.0f / 60;

struct UiWorld {
  Engine engine;
  Input* input = engine.AddModule<Input>();
  UiSystem* ui = engine.AddModule<UiSystem>(engine, *input);
  // "Name.press", "Name.release", "Name.click", in the order the handlers ran.
  std::vector<std::string> events;

  GameObject* AddCanvas(int sortOrder = 0) {
    GameObject* o = engine.CreateObject("Canvas");
    o->AddComponent<Canvas>()->sortOrder = sortOrder;
    return o;
  }

  // A button of `size` centred on `center`, in the pixels of a 1280x720 screen and canvas.
  UiButton* AddButton(const std::string& name, GameObject* parent, Vec2 center,
                      Vec2 size = {200, 100}) {
    GameObject* o = engine.CreateObject(name, &parent->transform());
    auto* r = o->AddComponent<UiRect>();
    r->anchoredPosition = center - Vec2{640, 360};
    r->size = size;
    o->AddComponent<UiImage>();
    auto* b = o->AddComponent<UiButton>();
    b->onPress.AddListener([this, name] { events.push_back(name + ".press"); });
    b->onRelease.AddListener([this, name] { events.push_back(name + ".release"); });
    b->onClick.AddListener([this, name] { events.push_back(name + ".click"); });
    return b;
  }

  // Injects one touch and runs the frame that sees it.
  void Touch(TouchPhase phase, Vec2 at, int finger = 0) {
    input->InjectTouch(finger, phase, at);
    engine.Frame(kFrame);
  }
};

}  // namespace sevens::testing
