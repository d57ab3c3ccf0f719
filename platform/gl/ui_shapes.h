// Shapes on Dear ImGui's draw lists, made for a software rasteriser: few and broad triangles,
// outlines a whole number of pixels wide, small circles from a picture of one. The screen's
// drawn pictures are built from them.
#pragma once

#include <imgui.h>

#include "engine/ui/ui_types.h"

namespace sevens::platform {

// A colour as the draw lists take it, its alpha times `alphaScale`.
ImU32 Rgba(Color c, float alphaScale = 1);
// Channel by channel.
Color Times(Color a, Color b);
// Lighter (k > 1) or darker (k < 1), alpha kept.
Color Shade(Color c, float k);
// An outline's thickness rounded to whole pixels, at least one.
float Whole(float thickness);

// A convex outline filled, with a soft edge one pixel wide.
void FillConvex(ImDrawList& list, const ImVec2* p, int n, ImU32 colour);
// `flags` says which corners are round.
void FillRoundedRect(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 colour, float rounding,
                     ImDrawFlags flags = 0);
// A button's face: lighter above, darker below.
void GradientRect(ImDrawList& list, ImVec2 min, ImVec2 max, Color top, Color bottom,
                  float rounding);
// A rounded rect shading smoothly from top to bottom (the corners keep the end colours).
void SmoothGradientRect(ImDrawList& list, ImVec2 min, ImVec2 max, Color top, Color bottom,
                        float rounding);
// A filled circle drawn with `disc`, a picture of one.
void Disc(ImDrawList& list, ImTextureID disc, ImVec2 centre, float radius, ImU32 colour);
// A round button: its shaded body in `body` and a rim in `rim`.
void RoundButton(ImDrawList& list, ImVec2 centre, float radius, Color body, Color rim);

}  // namespace sevens::platform
