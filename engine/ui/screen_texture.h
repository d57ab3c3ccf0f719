// The older screen-space controls: textures and texts placed directly in screen pixels, with no
// canvas scaling. The on-screen joystick and the image buttons are made of them; the platform
// draws them in creation order.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/vec.h"
#include "engine/ui/ui_types.h"

namespace sevens {

class ScreenTexture : public Component {
  SEVENS_COMPONENT(ScreenTexture)

  std::string texture;
  // Where it is drawn: pixels, origin at the bottom left.
  Rect pixelInset;
  Color color;

  // Where it lands on a screen of this size: its object's x and y move the pixel rectangle by
  // those fractions of the screen (y = 20 parks it far above).
  Rect ScreenRect(float screenWidth, float screenHeight) const {
    const Vec3 at = transform().position();
    return {pixelInset.x + at.x * screenWidth, pixelInset.y + at.y * screenHeight, pixelInset.width,
            pixelInset.height};
  }
  bool HitTest(Vec2 screenPoint) const { return pixelInset.Contains(screenPoint); }
};

class ScreenText : public Component {
  SEVENS_COMPONENT(ScreenText)

  std::string text;
  // The anchor point of the text: pixels, origin at the bottom left.
  Vec2 pixelOffset;
  int fontSize = 14;
  Color color;
  // Which point of the text sits at pixelOffset.
  TextAnchor anchor = TextAnchor::UpperLeft;
};

}  // namespace sevens
