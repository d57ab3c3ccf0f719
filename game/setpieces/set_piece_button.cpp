/*
 * Places the button and reports its release once, while the caller keeps the pressed state between
 * frames.
 */
#include "game/setpieces/set_piece_button.h"

#include "engine/input/input.h"

namespace sevens {

// At 1280x720 unit is 1.125: a 123.75 square at (1111.25, 405).
GuiRect SetPieceButtonRect(float width, float height) {
  const float unit = height / 640;
  return {width - 150 * unit, height - 150 * unit - 130 * unit, 110 * unit, 110 * unit};
}

bool ReleaseSetPieceButton(const Input& input, const GuiRect& rect, bool& pressed) {
  const float height = static_cast<float>(input.screenHeight());
  for (const Touch& touch : input.touches()) {
    if (touch.phase == TouchPhase::Canceled) continue;
    const bool ended = touch.phase == TouchPhase::Ended;
    if (!ended && rect.Contains(FlipY(touch.position, height))) {
      // The lift is not checked against rect, so sliding off still counts.
      pressed = true;
    } else if (ended && pressed) {
      pressed = false;
      return true;
    }
  }
  return false;
}

}  // namespace sevens
