// The options of whole runs, the benchmark and the soak, as sevens-sim reads them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/sim/sim_main.h"

namespace sevens::sim {
namespace {

// What one command line led to: the exit code of SimMain, and the options handed to the player.
// `play` stays empty when SimMain returns without calling it.
struct Parsed {
  int code;
  // What the player was asked to play, if it was called.
  std::optional<PlayOptions> play;
};

// Runs SimMain with a player that only notes its options, so no match is played. The arguments are
// taken by value because argv needs pointers to writable characters that live until the call
// returns.
Parsed Parse(std::vector<std::string> args) {
  // The program name goes in before any pointer is taken, since inserting moves the strings and
  // would leave earlier pointers dangling.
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

TEST(CommandLineTest, WholeRunsTakeEveryOption) {
  const Parsed p =
      Parse({"--mode", "quick", "--matches", "3", "--seed", "9", "--team", "4", "--skill", "1",
             "--half-minutes", "2", "--data-dir", "/tmp/sevens", "--json"});
  ASSERT_EQ(p.code, 0);
  // Stops the test here if the player was not called, as the lines below read through the
  // optional.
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

TEST(CommandLineTest, DefaultsLeaveTheGameItsOwnChoices) {
  const Parsed p = Parse({"--mode", "cup"});
  ASSERT_TRUE(p.play);
  EXPECT_EQ(p.play->mode, PlayMode::Cup);
  EXPECT_EQ(p.play->matches, 1);
  EXPECT_EQ(p.play->skill, 2);
  // Options without a default stay empty, which keeps "not given" apart from a given 0.
  EXPECT_FALSE(p.play->team);
  EXPECT_FALSE(p.play->halfMinutes);
  EXPECT_FALSE(p.play->dataDir);
}

TEST(CommandLineTest, BenchmarkAndSoak) {
  // Neither the benchmark nor the soak needs a --mode.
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
  // Folders are passed on as written: a relative path is not made absolute.
  EXPECT_EQ(p.play->reportDir, std::filesystem::path("out"));
  EXPECT_EQ(p.play->exportDir, std::filesystem::path("data"));
  const Parsed plain = Parse({"--mode", "quick"});
  ASSERT_TRUE(plain.play);
  EXPECT_EQ(plain.play->jobs, 1);
  EXPECT_FALSE(plain.play->reportDir);
  EXPECT_FALSE(plain.play->exportDir);
}

TEST(CommandLineTest, BadValuesStopBeforeAnythingIsPlayed) {
  // Many values lie just outside a range, such as skill 3, team 32 and 257 jobs. Others are
  // numbers with trailing letters, options whose value is missing or empty, and --mode together
  // with --scenario, which exclude each other.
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
      {"--jobs", "0"},
      {"--jobs", "257"},
      {"--report", ""},
      {"--export"},
  };
  for (const auto& args : bad) {
    const Parsed p = Parse(args);
    // Some cases hold an option with no value, so the second argument is printed only where there
    // is one.
    EXPECT_EQ(p.code, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(p.play) << args[0];
  }
}

}  // namespace
}  // namespace sevens::sim
