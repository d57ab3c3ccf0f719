#include "game/frontend/inset_clearance.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

namespace sevens {

void InsetClearance::Awake() {
  if (const UiRect* rect = gameObject().GetComponent<UiRect>()) placed_ = rect->anchoredPosition;
}

void InsetClearance::OnEnable() { Fit(); }

void InsetClearance::LateUpdate() { Fit(); }

void InsetClearance::Fit() {
  UiRect* rect = gameObject().GetComponent<UiRect>();
  const UiSystem* ui = engine().Module<UiSystem>();
  if (!rect || !ui) return;
  // Measured as the scene placed it, so the way back is the way there.
  rect->anchoredPosition = placed_;
  if (keepBottom) transform().setLocalScale({1, 1, 1});
  const std::vector<UiSystem::Inset> insets = ui->Insets();
  if (insets.empty()) return;
  const Rect at = ui->ScreenRect(rect);
  const float pixelsPerUnit = ui->PixelScale(rect);
  if (at.height <= 0 || pixelsPerUnit <= 0) return;
  const int order = UiSystem::SortOrderOf(gameObject());
  // The highest the rect's top may reach, in pixels from the bottom of the screen.
  float top = at.y + at.height;
  for (const UiSystem::Inset& inset : insets) {
    const Rect& s = inset.rect;
    // Only a strip drawn over this rect's canvas hides it.
    if (inset.sortOrder <= order) continue;
    const bool across = at.x < s.x + s.width && s.x < at.x + at.width;
    if (across && at.y < s.y + s.height) top = std::min(top, s.y - gap * pixelsPerUnit);
  }
  const float over = at.y + at.height - top;
  if (over <= 0) return;
  if (!keepBottom) {
    rect->anchoredPosition.y -= over / pixelsPerUnit;
    return;
  }
  // Scaled about its pivot, the rect comes up from the bottom as much as it comes down from the
  // top in proportion: moving the pivot down by the first keeps the bottom edge where it was.
  const float k = std::max(0.1f, (top - at.y) / at.height);
  transform().setLocalScale({k, k, 1});
  rect->anchoredPosition.y -= rect->pivot.y * at.height * (1 - k) / pixelsPerUnit;
}

}  // namespace sevens
