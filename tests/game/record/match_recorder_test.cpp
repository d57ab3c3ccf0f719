// The match recorder and what is made from it: the heat grids and the report picture.
#include "game/record/match_recorder.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/sim/match_files.h"
#include "engine/text/fonts.h"
#include "game/record/report_image.h"
#include "platform/native/dejavu_fonts.h"
#include "tests/app/sim/sim_fixture.h"
#include "tests/test_dir.h"

namespace sevens::sim {
namespace {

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

  TestDir dir;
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

}  // namespace
}  // namespace sevens::sim
