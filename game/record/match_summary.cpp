/*
 * Turns frame-by-frame observations into small tallies and writes them out as JSON. Positions
 * become counts in a flat grid and possession becomes one row per clock minute, so the size of
 * both depends on the pitch and the clock rather than on the frame rate. Shares and event totals
 * aren't stored but worked out from those rows and the event list when asked for. SummaryJson
 * reads everything back, rounding places and times on the way, and leaves the summary unchanged.
 */
#include "game/record/match_summary.h"

#include <algorithm>
#include <cmath>

#include "game/match/pitch_frame.h"

namespace sevens {
namespace {

// Nearest multiple of step, which must not be zero: 12.347 with step 0.01 becomes 1234.7, rounds
// to 1235 and gives 12.35.
double Rounded(double v, double step) { return std::round(v / step) * step; }

nlohmann::json Place(Vec2 at) { return {Rounded(at.x, 0.01), Rounded(at.y, 0.01)}; }

}  // namespace

// These words also go into the exported JSON as event types, so changing one changes the export
// format.
const char* MatchEventName(MatchEventType type) {
  switch (type) {
    case MatchEventType::KickOff: return "kick-off";
    case MatchEventType::Pass: return "pass";
    case MatchEventType::Shot: return "shot";
    case MatchEventType::Tackle: return "tackle";
    case MatchEventType::Save: return "save";
    case MatchEventType::Goal: return "goal";
    case MatchEventType::Corner: return "corner";
    case MatchEventType::ThrowIn: return "throw-in";
    case MatchEventType::GoalKick: return "goal kick";
    case MatchEventType::HalfTime: return "half time";
    case MatchEventType::FullTime: return "full time";
  }
  return "";
}

const char* TeamSideName(TeamSide side) {
  switch (side) {
    case TeamSide::User: return "user";
    case TeamSide::Computer: return "computer";
    case TeamSide::None: break;
  }
  return "none";
}

// Cells are numbered along the length first, then across. The centre spot (0, 0) gives u = v =
// 0.5, so column 11 and row 7 (7.5 floored), which is cell 7 * 22 + 11 = 165.
int MatchSummary::Cell(Vec2 at) {
  const float u = (at.x + PitchFrame::kGoalLineX) / (2 * PitchFrame::kGoalLineX);
  const float v = (at.y + PitchFrame::kTouchlineZ) / (2 * PitchFrame::kTouchlineZ);
  // The far goal line itself gives u = 1 and column 22, one past the last; clamping puts it, and
  // anything beyond the lines, into the border cells.
  const int cx = std::clamp(static_cast<int>(std::floor(u * kGridX)), 0, kGridX - 1);
  const int cz = std::clamp(static_cast<int>(std::floor(v * kGridZ)), 0, kGridZ - 1);
  return cz * kGridX + cx;
}

void MatchSummary::AddPosition(TeamSide side, Vec2 at) {
  // Without this return, None would fall through to index 1 and be counted for the computer.
  if (side == TeamSide::None) return;
  ++heat[side == TeamSide::User ? 0 : 1][static_cast<size_t>(Cell(at))];
}

void MatchSummary::AddPossession(int period, int minute, TeamSide side) {
  // Only the last row is compared, so calls must come in match order; going back to an earlier
  // minute would start a second row for it. The period is checked too because the clock restarts
  // each half. A row is opened even when nobody has the ball, leaving a minute of 0 and 0.
  if (possession.empty() || possession.back().period != period ||
      possession.back().minute != minute) {
    possession.push_back({period, minute, 0, 0});
  }
  if (side == TeamSide::User) ++possession.back().user;
  if (side == TeamSide::Computer) ++possession.back().computer;
}

double MatchSummary::UserPossession() const {
  uint64_t user = 0, computer = 0;
  for (const Minute& m : possession) {
    user += m.user;
    computer += m.computer;
  }
  // Frames without an owner are in neither sum: 300 user and 200 computer frames give 0.6 however
  // long the ball was loose.
  return user + computer ? double(user) / double(user + computer) : 0.5;
}

int MatchSummary::Count(MatchEventType type, TeamSide side) const {
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const MatchEvent& e) {
    return e.type == type && e.side == side;
  }));
}

