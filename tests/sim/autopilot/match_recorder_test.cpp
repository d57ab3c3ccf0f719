// The match recorder and what is made from it: the heat grids, the report picture, the files of
// --report and --export, and runs shared out over processes.
#include "game/record/match_recorder.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "app/sim/match_files.h"
#include "engine/text/fonts.h"
#include "game/record/report_image.h"
#include "platform/native/dejavu_fonts.h"
#include "tests/sim/autopilot/sim_fixture.h"

namespace sevens::sim {
namespace {

const std::filesystem::path kExpectedHeader =
    std::filesystem::path(__FILE__).parent_path() / "expected_tracking_header.csv";

class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("sevens-recorder-test-" +
             std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(HeatGridTest, ATeamThatStoodStillIsOneHotCell) {
  MatchSummary s;
  for (int frame = 0; frame < 500; ++frame) {
    for (int player = 0; player < 6; ++player) s.AddPosition(TeamSide::User, {12.3f, -4.1f});
    s.AddPosition(TeamSide::Computer, {frame * 0.2f - 50, 0});
  }
  const auto& user = s.heat[0];
  EXPECT_EQ(std::count_if(user.begin(), user.end(), [](uint32_t n) { return n > 0; }), 1);
  EXPECT_EQ(user[static_cast<size_t>(MatchSummary::Cell({12.3f, -4.1f}))], 3000u);
  // The other side walked the length of the pitch: a row of warm cells, no one hot cell.
  const auto& computer = s.heat[1];
  EXPECT_EQ(std::count_if(computer.begin(), computer.end(), [](uint32_t n) { return n > 0; }),
            MatchSummary::kGridX - 2);
}

TEST(HeatGridTest, CellsCoverThePitchAndClampWhatLiesBeyondIt) {
  const struct {
    Vec2 at;
    int cell;
  } cases[] = {
      {{-55, -37.5f}, 0},
      {{-54.9f, -37.4f}, 0},
      {{-50, -37.5f}, 1},
      {{54.9f, 37.4f}, MatchSummary::kGridX * MatchSummary::kGridZ - 1},
      // In the net and over the boards: the edge cells.
      {{57, 0}, 7 * MatchSummary::kGridX + MatchSummary::kGridX - 1},
      {{0, -45}, MatchSummary::kGridX / 2},
      {{0, 0}, 7 * MatchSummary::kGridX + MatchSummary::kGridX / 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchSummary::Cell(c.at), c.cell) << c.at.x << ", " << c.at.y;
  }
}

class MatchRecorderTest : public SimTest {};

// The report of a real match: the picture's size, and enough colour in it to be more than the
// background (grass, lettering, the heat of both sides).
TEST_F(MatchRecorderTest, TheReportPictureOfAFixedSeedShowsTheMatch) {
  const MatchOutcome outcome = Launch(Single(3, 2, 2)).PlayMatch(true);
  ASSERT_TRUE(outcome.report.finished);
  const MatchSummary& summary = MatchRecorder::Of(game->engine())->summary();
  EXPECT_EQ(summary.userGoals, outcome.report.user.goals);
  EXPECT_EQ(summary.Count(MatchEventType::Shot, TeamSide::User), outcome.report.user.shots);
  EXPECT_EQ(summary.events.front().type, MatchEventType::KickOff);
  EXPECT_EQ(summary.events.back().type, MatchEventType::FullTime);
  EXPECT_EQ(summary.Count(MatchEventType::HalfTime, TeamSide::None), 1);

  TempDir dir;
  std::string error;
  const Fonts fonts(std::make_unique<DejaVuFontSource>());
  ASSERT_TRUE(WriteMatchReport(dir.path(), 1, outcome.report, summary, fonts, error)) << error;
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load((dir.path() / "match-001.png").c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, kReportWidth);
  EXPECT_EQ(h, kReportHeight);
  std::set<uint32_t> colours;
  int64_t grass = 0, heat = 0;
  for (int i = 0; i < w * h; ++i) {
    const unsigned char* p = pixels + 3 * i;
    colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    if (p[1] > 100 && p[1] > p[0] + 40 && p[1] > p[2] + 40) ++grass;
    if (p[0] > 150 && p[0] > p[2] + 60 && p[1] > 60) ++heat;
  }
  stbi_image_free(pixels);
  EXPECT_GT(colours.size(), 1000u);
  EXPECT_GT(grass, w * h / 10);
  EXPECT_GT(heat, w * h / 100);
  const nlohmann::json json = nlohmann::json::parse(ReadFile(dir.path() / "match-001.json"));
  EXPECT_EQ(json["user"]["goals"], outcome.report.user.goals);
  EXPECT_EQ(json["heat"]["user"].size(), size_t(MatchSummary::kGridZ));
}

// The score in the header's middle is lettered in the fonts the caller gives, and left out
// without them.
TEST(ReportPictureTest, TheScoreIsLetteredFromTheFontsGiven) {
  MatchSummary s;
  s.userTeam = "Brazil";
  s.computerTeam = "Italy";
  s.userGoals = 2;
  const auto lightInScoreBox = [](const content::RgbaImage& image) {
    int light = 0;
    for (int y = 10; y < 64; ++y) {
      for (int x = kReportWidth / 2 - 120; x < kReportWidth / 2 + 120; ++x) {
        const content::Rgb c = image.At(x, y);
        light += c.r > 200 && c.g > 200 && c.b > 200;
      }
    }
    return light;
  };
  const Fonts dejaVu(std::make_unique<DejaVuFontSource>());
  EXPECT_GT(lightInScoreBox(DrawMatchReport(s, dejaVu)), 500);
  EXPECT_EQ(lightInScoreBox(DrawMatchReport(s, Fonts())), 0);
}

// Each match of a run is a fresh launch of its own seed: shared out over four processes the
// lines come out the same, in match order, and so do the report files.
TEST_F(MatchRecorderTest, FourJobsPrintWhatOneJobPrints) {
  TempDir one, four;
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
  TempDir dir;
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
