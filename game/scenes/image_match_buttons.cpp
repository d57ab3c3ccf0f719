#include "engine/input/input.h"
#include "engine/ui/screen_texture.h"
#include "game/frontend/button_action.h"
#include "game/frontend/screen_scaling.h"
#include "game/scenes/frontend_scenes.h"

namespace sevens {
namespace {

// Sizes for a 480-pixel-wide screen; ScreenSizeManager scales them to the screen before the
// first frame, keeping each button's bottom-left corner, so the corners are placed for the
// scaled sizes.
constexpr float kSize = 40;
constexpr float kMargin = 8;
constexpr float kGap = 6;

}  // namespace

void AddImageBasedMatchButtons(Engine& e, GameObject& gui) {
  const auto* input = e.Module<Input>();
  if (!input) return;
  const float scale = static_cast<float>(input->screenWidth()) / ScreenSizeManager::kReferenceWidth;
  const struct {
    const char* name;
    const char* texture;
    ButtonAction::Buttons type;
  } buttons[] = {
      {"OldPauseBtn", "ui/old_pause", ButtonAction::Buttons::Pause},
      {"OldResumeBtn", "ui/old_resume", ButtonAction::Buttons::Resume},
      {"OldMenuBtn", "ui/old_menu", ButtonAction::Buttons::MainMenu},
  };
  // Down the left edge from the top, clear of the joystick at the bottom left.
  float top = input->screenHeight() - kMargin * scale;
  for (const auto& b : buttons) {
    GameObject* o = e.CreateObject(b.name, &gui.transform());
    auto* picture = o->AddComponent<ScreenTexture>();
    picture->texture = b.texture;
    picture->pixelInset = {kMargin * scale, top - kSize * scale, kSize, kSize};
    o->AddComponent<ScreenSizeManager>();
    o->AddComponent<ButtonController>()->hoverTexture = std::string(b.texture) + "_pressed";
    o->AddComponent<ButtonAction>()->buttonType = b.type;
    top -= (kSize + kGap) * scale;
  }
}

}  // namespace sevens
