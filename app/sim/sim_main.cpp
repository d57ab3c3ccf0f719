#include "app/sim/sim_main.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/sim/runner_clock.h"
#include "engine/core/file_text.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/services/network_reachability.h"
#include "engine/store/preferences.h"
#include "engine/text/fonts.h"
#include "platform/native/curl_http_transport.h"
#include "platform/native/dejavu_fonts.h"
#include "platform/native/sqlite/data_directory_storage.h"

namespace sevens::sim {
namespace {

constexpr const char* kUsage =
    "usage: sevens-sim --scenario FILE [--data-dir DIR] [--trace OUT.jsonl] [--clock ISO-8601]\n"
    "                  [--ad-profile FILE]\n"
    "       sevens-sim --mode quick|single|cup [--matches N] [--seed S] [--team T] [--skill K]\n"
    "                  [--half-minutes M] [--data-dir DIR] [--ad-profile FILE] [--json]\n"
    "                  [--jobs N] [--report DIR] [--export DIR]\n"
    "       sevens-sim --bench [--seed S] [--json]\n"
    "       sevens-sim --soak N [--seed S] [--half-minutes M] [--ad-profile FILE] [--json]\n";

// A script is a few kilobytes; a file past this is not one.
constexpr std::size_t kScriptLimit = std::size_t{16} << 20;

// The longest half the runner plays, in clock minutes: a real half of football is 45.
constexpr int64_t kLongestHalf = 90;

struct Options {
  std::optional<std::string> scenario;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::string> trace;
  // The simulated ad networks' behaviour, over the defaults and the data directory's.
  std::optional<std::filesystem::path> adProfile;
  std::optional<IsoInstant> clock;
  // Set by any option of whole runs, the benchmark or the soak.
  bool playing = false;
  // The options of whole runs that were given, for the runs that draw them themselves.
  std::vector<std::string> runOptions;
  PlayOptions play;
};

// A whole number in [min, max], or a message on stderr.
std::optional<int64_t> Number(const std::string& option, const std::string& text, int64_t min,
                              int64_t max) {
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // Each test catches what the others miss. Empty text leaves end on the terminator just as a good
  // number does, "5x" stops at the x, and a number too large for 64 bits comes back as the largest
  // value, which would pass as a --seed if errno, cleared above, were not looked at.
  if (text.empty() || *end != '\0' || errno != 0 || v < min || v > max) {
    std::cerr << "sevens-sim: " << option << " takes a whole number from " << min << " to " << max
              << ", got '" << text << "'\n";
    return std::nullopt;
  }
  return v;
}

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
    } else if (a == "--data-dir" || a == "--ad-profile") {
      if (!(v = next())) return std::nullopt;
      // An empty name is the current folder to the file system: never what was meant.
      if (v->empty()) {
        std::cerr << "sevens-sim: " << a << " needs "
                  << (a == "--data-dir" ? "a directory" : "a file") << "\n";
        return std::nullopt;
      }
      (a == "--data-dir" ? o.dataDir : o.adProfile) = *v;
    } else if (a == "--trace") {
      if (!(v = next())) return std::nullopt;
      o.trace = *v;
    } else if (a == "--clock") {
      if (!(v = next())) return std::nullopt;
      o.clock = ParseIsoInstant(*v);
      if (!o.clock) {
        std::cerr << "sevens-sim: --clock takes an instant such as 2027-03-30T10:00:00Z or "
                     "2027-03-30T12:00:00+02:00, got '"
                  << *v << "'\n";
        return std::nullopt;
      }
      o.play.clock = o.clock;
    } else if (a == "--mode") {
      if (!(v = next())) return std::nullopt;
      auto mode = PlayModeFromName(*v);
      if (!mode) {
        std::cerr << "sevens-sim: --mode is quick, single or cup, got '" << *v << "'\n";
        return std::nullopt;
      }
      o.play.mode = *mode;
      o.runOptions.push_back(a);
      o.playing = true;
    } else if (a == "--report" || a == "--export") {
      if (!(v = next())) return std::nullopt;
      if (v->empty()) {
        std::cerr << "sevens-sim: " << a << " needs a directory\n";
        return std::nullopt;
      }
      (a == "--report" ? o.play.reportDir : o.play.exportDir) = *v;
      o.runOptions.push_back(a);
      o.playing = true;
    } else if (a == "--matches" || a == "--seed" || a == "--team" || a == "--skill" ||
               a == "--half-minutes" || a == "--soak" || a == "--jobs") {
      if (!(v = next())) return std::nullopt;
      const bool seed = a == "--seed";
      const int64_t min = a == "--matches" || a == "--soak" || a == "--jobs" ? 1 : 0;
      const int64_t max = seed                    ? INT64_MAX
                          : a == "--team"         ? 31
                          : a == "--skill"        ? 2
                          : a == "--jobs"         ? 256
                          : a == "--half-minutes" ? kLongestHalf
                                                  : 1000000;
      auto n = Number(a, *v, min, max);
      if (!n) return std::nullopt;
      if (a == "--matches") o.play.matches = static_cast<int>(*n);
      if (seed) o.play.seed = static_cast<uint64_t>(*n);
      if (a == "--team") o.play.team = static_cast<int>(*n);
      if (a == "--skill") o.play.skill = static_cast<int>(*n);
      if (a == "--half-minutes") o.play.halfMinutes = static_cast<int>(*n);
      if (a == "--soak") o.play.soak = static_cast<int>(*n);
      if (a == "--jobs") o.play.jobs = static_cast<int>(*n);
      if (a == "--matches" || a == "--team" || a == "--skill" || a == "--jobs")
        o.runOptions.push_back(a);
      o.playing = true;
    } else if (a == "--json") {
      o.play.json = true;
      o.playing = true;
    } else if (a == "--bench") {
      o.play.bench = true;
      o.playing = true;
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else {
      std::cerr << "sevens-sim: unknown option " << a << "\n" << kUsage;
      return std::nullopt;
    }
  }
  // Options that a run would not use are refused rather than quietly dropped.
  const char* run = o.play.soak > 0 ? "--soak" : o.play.bench ? "--bench" : nullptr;
  if (o.play.soak > 0 && o.play.bench) {
    std::cerr << "sevens-sim: --soak and --bench are separate runs\n";
    return std::nullopt;
  }
  if (run && !o.runOptions.empty()) {
    std::cerr << "sevens-sim: " << run << " draws its own matches; " << o.runOptions.front()
              << " does not go with it\n";
    return std::nullopt;
  }
  if (run && o.dataDir) {
    std::cerr << "sevens-sim: " << run
              << " starts every match from a fresh store; --data-dir does not go with it\n";
    return std::nullopt;
  }
  if (o.play.bench && o.adProfile) {
    std::cerr << "sevens-sim: --bench measures the default ad networks; --ad-profile does not go "
                 "with it\n";
    return std::nullopt;
  }
  // A run plays with the game's log kept to itself: a profile it cannot use is said here, once.
  if (o.playing && o.adProfile && !ReadAdProfile(*o.adProfile, AdProfile())) {
    std::cerr << "sevens-sim: the ad profile " << o.adProfile->string() << " cannot be used\n";
    return std::nullopt;
  }
  o.play.adProfile = o.adProfile;
  if (o.trace && !o.scenario) {
    std::cerr << "sevens-sim: --trace records a scenario and needs --scenario\n";
    return std::nullopt;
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
    // The overload with an error code does not report a failed removal by throwing; an exception
    // leaving a destructor would end the process.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

int SimMain(int argc, char** argv, const GameInstaller& install, const HeadlessPlayer& play) {
  // Past a file size limit (ulimit -f) a write fails with EFBIG and the store, the trace and the
  // reports say they cannot be written, instead of the process dying without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  auto options = Parse(argc, argv);
  if (!options) return 2;
  if (options->playing && !options->scenario) {
    if (!play) {
      std::cerr << "sevens-sim: this runner only plays scenarios\n";
      return 2;
    }
    options->play.dataDir = options->dataDir;
    options->play.fonts = std::make_shared<const Fonts>(std::make_unique<DejaVuFontSource>());
    // While the log still reaches the terminal (a match's game keeps it to itself), and once for
    // all the processes the matches are shared out over.
    if (options->play.reportDir) options->play.fonts->Load();
    return play(options->play, std::cout, std::cerr);
  }
  if (!options->scenario || options->playing) {
    std::cerr << kUsage;
    return 2;
  }
  std::error_code ec;
  if (std::filesystem::is_directory(*options->scenario, ec)) {
    std::cerr << *options->scenario << ":0: is a folder, not a script\n";
    return 2;
  }
  std::string why;
  const std::optional<std::string> text = ReadFileText(*options->scenario, kScriptLimit, why);
  if (!text) {
    std::cerr << *options->scenario << ":0: cannot read the script (" << why << ")\n";
    return 2;
  }

  std::optional<TemporaryDirectory> scratch;
  if (!options->dataDir) scratch.emplace();
  int code;
  {
    // Offline unless the script says otherwise, so what the machine's network does cannot make
    // a script pass on one machine and fail on another.
    NetworkReachability::SetOverride(false);
    Engine engine;
    RuntimeOptions runtime;
    UseDataDirectory(runtime, options->dataDir ? *options->dataDir : scratch->path());
    runtime.adProfile = options->adProfile;
    runtime.wallClock = MakeRunnerClock(options->clock);
    // A script's fetches reach its loopback server, and whatever else it names.
    runtime.httpTransport = std::make_unique<CurlHttpTransport>();
    InstallEngineModules(engine, std::move(runtime));
    RegisterRunnerClock(engine);
    EngineWorld world(engine);
    install(engine, world);
    ScenarioOptions so{*options->scenario, options->trace};
    code = RunScenario(world, *text, so, std::cout).ExitCode();
    if (const auto& problem = Preferences::Current().problem(); problem && options->dataDir) {
      std::cerr << "sevens-sim: the preference store in " << options->dataDir->string()
                << " cannot be written (" << *problem << ")\n";
      if (code == 0) code = 1;
    }
  }
  return code;
}

}  // namespace sevens::sim
