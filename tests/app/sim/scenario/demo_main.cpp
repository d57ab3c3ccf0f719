// scenario_demo: the headless runner's command line over the demo game.
#include "app/sim/sim_main.h"
#include "tests/app/sim/scenario/demo_game.h"

int main(int argc, char** argv) {
  return sevens::sim::SimMain(argc, argv, sevens::InstallDemoGame);
}
