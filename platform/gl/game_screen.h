// A frame's picture, drawn the same wherever GL draws it: the pictures the game made while it
// ran go up first, then the scene through its camera, then the screen over it.
#pragma once

#include "engine/core/engine.h"
#include "engine/text/fonts.h"
#include "platform/gl/renderer.h"
#include "platform/gl/texture_library.h"
#include "platform/gl/ui_renderer.h"

namespace sevens::platform {

class GameScreen {
 public:
  // Needs the GL context current; `textures` and `fonts` outlive the screen.
  GameScreen(TextureLibrary& textures, const Fonts& fonts);

  // Into the current framebuffer of `width` × `height` pixels, `overlay` on top.
  void Draw(Engine& engine, int width, int height, const Overlay& overlay);
  // What the last frame's scene drew.
  const RenderStats& stats() const { return renderer_.stats(); }

 private:
  // The pictures that arrived while the game ran (a house ad's, say), under their sprite names.
  void UploadGameSprites(Engine& engine);

  TextureLibrary& textures_;
  Renderer renderer_;
  UiRenderer ui_;
};

}  // namespace sevens::platform
