// The web game's page: the same game as the desktop's (app/setup), on the browser's backend.
// The page's query holds what the desktop's command line would: ?config=ADDRESS fetches the
// remote configuration from there instead of the built-in address, ?ad-profile=JSON tunes the
// simulated ad networks as an ad_profile.json would, ?autoplay=quick|single|cup lets the
// autopilot play, and ?test opens the browser tests' window on the game (test_hook.h).
#include "app/options/ad_config_url.h"
#include "app/setup/game_setup.h"
#include "app/web/test_hook.h"
#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "game/match/sound_bank.h"
#include "platform/web/web_game.h"

using namespace sevens;

int main() {
  app::GameSetup setup;
  if (std::optional<std::string> config = web::QueryParameter("config")) {
    if (app::IsAdConfigAddress(*config)) {
      setup.settings.adConfigUrl = *config;
    } else {
      Log::Warning("the page's ?config= is not an http:// or https:// address ('" +
                   OutsideText(*config) + "'): the built-in address is used");
    }
  }
  web::WebOptions options;
  if (std::optional<std::string> mode = web::QueryParameter("autoplay")) {
    options.autoplay = true;
    if (auto chosen = sim::PlayModeFromName(*mode)) setup.autopilotPlan.mode = *chosen;
  }
  options.adProfile = web::QueryParameter("ad-profile");
  platform::GameHooks hooks = app::MakeGameHooks(std::move(setup));
  if (web::QueryParameter("test")) {
    hooks.install = [install = hooks.install, hooks, canvas = options.canvas](Engine& engine) {
      install(engine);
      app::InstallTestHook(engine, hooks, canvas);
    };
  }
  // The sounds are synthesized once the loading screen shows, before anything is heard.
  options.afterFirstFrame = [] { PrepareGameSounds(); };
  return web::RunWeb(options, std::move(hooks)) ? 0 : 1;
}
