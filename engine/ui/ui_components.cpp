/*
 * Computes a canvas's scale, runs event handlers and carries a button through a hold. Script
 * presses and finger touches share BeginHold and EndHold, and finger_ tells them apart: it is
 * empty for a script.
 */
#include "engine/ui/ui_components.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/ui/ui_system.h"

namespace sevens {

float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
  // Blending the logarithms keeps the scale symmetric: matching halfway on a screen twice as wide
  // and half as tall as the reference gives 1, not 1.25.
  const float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  const float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  // A 1920x720 screen against a 1280x720 reference gives 1.5 at match 0, 1 at match 1 and about
  // 1.22 at 0.5.
  return std::exp2(LerpF(logWidth, logHeight, matchWidthOrHeight));
}

void UiEvent::Invoke() const {
  const auto listeners = listeners_;
  for (const auto& listener : listeners) listener();
}

bool UiButton::CanPress() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  const UiSystem* ui = engine().Module<UiSystem>();
  return !ui || !ui->CoveredByModal(gameObject());
}

void UiButton::Press() {
  if (held_) return;
  if (!CanPress()) {
    Log::Warning("button '" + gameObject().name() +
                 "' is not interactable, active and uncovered: press ignored");
    return;
  }
  BeginHold(std::nullopt);
}

void UiButton::Release() {
  if (held_) EndHold(false);
}

void UiButton::Click() {
  Press();
  // Press may have been refused, or onPress may have released the button already. A hold that
  // belongs to a finger is left for that finger to end.
  if (held_ && !finger_) EndHold(true);
}

void UiButton::BeginHold(std::optional<int> finger) {
  held_ = true;
  over_ = true;
  finger_ = finger;
  onPress.Invoke();
}

void UiButton::EndHold(bool click) {
  // The hold is cleared before the handlers run, so they see a released button and may press it
  // again.
  held_ = false;
  over_ = false;
  finger_.reset();
  onRelease.Invoke();
  if (click) onClick.Invoke();
}

}  // namespace sevens
