// sevens: the desktop game. The platform layer draws and plays any scene; app/setup tells it what
// belongs to the game, and this file reads the desktop's command line.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include "app/options/ad_config_url.h"
#include "app/setup/game_setup.h"
#include "game/match/sound_bank.h"
#include "platform/desktop/desktop_game.h"
#include "platform/native/data_directory.h"

using namespace sevens;

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  // Past a file size limit (ulimit -f) a save fails with EFBIG and the store says it cannot be
  // written, instead of the game dying without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  app::GameSetup setup;
  // --ad-log and --ad-config-url are the game's own: the ad log window over every scene, and
  // the address of the remote ad configuration, for developers and testers.
  setup.adLog = std::erase(args, "--ad-log") > 0;
  // --toast TEXT (any number of them) shows toasts from the first frame on, to look at them.
  std::string error;
  for (auto it = args.begin(); it != args.end();) {
    if (*it != "--toast") {
      ++it;
    } else if (it + 1 == args.end()) {
      error = "--toast needs a value";
      break;
    } else {
      setup.toasts.push_back(*(it + 1));
      it = args.erase(it, it + 2);
    }
  }
  // --autoplay-mode quick|single|cup: the kind of match the autopilot picks on the mode screen.
  if (const auto at = std::find(args.begin(), args.end(), "--autoplay-mode");
      error.empty() && at != args.end()) {
    const auto mode = at + 1 == args.end() ? std::nullopt : sim::PlayModeFromName(*(at + 1));
    if (mode) {
      setup.autopilotPlan.mode = *mode;
      args.erase(at, at + 2);
    } else {
      error = "--autoplay-mode is quick, single or cup";
    }
  }
  if (error.empty()) setup.settings.adConfigUrl = app::TakeAdConfigUrl(args, error);
  const auto options = error.empty() ? platform::ParseDesktopOptions(args, error) : std::nullopt;
  if (!options) {
    std::fprintf(stderr,
                 "sevens: %s\n%s              [--ad-log] [--ad-config-url URL] [--toast TEXT]\n"
                 "              [--autoplay-mode quick|single|cup]\n",
                 error.c_str(), platform::kDesktopUsage);
    return 2;
  }
  if (options->help) {
    std::printf(
        "%s              [--ad-log] [--ad-config-url URL] [--toast TEXT]\n"
        "              [--autoplay-mode quick|single|cup]\n",
        platform::kDesktopUsage);
    return 0;
  }
  // The sounds are synthesized while the window opens, not when the first scene plays one.
  auto sounds = std::async(std::launch::async, [] { PrepareGameSounds(); });
  if (options->scene || options->benchSeconds) app::ChooseDefaultTeams();
  // The report's PNG goes beside the screenshots.
  setup.pictureDirectory = DataDirectory::Resolve(options->dataDir);
  // Outside the render benchmark the autopilot watches the goals again and reads the report at
  // half time and full time, as a person at the desktop would.
  setup.autopilotPlan.lookBack = !options->benchSeconds;
  return platform::RunDesktop(*options, app::MakeGameHooks(std::move(setup)), start);
}
