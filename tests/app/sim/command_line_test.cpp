// The options of whole runs, the benchmark and the soak, as sevens-sim reads them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/headless_game.h"
#include "app/sim/sim_main.h"
#include "engine/services/simulated_ad_networks.h"
#include "game/game.h"

namespace sevens::sim {
namespace {

// An empty play means SimMain returned without calling the player, which is how the tests tell a
// refused command line from an accepted one.
struct Parsed {
  int code;
  // What the player was asked to play, if it was called.
  std::optional<PlayOptions> play;
};

Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "sevens-sim");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  Parsed parsed{0, std::nullopt};
  parsed.code = SimMain(
      static_cast<int>(argv.size()), argv.data(), [](Engine&, EngineWorld&) {},
      [&](const PlayOptions& options, std::ostream&, std::ostream&) {
        parsed.play = options;
        return 0;
      });
  return parsed;
}

// The 3 matches and skill 1 differ from the defaults of 1 and 2 checked in the next test, so an
// option that was silently ignored would show.
TEST(CommandLineTest, WholeRunsTakeEveryOption) {
  const Parsed p =
      Parse({"--mode", "quick", "--matches", "3", "--seed", "9", "--team", "4", "--skill", "1",
             "--half-minutes", "2", "--data-dir", "/tmp/sevens", "--json"});
  ASSERT_EQ(p.code, 0);
  ASSERT_TRUE(p.play);
  EXPECT_EQ(p.play->mode, PlayMode::Quick);
  EXPECT_EQ(p.play->matches, 3);
  EXPECT_EQ(p.play->seed, 9u);
  EXPECT_EQ(p.play->team, 4);
  EXPECT_EQ(p.play->skill, 1);
  EXPECT_EQ(p.play->halfMinutes, 2);
  EXPECT_EQ(p.play->dataDir, std::filesystem::path("/tmp/sevens"));
  EXPECT_TRUE(p.play->json);
  EXPECT_FALSE(p.play->bench);
  EXPECT_EQ(p.play->soak, 0);
}

// Team, half length and data folder stay empty rather than taking a number or path, so the player
// can tell "not given" from a chosen value such as team 0.
TEST(CommandLineTest, DefaultsLeaveTheGameItsOwnChoices) {
  const Parsed p = Parse({"--mode", "cup"});
  ASSERT_TRUE(p.play);
  EXPECT_EQ(p.play->mode, PlayMode::Cup);
  EXPECT_EQ(p.play->matches, 1);
  EXPECT_EQ(p.play->skill, 2);
  EXPECT_FALSE(p.play->team);
  EXPECT_FALSE(p.play->halfMinutes);
  EXPECT_FALSE(p.play->dataDir);
}

// A soak accepts a seed and a half length, while the table of bad values below shows it refusing a
// mode, a match count and a data folder.
TEST(CommandLineTest, BenchmarkAndSoak) {
  const Parsed bench = Parse({"--bench", "--json"});
  ASSERT_TRUE(bench.play);
  EXPECT_TRUE(bench.play->bench);
  const Parsed soak = Parse({"--soak", "200", "--seed", "3", "--half-minutes", "1"});
  ASSERT_TRUE(soak.play);
  EXPECT_EQ(soak.play->soak, 200);
  EXPECT_EQ(soak.play->seed, 3u);
  EXPECT_EQ(soak.play->halfMinutes, 1);
}

TEST(CommandLineTest, JobsReportsAndExports) {
  const Parsed p = Parse({"--mode", "single", "--matches", "100", "--jobs", "8", "--report", "out",
                          "--export", "data"});
  ASSERT_TRUE(p.play);
  EXPECT_EQ(p.play->jobs, 8);
  EXPECT_EQ(p.play->reportDir, std::filesystem::path("out"));
  EXPECT_EQ(p.play->exportDir, std::filesystem::path("data"));
  const Parsed plain = Parse({"--mode", "quick"});
  ASSERT_TRUE(plain.play);
  EXPECT_EQ(plain.play->jobs, 1);
  EXPECT_FALSE(plain.play->reportDir);
  EXPECT_FALSE(plain.play->exportDir);
}

