// sevens-sim: the game's real scenes, headless, at a fixed frame rate. Besides the runner's own
// options it takes --ad-log, which puts the ad log window over every scene, and
// --ad-config-url URL, the address of the remote ad configuration ("{server}/PATH" is a path of
// the scenario's loopback server).
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/options/ad_config_url.h"
#include "app/sim/loopback_server.h"
#include "app/sim/match_runner.h"
#include "app/sim/sim_main.h"
#include "game/diag/sa_logger.h"
#include "game/game.h"
#include "platform/native/machine_network_probe.h"

int main(int argc, char** argv) {
  // Runs play offline; a script that gives the network back to the machine asks its interfaces.
  sevens::NetworkReachability::SetProbe(std::make_shared<sevens::MachineNetworkProbe>());
  std::vector<std::string> args(argv, argv + argc);
  const bool adLog = std::erase(args, "--ad-log") > 0;
  std::string error;
  const auto adConfigUrl = sevens::app::TakeAdConfigUrl(args, error, /*loopbackServer=*/true);
  if (!error.empty()) {
    std::cerr << "sevens-sim: " << error << "\n";
    return 2;
  }
  std::vector<char*> arguments;
  for (std::string& argument : args) arguments.push_back(argument.data());
  return sevens::sim::SimMain(
      static_cast<int>(arguments.size()), arguments.data(),
      [adLog, adConfigUrl](sevens::Engine& engine, sevens::sim::EngineWorld& world) {
        sevens::GameSettings settings;
        if (adConfigUrl) {
          constexpr std::string_view kServer = "{server}";
          const bool local = adConfigUrl->starts_with(kServer);
          settings.adConfigUrl =
              local ? world.Server().BaseUrl() + adConfigUrl->substr(kServer.size()) : *adConfigUrl;
        }
        sevens::InstallGame(engine, settings);
        if (adLog) sevens::SALogger::CreateLogger(engine);
        world.audioSourceNamed = [](std::string_view name) {
          return sevens::GameAudioSource(name);
        };
      },
      sevens::sim::PlayHeadless);
}
