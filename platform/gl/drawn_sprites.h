// The screen's pictures that are drawn rather than painted, known by parts of their names: the
// buttons in their colours and with their signs, panels, the mode cards, the joystick, coins,
// the trophy, the sound switches, and the floodlit ground behind the menus.
#pragma once

#include <imgui.h>

#include <functional>
#include <string_view>

#include "engine/ui/ui_types.h"

namespace sevens::platform {

struct SpritePen {
  ImDrawList& list;
  // A picture of a filled circle: each small round mark is two triangles with it.
  ImTextureID disc;
  // Bold text centred in the box from `min` to `max`, `pixels` high.
  std::function<void(std::string_view text, ImVec2 min, ImVec2 max, float pixels, Color colour)>
      caption;
};

// `sprite` in the box from `min` to `max` (top-left pixels); `dim` darkens what cannot be used.
void DrawDrawnSprite(const SpritePen& pen, std::string_view sprite, ImVec2 min, ImVec2 max,
                     Color tint, bool pressed, float dim);

// The screen behind a menu: a floodlit ground at night, or a celebration.
void DrawBackdrop(const SpritePen& pen, ImVec2 min, ImVec2 max, bool celebration, Color tint);

}  // namespace sevens::platform