TEST(CommandLineTest, BadValuesStopBeforeAnythingIsPlayed) {
  // Some rows hold a value that is malformed or out of range, such as "2x" matches, skill 3 or 257
  // jobs. Others join options that are fine alone but not together, such as --soak with --mode.
  // The last rows name ad profiles that cannot be used, though --mode and --soak do accept a
  // readable one.
  const std::vector<std::vector<std::string>> bad = {
      {"--mode", "friendly"},
      {"--skill", "3"},
      {"--team", "32"},
      {"--team", "-1"},
      {"--matches", "0"},
      {"--soak", "0"},
      {"--seed", "seven"},
      {"--matches", "2x"},
      {"--matches"},
      {"--mode", "single", "--scenario", "a.scn"},
      {"--half-minutes", "-5"},
      {"--half-minutes", "91"},
      {"--half-minutes", "99999999999"},
      {"--trace", "out.jsonl", "--mode", "quick"},
      {"--trace", "out.jsonl"},
      {"--soak", "3", "--data-dir", "saves"},
      {"--bench", "--data-dir", "saves"},
      {"--soak", "3", "--mode", "cup"},
      {"--soak", "3", "--matches", "2"},
      {"--bench", "--skill", "1"},
      {"--bench", "--soak", "2"},
      {"--jobs", "0"},
      {"--jobs", "257"},
      {"--report", ""},
      {"--export"},
      {"--data-dir", ""},
      {"--mode", "cup", "--data-dir", ""},
      {"--scenario", "a.scn", "--data-dir", ""},
      {"--mode", "quick", "--ad-profile", ""},
      {"--bench", "--ad-profile", "profile.json"},
      {"--mode", "quick", "--ad-profile", "/nonexistent/profile.json"},
      {"--soak", "3", "--ad-profile", "/dev/zero"},
  };
  for (const auto& args : bad) {
    const Parsed p = Parse(args);
    // Exit status 2 marks a refused command line, and the player must not have been called at all.
    EXPECT_EQ(p.code, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(p.play) << args[0];
  }
}

// Runs a script through the command line; the exit status and what it printed.
std::pair<int, std::string> RunScript(const std::string& script) {
  // The process id keeps test processes running side by side from overwriting each other's script.
  // Within one process the name is reused, which works because each run removes its file before
  // returning.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("sevens-cli-" + std::to_string(getpid()) + ".scn");
  // The temporary stream closes at the end of this statement, so the whole script is written
  // before SimMain opens it.
  std::ofstream(file) << script;
  // Only standard output is captured, so the script errors checked below must be printed there and
  // not on standard error.
  testing::internal::CaptureStdout();
  const int code = Parse({"--scenario", file.string()}).code;
  std::string printed = testing::internal::GetCapturedStdout();
  std::filesystem::remove(file);
  return {code, printed};
}

TEST(CommandLineTest, ScenarioNumbersOutsideWhatTheCommandCanDoAreScriptErrors) {
  // Each message is matched as a part, so several rows stop before the upper limit and do not pin
  // it. The value 2147483648 is one more than a signed 32-bit integer can hold, and 3000000000 is
  // beyond it too.
  const std::pair<const char*, const char*> cases[] = {
      {"frames 99999999999", "frames takes a whole number from 0 to"},
      {"frames -5", "frames takes a whole number"},
      {"frames 2.5", "frames takes a whole number"},
      {"wait 2147483648", "wait takes a number from 0 to"},
      {"wait -1", "wait takes a number"},
      {"until Time.time > 1 1e12", "until takes a number"},
      {"fps 0", "fps takes a number from 1 to 1000"},
      {"fps 1e9", "fps takes a number"},
      {"screen 0 720", "screen width takes a whole number from 1 to"},
      {"screen 1280 99999999999", "screen height takes a whole number"},
      {"touch 0 began 1e30 5", "x takes a number"},
      {"touch 99 began 5 5", "finger takes a whole number"},
      {"touch 0 began 5 5 0", "taps takes a whole number"},
      {"teleport @Ball 1e20 0 0", "teleport takes a number"},
      {"seed -3", "seed takes a whole number"},
      {"prefs set-int lost 3000000000", "prefs set-int takes a whole number"},
      {"set Time.timeScale 1e300", "set Time.timeScale: expected a number from 0 to 100"},
      {"set Time.timeScale 99999999999999999999", "number out of range"},
  };
  for (const auto& [line, message] : cases) {
    // The header comment pushes the command to the second line, so the ":2: " expected below also
    // proves that comment lines are counted.
    const auto [code, printed] = RunScript(std::string("# header\n") + line + "\n");
    EXPECT_EQ(code, 2) << line;
    EXPECT_NE(printed.find(":2: " + std::string(message)), std::string::npos)
        << line << " printed " << printed;
  }
  // In range, they run.
  EXPECT_EQ(RunScript("fps 30\nframes 3\nwait 0.1\nscreen 640 480\n").first, 0);
}

// The first half checks that both kinds of run hand the profile's path to the player; the second
// loads that same file into a real game to see its value arrive.
TEST(CommandLineTest, WholeRunsAndTheSoakPlayWithTheAdProfile) {
  const std::filesystem::path profile =
      std::filesystem::temp_directory_path() / ("sevens-cli-" + std::to_string(getpid()) + ".json");
  std::ofstream(profile) << R"({"AdMob": {"interstitial": {"fill": 0}}})";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--mode", "single", "--ad-profile", profile.string()},
        std::vector<std::string>{"--soak", "2", "--ad-profile", profile.string()}}) {
    const Parsed p = Parse(args);
    ASSERT_TRUE(p.play) << args[0];
    EXPECT_EQ(p.play->adProfile, profile);
  }
  // State shared by whole classes outlives a single game, so it is reset before this one starts
  // and again once the inner block has destroyed it, leaving nothing for later tests.
  ResetClassWideStateForTesting();
  {
    HeadlessGame game(1, std::nullopt, std::nullopt, false, profile);
    // The fill of 0 comes from the file written above, which therefore has to stay on disk until
    // the game has been built.
    EXPECT_EQ(SimulatedAdNetworks::Of(game.engine())->profile().network("AdMob").interstitial.fill,
              0);
  }
  ResetClassWideStateForTesting();
  std::filesystem::remove(profile);
}

