// sevens-sim: the game's real scenes, headless, at a fixed frame rate. Besides the runner's own
// options it takes --ad-log, which puts the ad log window over every scene.
#include <algorithm>
#include <string_view>
#include <vector>

#include "app/sim/match_runner.h"
#include "app/sim/sim_main.h"
#include "game/diag/sa_logger.h"
#include "game/game.h"

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  const bool adLog =
      std::erase_if(args, [](const char* a) { return std::string_view(a) == "--ad-log"; }) > 0;
  return sevens::sim::SimMain(
      static_cast<int>(args.size()), args.data(),
      [adLog](sevens::Engine& engine, sevens::sim::EngineWorld& world) {
        sevens::InstallGame(engine);
        if (adLog) sevens::SALogger::CreateLogger(engine);
        world.audioSourceNamed = [](std::string_view name) {
          return sevens::GameAudioSource(name);
        };
      },
      sevens::sim::PlayHeadless);
}
