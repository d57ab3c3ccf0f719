/*
 * Draws a frame in a fixed order: pictures the game made become textures before anything can draw
 * them, then comes the scene, then the interface over it.
 */
#include "platform/gl/game_screen.h"

#include "engine/ui/sprite_store.h"

namespace sevens::platform {

GameScreen::GameScreen(TextureLibrary& textures, const Fonts& fonts)
    : textures_(textures), renderer_(textures), ui_(textures, fonts) {}

void GameScreen::UploadGameSprites(Engine& engine) {
  const auto* sprites = engine.Module<SpriteStore>();
  if (!sprites) return;
  for (const auto& [name, image] : sprites->sprites()) {
    // Each name goes up once; later frames skip it instead of copying its pixels again.
    if (textures_.HasRuntime(name)) continue;
    Pixels pixels;
    pixels.width = image.width;
    pixels.height = image.height;
    pixels.rgba = image.rgba;
    textures_.AddRuntime(name, pixels);
  }
}

void GameScreen::Draw(Engine& engine, int width, int height, const Overlay& overlay) {
  UploadGameSprites(engine);
  renderer_.DrawScene(engine, width, height);
  // Must follow DrawScene, whose stats supply this frame's camera.
  ui_.Draw(engine, width, height, overlay, renderer_.stats().camera);
}

}  // namespace sevens::platform
