/*
 * Builds a canvas with only the menu background, and a PluginTest component on its own object.
 */
#include "game/scenes/test_scenes.h"

#include "game/ads/facade/plugin_test.h"
#include "game/scenes/menu_layout.h"

namespace sevens {

void BuildPluginTestScene(Engine& e) {
  using namespace menu_layout;
  GameObject& canvas = *AddCanvas(e, "PluginTestCanvas");
  AddBackground(e, canvas, "ui/menu_background");
  // Created without a parent, so it is not under the canvas.
  e.CreateObject("PluginTest")->AddComponent<PluginTest>();
}

}  // namespace sevens
