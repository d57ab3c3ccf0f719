/*
 * Fits older pictures and texts to the real screen by rewriting their pixel rectangles and font
 * sizes from the input module's screen size or the UI layout. The scaling and following components
 * look up what they need each time they run and change nothing if a part is missing. The
 * full-screen switch works apart from them: a stored flag decides whether a delayed step runs.
 */
#include "game/frontend/screen_scaling.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/store/preferences.h"
#include "engine/ui/screen_texture.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"

namespace sevens {
namespace {

constexpr const char* kEnterFullScreen = "EnterFullScreen";

}  // namespace

void ScreenSizeManager::Start() {
  auto* picture = gameObject().GetComponent<ScreenTexture>();
  auto* input = engine().Module<Input>();
  if (!picture || !input) return;
  // The cast keeps the fraction: a screen 720 wide gives 720 / 480 = 1.5, so an inset 100 wide
  // becomes 150.
  const float scale = static_cast<float>(input->screenWidth()) / kReferenceWidth;
  picture->pixelInset.width *= scale;
  picture->pixelInset.height *= scale;
}

void TextScaling::FixedUpdate() {
  auto* text = gameObject().GetComponent<ScreenText>();
  auto* input = engine().Module<Input>();
  // Computed from the field, not from the text's current size, so repeated steps do not compound:
  // 10 at a height of 1200 gives 15.
  if (text && input) text->fontSize = fontSize * input->screenHeight() / kReferenceHeight;
}

FullScreenController::FullScreenController() {
  DefineStep(kEnterFullScreen, [this] {
    if (auto* input = engine().Module<Input>()) input->setFullScreen(true);
    // Saved at once, as a setting of the player's screen: left unsaved, every start would be a
    // first start and force it again.
    PreferenceStore& store = Preferences::Current();
    store.SetInt("EnableFullScreen", 1, PreferenceStore::SetBy::Player);
    store.Save();
  });
}

void FullScreenController::Awake() {
  if (Preferences::Current().GetInt("EnableFullScreen") != 0) return;
  if (auto* input = engine().Module<Input>()) input->setFullScreen(false);
  // The flag is stored by the delayed step, not here, so a run that ends before the step tries
  // again next time.
  Invoke(kEnterFullScreen, kDelay);
}

void ScreenTextureOnRect::OnEnable() { Follow(); }

void ScreenTextureOnRect::LateUpdate() { Follow(); }

void ScreenTextureOnRect::Follow() {
  auto* picture = gameObject().GetComponent<ScreenTexture>();
  auto* rect = gameObject().GetComponent<UiRect>();
  auto* ui = engine().Module<UiSystem>();
  if (picture && rect && ui) picture->pixelInset = ui->ScreenRect(rect);
}

}  // namespace sevens
