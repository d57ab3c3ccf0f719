// Values shared by both UI generations: colours, text alignment and the two kinds of screen
// rectangle. Touches and the retained UI measure from the bottom left of the screen, the
// immediate-mode calls from the top left; they are different types so the two cannot be mixed
// up without a conversion.
#pragma once

#include "engine/math/vec.h"

namespace sevens {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// Pixels, origin at the bottom left (touches, the retained UI, screen textures).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  // Half-open, so two rects that share an edge never both claim a point on it.
  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  constexpr bool operator==(const Rect&) const = default;
};

// Pixels, origin at the top left (the immediate-mode calls).
struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  constexpr bool operator==(const GuiRect&) const = default;
};

// A point between the two origins, for a screen `screenHeight` pixels tall.
constexpr Vec2 FlipY(Vec2 p, float screenHeight) { return {p.x, screenHeight - p.y}; }

}  // namespace sevens
