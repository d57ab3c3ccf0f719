// The on-screen button of the user's corners and throw-ins: an image drawn on the UI pass by the
// taker's handler, in a rect measured in top-left-origin pixels like every immediate-mode
// control, sized and placed against the screen's height so it keeps its size under the thumb.
#pragma once

#include <string_view>

#include "engine/ui/ui_types.h"

namespace sevens {

class Input;

// The button's rect on a screen of `width` × `height` pixels, right of the action buttons.
GuiRect SetPieceButtonRect(float width, float height);

// One frame of the button over this frame's touches, in their order: a finger on the button
// sets `pressed`; then the first touch to end, wherever it ends, releases the button: `pressed`
// is cleared and the result is true. Cancelled touches are passed over.
bool ReleaseSetPieceButton(const Input& input, const GuiRect& rect, bool& pressed);

}  // namespace sevens
