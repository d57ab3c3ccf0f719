// sevens-sim: the game's real scenes, headless, at a fixed frame rate.
#include "app/sim/match_runner.h"
#include "app/sim/sim_main.h"
#include "game/game.h"

int main(int argc, char** argv) {
  return sevens::sim::SimMain(
      argc, argv,
      [](sevens::Engine& engine, sevens::sim::EngineWorld& world) {
        sevens::InstallGame(engine);
        world.audioSourceNamed = [](std::string_view name) {
          return sevens::GameAudioSource(name);
        };
      },
      sevens::sim::PlayHeadless);
}
