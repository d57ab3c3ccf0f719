#include "app/sim/sim_main.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"

namespace sevens::sim {
namespace {

constexpr const char* kUsage =
    "usage: sevens-sim --scenario FILE [--data-dir DIR] [--trace OUT.jsonl]\n";

struct Options {
  std::optional<std::string> scenario;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::string> trace;
};

std::optional<Options> Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) {
        std::cerr << "sevens-sim: " << a << " needs a value\n";
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    std::optional<std::string> v;
    if (a == "--scenario") {
      if (!(v = next())) return std::nullopt;
      o.scenario = *v;
    } else if (a == "--data-dir") {
      if (!(v = next())) return std::nullopt;
      o.dataDir = *v;
    } else if (a == "--trace") {
      if (!(v = next())) return std::nullopt;
      o.trace = *v;
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else {
      std::cerr << "sevens-sim: unknown option " << a << "\n" << kUsage;
      return std::nullopt;
    }
  }
  return o;
}

// A throwaway data directory, removed when the run ends.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("sevens-sim-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TemporaryDirectory() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

int SimMain(int argc, char** argv, const GameInstaller& install) {
  auto options = Parse(argc, argv);
  if (!options) return 2;
  if (!options->scenario) {
    std::cerr << kUsage;
    return 2;
  }
  std::ifstream in(*options->scenario);
  if (!in) {
    std::cerr << *options->scenario << ":0: cannot read the script\n";
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();

  std::optional<TemporaryDirectory> scratch;
  if (!options->dataDir) scratch.emplace();
  int code;
  {
    Engine engine;
    RuntimeOptions runtime;
    runtime.dataDir = options->dataDir ? *options->dataDir : scratch->path();
    InstallEngineModules(engine, std::move(runtime));
    EngineWorld world(engine);
    install(engine, world);
    ScenarioOptions so{*options->scenario, options->trace};
    code = RunScenario(world, text.str(), so, std::cout).ExitCode();
  }
  return code;
}

}  // namespace sevens::sim
