// Draws the screen over the 3D view with Dear ImGui's draw lists: the retained UI (images, texts,
// buttons with their pressed look) in its draw order, the older screen textures and texts (the
// joystick's knob and ring among them), the immediate-mode draw list, and the desktop's own
// overlays (help, frame rate, notices). Text uses DejaVu from the font atlas, baked at the sizes
// the screen asks for, so it stays sharp at any window size.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/text/fonts.h"
#include "engine/ui/ui_types.h"
#include "platform/gl/texture_library.h"

struct ImFont;
struct ImDrawList;
struct ImVec2;

namespace sevens::platform {

struct SpritePen;

struct Overlay {
  bool help = false;
  bool frameRate = false;
  float framesPerSecond = 0;
  float frameMilliseconds = 0;
  // A short line at the bottom of the screen; empty for none.
  std::string notice;
  float noticeAlpha = 0;
  // The button the keys have in focus: pixels, bottom-left origin.
  std::optional<Rect> focus;
};

class UiRenderer {
 public:
  // The atlas is baked from the faces of `fonts`, which must outlive the renderer.
  UiRenderer(TextureLibrary& textures, const Fonts& fonts);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // `sceneDrawn` is false when no camera drew, and a backdrop goes behind the screen.
  void Draw(Engine& engine, int width, int height, const Overlay& overlay, bool sceneDrawn);

 private:
  using Style = FontStyle;
  ImFont* FontFor(float pixels, Style style);
  void RebuildFonts();
  // What the drawn pictures draw with on `list`.
  SpritePen Pen(ImDrawList& list);
  // A picture by name: the one the textures hold, else drawn from its name.
  void DrawSprite(ImDrawList& list, std::string_view sprite, ImVec2 min, ImVec2 max, Color tint,
                  bool pressed, bool enabled);
  void DrawText(ImDrawList& list, std::string_view text, ImVec2 min, ImVec2 max, float pixels,
                Color colour, TextAnchor anchor, Style style, bool wrap);
  // The game's canvases, or the overlays (ads, banners) that go over everything else. Read-outs
  // marked as diagnostics are drawn only when `diagnostics` is set.
  void DrawRetained(Engine& engine, ImDrawList& list, int width, int height, bool diagnostics,
                    bool overlays);
  void DrawScreenControls(Engine& engine, ImDrawList& list, int width, int height);
  void DrawImmediate(Engine& engine, ImDrawList& list, int height);
  void DrawOverlay(ImDrawList& list, int width, int height, const Overlay& overlay);

  TextureLibrary& textures_;
  const Fonts& faces_;
  // Baked sizes in pixels for each style; sizes asked for and not baked yet wait in `wanted_`
  // for the next frame.
  std::map<std::pair<Style, int>, ImFont*> fonts_;
  std::set<std::pair<Style, int>> wanted_;
  GLuint fontTexture_ = 0;
};

}  // namespace sevens::platform
