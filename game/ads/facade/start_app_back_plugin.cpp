/*
 * Checks on each update for the release of Escape and quits unless the handler reports that it
 * took the key; a null handler quits too.
 */
#include "game/ads/facade/start_app_back_plugin.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/services/application.h"

namespace sevens {

void StartAppBackPlugin::Update() {
  const Input* input = engine().Module<Input>();
  if (!input || !input->GetKeyUp(KeyCode::Escape)) return;
  if (!backPressed || !backPressed->onBackPressed(gameObject().name())) Application::Quit();
}

void StartAppBackPlugin::exit() { Application::Quit(); }

}  // namespace sevens