TEST(CommandLineTest, AScriptOrATraceTheRunnerCannotUseIsAnError) {
  const std::filesystem::path script =
      std::filesystem::temp_directory_path() / ("sevens-cli-" + std::to_string(getpid()) + ".scn");
  std::ofstream(script) << "frames 3\n";
  // /dev/zero never ends, so only a size limit can stop the read: 16777216 bytes is 16 * 1024 *
  // 1024. /dev/full opens but fails every write for lack of space, which tests a trace that breaks
  // while being written. The line number 0 stands for the file as a whole, since no script line is
  // at fault.
  const struct {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"--scenario", "/dev/zero"},
       "/dev/zero:0: cannot read the script (larger than 16777216 bytes)"},
      {{"--scenario", "/nonexistent.scn"},
       "/nonexistent.scn:0: cannot read the script (No such file or directory)"},
      {{"--scenario", script.string(), "--trace", "/dev/full"},
       ":0: cannot write the trace to /dev/full"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = Parse(c.args).code;
    // The two streams are joined because these rows check what is said, not where it is printed.
    const std::string printed =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2) << c.said;
    EXPECT_NE(printed.find(c.said), std::string::npos) << printed;
  }
  std::filesystem::remove(script);
}

// The temporary folder exists, so the refusal has to come from its being a folder and not from a
// missing path.
TEST(CommandLineTest, AFolderIsNoScript) {
  testing::internal::CaptureStderr();
  const int code = Parse({"--scenario", std::filesystem::temp_directory_path().string()}).code;
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  EXPECT_NE(printed.find("is a folder, not a script"), std::string::npos) << printed;
}

}  // namespace
}  // namespace sevens::sim