nlohmann::json SummaryJson(const MatchSummary& s) {
  nlohmann::json events = nlohmann::json::array();
  for (const MatchEvent& e : s.events) {
    nlohmann::json j = {{"type", MatchEventName(e.type)},
                        {"side", TeamSideName(e.side)},
                        {"time", Rounded(e.time, 0.001)},
                        {"period", e.period},
                        {"clock", e.clock},
                        {"at", Place(e.at)}};
    if (e.type == MatchEventType::Goal) j["from"] = Place(e.from);
    events.push_back(std::move(j));
  }
  nlohmann::json possession = nlohmann::json::array();
  for (const MatchSummary::Minute& m : s.possession) {
    possession.push_back(
        {{"period", m.period}, {"minute", m.minute}, {"user", m.user}, {"computer", m.computer}});
  }
  nlohmann::json path = nlohmann::json::array();
  // A coarser step than Place uses, as the path holds four points for each second of live play.
  for (Vec2 p : s.ballPath) path.push_back({Rounded(p.x, 0.1), Rounded(p.y, 0.1)});
  // Cuts the flat grid into 15 arrays of 22, matching Cell's numbering: row 2 takes entries 44 to
  // 65. Row 0 lies along the touchline at negative z.
  auto rows = [](const MatchSummary::HeatGrid& grid) {
    nlohmann::json out = nlohmann::json::array();
    for (int z = 0; z < MatchSummary::kGridZ; ++z) {
      out.push_back(std::vector<uint32_t>(grid.begin() + z * MatchSummary::kGridX,
                                          grid.begin() + (z + 1) * MatchSummary::kGridX));
    }
    return out;
  };
  // Goals are passed in from the score fields, while the other totals are counted from the event
  // list.
  auto side = [&](TeamSide t, const std::string& team, int goals) {
    nlohmann::json j = {{"team", team}, {"goals", goals}};
    for (MatchEventType type :
         {MatchEventType::Shot, MatchEventType::Pass, MatchEventType::Tackle, MatchEventType::Save,
          MatchEventType::Corner, MatchEventType::ThrowIn, MatchEventType::GoalKick}) {
      j[MatchEventName(type) + std::string("s")] = s.Count(type, t);
    }
    return j;
  };
  // The frame text spells out 55 and 37.5 by hand, so it must be edited along with the PitchFrame
  // constants. One cellSize serves both directions because 110 / 22 and 75 / 15 are both 5.
  return {{"pitch",
           {{"length", 2 * PitchFrame::kGoalLineX},
            {"width", 2 * PitchFrame::kTouchlineZ},
            {"units", "world units (metres)"},
            {"frame",
             "x along the length, -55 at the user's goal line to +55 at the computer's; z "
             "across, -37.5 to +37.5"}}},
          {"quickMatch", s.quickMatch},
          {"user", side(TeamSide::User, s.userTeam, s.userGoals)},
          {"computer", side(TeamSide::Computer, s.computerTeam, s.computerGoals)},
          {"possession", Rounded(s.UserPossession(), 0.001)},
          {"seconds", Rounded(s.seconds, 0.01)},
          {"frames", s.frames},
          {"liveFrames", s.liveFrames},
          {"heat",
           {{"cellSize", 2 * PitchFrame::kGoalLineX / MatchSummary::kGridX},
            {"columns", MatchSummary::kGridX},
            {"rows", MatchSummary::kGridZ},
            {"user", rows(s.heat[0])},
            {"computer", rows(s.heat[1])}}},
          {"ballPathStep", MatchSummary::kBallPathStep},
          {"ballPath", path},
          {"possessionByMinute", possession},
          {"events", events}};
}

}  // namespace sevens
