/*
 * Turns finished match data into files in a folder the caller names: a picture and JSON per match,
 * a CSV of positions with a JSON-lines file of events, and an HTML page that sums up a run. The
 * writers share one path: make the folder, build the content, write it, then close the stream to
 * learn whether it reached the disk. They return false with the reason in the caller's error
 * string, and files written before a failure stay. The shared file stem ties them together, since
 * the run page links to the per-match files by name without creating them.
 */
#include "app/sim/match_files.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "game/match/pitch_frame.h"
#include "game/record/report_image.h"

namespace sevens::sim {
namespace {

// The bodies' column names, in the recorder's order.
std::string BodyName(int body) {
  // The ball has to be told apart first, or its index would be named as a player's. The players
  // are split into two halves, user first: body 0 becomes user_1, and body 6 becomes user_keeper.
  // The same names fill the CSV's owner column.
  if (body == kRecordedBall) return "ball";
  const bool user = body < kRecordedPlayers / 2;
  const int within = body % (kRecordedPlayers / 2);
  const std::string side = user ? "user" : "computer";
  return within == 6 ? side + "_keeper" : side + "_" + std::to_string(within + 1);
}

// The constant false lets a caller write "Written(out) || Fail(...)", so the error text is set
// only when the write went wrong.
bool Fail(std::string& error, const std::filesystem::path& path) {
  error = "cannot write " + path.string();
  return false;
}

// Whether everything written to `out` reached the file: the last of it is written only when the
// stream closes, and a full disk (or a file size limit) shows only then.
bool Written(std::ofstream& out) {
  // Stream failures stick, so this one check also catches a file that never opened and any earlier
  // write that failed. That is why the callers test nothing after opening.
  out.close();
  return !out.fail();
}

bool MakeDir(const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The error code decides, not the return value: create_directories also returns false when the
  // folder is already there, which is fine here.
  if (ec) {
    error = "cannot make " + dir.string() + ": " + ec.message();
    return false;
  }
  return true;
}

std::string Fixed(double v, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  // "-0.000" reads as a sign where there is none.
  if (std::string_view(text).find_first_not_of("-0.") == std::string_view::npos && text[0] == '-') {
    // Skips the first character: -0.0004 at three decimals prints as "-0.000" and is returned as
    // "0.000". A value such as -0.5 has a digit other than zero and keeps its sign.
    return text + 1;
  }
  return text;
}

// Works one character at a time, so the ampersand of an entity it has just added is not escaped
// again. Single quotes pass unchanged: put the result in text or in double-quoted attributes.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string MatchFileStem(int number) {
  char text[32];
  // Pads to at least three digits without cutting longer numbers: 1000 gives match-1000.
  std::snprintf(text, sizeof text, "match-%03d", number);
  return text;
}

bool WriteMatchReport(const std::filesystem::path& dir, int number, const MatchReport& report,
                      const MatchSummary& summary, const Fonts& fonts, std::string& error) {
  if (!MakeDir(dir, error)) return false;
  const std::string stem = MatchFileStem(number);
  // The picture comes first, and if it fails no JSON is written.
  if (!WritePng(DrawMatchReport(summary, fonts), dir / (stem + ".png"), error)) return false;
  nlohmann::json j = SummaryJson(summary);
  // These two keys are set on the summary's own top-level object, so a key of the same name in it
  // would be replaced.
  j["match"] = number;
  j["report"] = ReportJson(report);
  std::ofstream out(dir / (stem + ".json"));
  out << j.dump(1) << "\n";
  return Written(out) || Fail(error, dir / (stem + ".json"));
}

std::string TrackingHeader(int number, uint64_t runSeed, const MatchSummary& summary) {
  std::ostringstream o;
  // The pitch size is computed from PitchFrame, but the 55 and 37.5 of the frame line and the
  // frame rate are plain text. A change to the pitch or the rate means editing them by hand.
  o << "# Sevens tracking data, one row per frame of the match scene\n"
    << "# match " << number << " of the run of seed " << runSeed << ": " << summary.userTeam
    << " (user) v " << summary.computerTeam << " (computer)\n"
    << "# pitch: " << Fixed(2 * PitchFrame::kGoalLineX, 1) << " x "
    << Fixed(2 * PitchFrame::kTouchlineZ, 1) << " world units (1 unit = 1 metre)\n"
    << "# frame: x along the length, -55 at the user's goal line, +55 at the computer's (the "
       "user attacks towards +x in both halves); z across, -37.5 to +37.5; y up\n"
    << "# units: time in seconds since the first half began, positions in world units, clock in "
       "clock seconds of the half\n"
    << "# frame rate: 60 frames per second\n"
    << "# period: 1 first half, 2 second half; live: 1 while play is live; owner: the player "
       "who has the ball (a keeper for its hands), empty for nobody\n"
    << "# players: x and z (they stand on the ground); the ball: x, y and z\n";
  o << "time,period,clock,live,owner";
  // The row loop in WriteMatchExport must follow this same order, with a y for the ball alone, or
  // values land under the wrong names.
  for (int b = 0; b < kRecordedBodies; ++b) {
    o << "," << BodyName(b) << "_x";
    if (b == kRecordedBall) o << "," << BodyName(b) << "_y";
    o << "," << BodyName(b) << "_z";
  }
  o << "\n";
  return o.str();
}

bool WriteMatchExport(const std::filesystem::path& dir, int number, uint64_t runSeed,
                      const MatchSummary& summary, const std::vector<TrackFrame>& track,
                      std::string& error) {
  if (!MakeDir(dir, error)) return false;
  const std::string stem = MatchFileStem(number);
  const auto csvPath = dir / (stem + "-tracking.csv");
  std::ofstream csv(csvPath);
  csv << TrackingHeader(number, runSeed, summary);
  std::string row;
  for (const TrackFrame& f : track) {
    // A negative owner means nobody has the ball and leaves the field empty, but its comma stays
    // so the columns keep their places.
    row = Fixed(f.time, 4) + "," + std::to_string(f.period) + "," + std::to_string(f.clock) + "," +
          (f.live ? "1" : "0") + "," + (f.owner >= 0 ? BodyName(f.owner) : "");
    for (int b = 0; b < kRecordedBodies; ++b) {
      row += "," + Fixed(f.positions[b].x, 3);
      if (b == kRecordedBall) row += "," + Fixed(f.positions[b].y, 3);
      row += "," + Fixed(f.positions[b].z, 3);
    }
    csv << row << "\n";
  }
  // The tracking file is closed and checked before the events file is opened, so a failure here
  // leaves no events file from this call.
  if (!Written(csv)) return Fail(error, csvPath);

  const auto eventsPath = dir / (stem + "-events.jsonl");
  std::ofstream events(eventsPath);
  for (const MatchEvent& e : summary.events) {
    // Rounding in double keeps the printed numbers short: a time of 12.34567 is written as
    // 12.3457. The event's position has two coordinates, and its y is the pitch's z.
    nlohmann::json j = {{"time", std::round(e.time * 1e4) / 1e4},
                        {"period", e.period},
                        {"clock", e.clock},
                        {"type", MatchEventName(e.type)},
                        {"side", TeamSideName(e.side)},
                        {"x", std::round(e.at.x * 1e3) / 1e3},
                        {"z", std::round(e.at.y * 1e3) / 1e3}};
    if (e.type == MatchEventType::Goal) {
      j["from_x"] = std::round(e.from.x * 1e3) / 1e3;
      j["from_z"] = std::round(e.from.y * 1e3) / 1e3;
    }
    // With no indent, dump puts the object on a single line, which the one-event-per-line format
    // depends on.
    events << j.dump() << "\n";
  }
  return Written(events) || Fail(error, eventsPath);
}

std::string GoalZone(const MatchEvent& goal) {
  // Distance from the goal line the side attacks, and across from the middle.
  const float depth = goal.side == TeamSide::User ? PitchFrame::kGoalLineX - goal.from.x
                                                  : PitchFrame::kGoalLineX + goal.from.x;
  const float across = std::fabs(goal.from.y);
  // The smaller box lies inside the larger, so it is tested first; the edges count as inside. With
  // the goal line at 55, a user shot from x 45, y -12 has depth 10 and across 12: penalty area. A
  // computer shot from x -45 gives the same depth.
  if (depth <= 5.5f && across <= 9.16f) return "six-yard box";
  if (depth <= 16.5f && across <= 20.15f) return "penalty area";
  return "outside the area";
}

bool WriteRunPage(const std::filesystem::path& dir, const std::string& title,
                  const std::vector<RunPageRow>& rows, std::string& error) {
  if (!MakeDir(dir, error)) return false;
  std::vector<MatchEvent> goals;
  int won = 0, drawn = 0, lost = 0, finished = 0;
  int goalsFor = 0, goalsAgainst = 0;
  double possession = 0;
  SideStats user, computer;
  std::map<std::string, std::pair<int, int>> zones;
  for (const RunPageRow& r : rows) {
    // Goals are gathered before the finished check below, so those of an unfinished match count in
    // the zones and the picture, but not in the results or side totals.
    for (const MatchEvent& g : r.goals) {
      goals.push_back(g);
      auto& zone = zones[GoalZone(g)];
      (g.side == TeamSide::User ? zone.first : zone.second) += 1;
    }
    if (!r.report.finished) continue;
    ++finished;
    won += r.report.user.goals > r.report.computer.goals;
    drawn += r.report.user.goals == r.report.computer.goals;
    lost += r.report.user.goals < r.report.computer.goals;
    goalsFor += r.report.user.goals;
    goalsAgainst += r.report.computer.goals;
    possession += r.report.possession;
    // Pairs each running total with the match's figures for that side. The first element spells
    // out std::pair so that the type of the list can be deduced.
    for (auto [to, from] : {std::pair{&user, &r.report.user}, {&computer, &r.report.computer}}) {
      to->shots += from->shots;
      to->corners += from->corners;
      to->throwIns += from->throwIns;
      to->goalKicks += from->goalKicks;
      to->saves += from->saves;
    }
  }
  if (!WritePng(DrawGoalOrigins(goals, 660), dir / "goals.png", error)) return false;

  std::ostringstream h;
  // Averages over finished matches, giving 0.00 when there are none instead of dividing by zero: 7
  // goals in 4 matches print as 1.75.
  auto per = [&](double v) { return Fixed(finished ? v / finished : 0, 2); };
  h << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" << Escape(title)
    << "</title>\n<style>body{font-family:sans-serif;background:#181e26;color:#eceef0;margin:2em}"
       "table{border-collapse:collapse;margin:1em 0}td,th{padding:.3em .7em;border-bottom:1px "
       "solid #334;text-align:left}th{color:#9aa}.user{color:#42a0ff}.computer{color:#ff6050}"
       "img{border:0}</style></head><body>\n";
  h << "<h1>" << Escape(title) << "</h1>\n";
  // The matches column counts all rows, so won, drawn and lost add up to less when some are
  // unfinished. Possession is a fraction averaged over finished matches, shown as 50% if there are
  // none.
  h << "<h2>Results</h2>\n<table><tr><th>matches</th><th>won</th><th>drawn</th><th>lost</th>"
       "<th>goals per match</th><th>possession</th></tr>\n<tr><td>"
    << rows.size() << "</td><td>" << won << "</td><td>" << drawn << "</td><td>" << lost
    << "</td><td>" << per(goalsFor) << " - " << per(goalsAgainst) << "</td><td>"
    << std::lround(finished ? 100 * possession / finished : 50) << "%</td></tr></table>\n";
  h << "<h2>Shots, set pieces and saves per "
       "side</h2>\n<table><tr><th></th><th>shots</th><th>corners</th>"
       "<th>throw-ins</th><th>goal kicks</th><th>saves</th></tr>\n";
  for (auto [name, s] : {std::pair{"user", &user}, {"computer", &computer}}) {
    h << "<tr><td class=\"" << name << "\">" << name << "</td><td>" << s->shots << "</td><td>"
      << s->corners << "</td><td>" << s->throwIns << "</td><td>" << s->goalKicks << "</td><td>"
      << s->saves << "</td></tr>\n";
  }
  h << "</table>\n<h2>Where the goals came from</h2>\n<table><tr><th>struck from</th>"
       "<th class=\"user\">user</th><th class=\"computer\">computer</th></tr>\n";
  // These strings must match what GoalZone returns, as they are the map's keys. The list fixes the
  // order of the rows and gives a zone without goals a row of zeros.
  for (const char* zone : {"six-yard box", "penalty area", "outside the area"}) {
    const auto it = zones.find(zone);
    const auto counts = it == zones.end() ? std::pair{0, 0} : it->second;
    h << "<tr><td>" << zone << "</td><td>" << counts.first << "</td><td>" << counts.second
      << "</td></tr>\n";
  }
  h << "</table>\n<p><img src=\"goals.png\" alt=\"where the goals were struck from\" "
       "width=\"692\"></p>\n";
  h << "<h2>Matches</h2>\n<table><tr><th>#</th><th>user</th><th>score</th><th>computer</th>"
       "<th>possession</th><th>shots</th><th>corners</th><th>throw-ins</th><th>goal kicks</th>"
       "<th>goals</th><th>report</th></tr>\n";
  for (const RunPageRow& r : rows) {
    const MatchReport& m = r.report;
    const std::string stem = MatchFileStem(r.number);
    h << "<tr><td>" << r.number << "</td><td class=\"user\">" << Escape(m.userTeam) << "</td><td>"
      << m.user.goals << " - " << m.computer.goals << (m.finished ? "" : " (unfinished)")
      << "</td><td class=\"computer\">" << Escape(m.computerTeam) << "</td><td>"
      << std::lround(100 * m.possession) << "%</td><td>" << m.user.shots << "-" << m.computer.shots
      << "</td><td>" << m.user.corners << "-" << m.computer.corners << "</td><td>"
      << m.user.throwIns << "-" << m.computer.throwIns << "</td><td>" << m.user.goalKicks << "-"
      << m.computer.goalKicks << "</td><td>";
    for (size_t i = 0; i < r.goals.size(); ++i) {
      const MatchEvent& g = r.goals[i];
      // The clock restarts each half, so the minute needs the half beside it: clock 120 in period
      // 2 reads 3' (2nd). The side's name doubles as the CSS class that colours the text.
      h << (i ? ", " : "") << "<span class=\"" << TeamSideName(g.side) << "\">" << g.clock / 60 + 1
        << "' (" << (g.period == 1 ? "1st" : "2nd") << ") " << GoalZone(g) << "</span>";
    }
    // The links are relative, so they work only if WriteMatchReport was given the same folder and
    // match number.
    h << "</td><td><a href=\"" << stem << ".png\"><img src=\"" << stem
      << ".png\" width=\"192\" alt=\"report of match " << r.number << "\"></a> <a href=\"" << stem
      << ".json\">json</a></td></tr>\n";
  }
  h << "</table>\n</body></html>\n";
  std::ofstream out(dir / "index.html");
  out << h.str();
  return Written(out) || Fail(error, dir / "index.html");
}

}  // namespace sevens::sim
