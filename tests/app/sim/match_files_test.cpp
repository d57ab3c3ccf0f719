// The files of --report and --export, and runs shared out over processes.
#include "app/sim/match_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/sim/sim_fixture.h"
#include "tests/test_dir.h"

namespace sevens::sim {
namespace {

const std::filesystem::path kExpectedHeader =
    std::filesystem::path(__FILE__).parent_path() / "expected_tracking_header.csv";

class MatchRecorderTest : public SimTest {};

// Each match of a run is a fresh launch of its own seed: shared out over four processes the
// lines come out the same, in match order, and so do the report files.
TEST_F(MatchRecorderTest, FourJobsPrintWhatOneJobPrints) {
  TestDir one, four;
  PlayOptions o = Single(11, 2, 1);
  o.matches = 6;
  o.reportDir = one.path();
  std::ostringstream out1, err1, out4, err4;
  ASSERT_EQ(PlayHeadless(o, out1, err1), 0) << err1.str();
  o.jobs = 4;
  o.reportDir = four.path();
  ASSERT_EQ(PlayHeadless(o, out4, err4), 0) << err4.str();
  EXPECT_EQ(out1.str(), out4.str());
  EXPECT_NE(out1.str().find("match 6: "), std::string::npos);
  for (int k = 1; k <= 6; ++k) {
    const std::string json = MatchFileStem(k) + ".json";
    EXPECT_EQ(ReadFile(one.path() / json), ReadFile(four.path() / json)) << json;
  }
  const std::string page = ReadFile(four.path() / "index.html");
  EXPECT_NE(page.find("match-006.png"), std::string::npos);
  EXPECT_NE(page.find("Where the goals came from"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(four.path() / "goals.png"));

  // Match 4 of the run is the run's fourth match alone, whatever came before it.
  PlayOptions fourth = Single(MatchSeed(11, 4), 2, 1);
  fourth.team = RunTeam(Single(11, 2, 1));
  const MatchOutcome alone = Launch(fourth).PlayMatch(true);
  EXPECT_NE(out1.str().find("match 4: " + FormatReport(alone.report) + "\n"), std::string::npos);
}

// The export of a short fixed match: the header matches the checked-in one (pitch, frame, units,
// frame rate, columns), every row has every column, and the events are JSON lines in order.
TEST_F(MatchRecorderTest, TheExportOfAShortMatchStatesItsFrameAndUnits) {
  TestDir dir;
  PlayOptions o = Single(5, 2, 1);
  o.exportDir = dir.path();
  std::ostringstream out, err;
  ASSERT_EQ(PlayHeadless(o, out, err), 0) << err.str();

  std::ifstream csv(dir.path() / "match-001-tracking.csv");
  std::string header, line;
  while (std::getline(csv, line)) {
    header += line + "\n";
    if (line.rfind("#", 0) != 0) break;
  }
  EXPECT_EQ(header, ReadFile(kExpectedHeader))
      << "If the layout changed on purpose, update " << kExpectedHeader.string()
      << " and docs/match-data.md";
  const auto columns = std::count(line.begin(), line.end(), ',') + 1;
  int rows = 0;
  double last = -1;
  int live = 0;
  while (std::getline(csv, line)) {
    ++rows;
    ASSERT_EQ(std::count(line.begin(), line.end(), ',') + 1, columns) << line;
    const double time = std::stod(line);
    EXPECT_GT(time, last);
    last = time;
    live += line.find(",1,", line.find(',', line.find(',') + 1)) != std::string::npos;
  }
  EXPECT_GT(rows, 600);
  EXPECT_GT(live, 300);

  std::ifstream events(dir.path() / "match-001-events.jsonl");
  std::vector<nlohmann::json> lines;
  while (std::getline(events, line)) lines.push_back(nlohmann::json::parse(line));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front()["type"], "kick-off");
  EXPECT_EQ(lines.back()["type"], "full time");
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_GE(lines[i]["time"].get<double>(), lines[i - 1]["time"].get<double>());
  }
}

}  // namespace
}  // namespace sevens::sim
