// The golden run: one single match of a fixed seed, played by the autopilot through the menus,
// must end in exactly the stored state. Any change to what the game does, or to whether it does
// the same twice, shows here first.
#include <filesystem>
#include <fstream>
#include <string>

#include "game/record/match_recorder.h"
#include "tests/app/sim/sim_fixture.h"

namespace sevens::sim {
namespace {

// The web build keeps a stored state of its own and names its file (tests/web/CMakeLists.txt
// says why).
#ifdef SEVENS_GOLDEN_RUN_FILE
const std::filesystem::path kGoldenFile = SEVENS_GOLDEN_RUN_FILE;
#else
const std::filesystem::path kGoldenFile =
    std::filesystem::path(__FILE__).parent_path() / "golden_run.txt";
#endif

// The options of the golden run, as the file's header gives them for sevens-sim.
PlayOptions GoldenOptions() {
  PlayOptions o;
  o.mode = PlayMode::Single;
  o.seed = 7;
  o.skill = 2;
  o.halfMinutes = 5;
  return o;
}

// The stored hash: the file's first line that is not a comment.
std::string StoredHash() {
  std::ifstream in(kGoldenFile);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != '#') return line;
  }
  return "";
}

class GoldenRunTest : public SimTest {};

TEST_F(GoldenRunTest, EndsInTheStoredState) {
  const MatchOutcome outcome = Launch(GoldenOptions()).PlayMatch(true);
  ASSERT_FALSE(outcome.failure) << *outcome.failure;
  ASSERT_TRUE(outcome.report.finished);
  EXPECT_EQ(HashText(outcome.report.stateHash), StoredHash())
      << "The golden run ended in another state: " << FormatReport(outcome.report)
      << "\nIf the change of behaviour is meant, put " << HashText(outcome.report.stateHash)
      << " into " << kGoldenFile.string()
      << " and name the update of the golden run in the commit message.";
}

// The recorder only looks: without it the golden run ends in the same stored state, and the
// recorder did see the match it was given.
TEST_F(GoldenRunTest, RecordingTheMatchDoesNotChangeIt) {
  const MatchOutcome recorded = Launch(GoldenOptions(), /*record=*/true).PlayMatch(true);
  const MatchRecorder* recorder = MatchRecorder::Of(game->engine());
  ASSERT_NE(recorder, nullptr);
  EXPECT_TRUE(recorder->hasMatch());
  EXPECT_GT(recorder->summary().liveFrames, 1000);
  const MatchOutcome bare = Launch(GoldenOptions(), /*record=*/false).PlayMatch(true);
  EXPECT_EQ(MatchRecorder::Of(game->engine()), nullptr);
  EXPECT_EQ(HashText(recorded.report.stateHash), StoredHash());
  EXPECT_EQ(HashText(bare.report.stateHash), StoredHash());
  EXPECT_EQ(ReportJson(recorded.report), ReportJson(bare.report));
}

TEST_F(GoldenRunTest, ASeedPlaysTheSameMatchEveryTime) {
  const MatchOutcome first = Launch(GoldenOptions()).PlayMatch(true);
  const MatchOutcome again = Launch(GoldenOptions()).PlayMatch(true);
  EXPECT_EQ(ReportJson(first.report), ReportJson(again.report));
  PlayOptions other = GoldenOptions();
  other.seed = 8;
  const MatchOutcome different = Launch(other).PlayMatch(true);
  EXPECT_NE(different.report.stateHash, first.report.stateHash);
}

}  // namespace
}  // namespace sevens::sim
