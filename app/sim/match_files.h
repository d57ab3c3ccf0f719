// What a headless run leaves on disk besides its printed lines: each match's report (a PNG of
// the full-time report and a JSON of its summary), each match's open data (tracking data as CSV,
// events as JSON lines; docs/match-data.md describes both), and a multi-match run's summary page.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/sim/match_report.h"
#include "engine/text/fonts.h"
#include "game/record/match_recorder.h"

namespace sevens::sim {

// "match-007": the stem of match `number`'s files.
std::string MatchFileStem(int number);

// match-NNN.png, lettered from `fonts`, and match-NNN.json; false with `error` set when a file
// cannot be written.
bool WriteMatchReport(const std::filesystem::path& dir, int number, const MatchReport& report,
                      const MatchSummary& summary, const Fonts& fonts, std::string& error);

// match-NNN-tracking.csv and match-NNN-events.jsonl.
bool WriteMatchExport(const std::filesystem::path& dir, int number, uint64_t runSeed,
                      const MatchSummary& summary, const std::vector<TrackFrame>& track,
                      std::string& error);

// The tracking file's header: comment lines that state the pitch, the frame, the units and the
// frame rate, then the line of column names.
std::string TrackingHeader(int number, uint64_t runSeed, const MatchSummary& summary);

// A row of the run's summary page.
struct RunPageRow {
  int number = 0;
  MatchReport report;
  std::vector<MatchEvent> goals;
};

// Where on the pitch a goal's shot was struck, as the attacking side sees it: "six-yard box",
// "penalty area" or "outside the area".
std::string GoalZone(const MatchEvent& goal);

// index.html (and goals.png) for a run of several matches.
bool WriteRunPage(const std::filesystem::path& dir, const std::string& title,
                  const std::vector<RunPageRow>& rows, std::string& error);

}  // namespace sevens::sim
