// The matches of a whole run, played and collected in match order. In a quick or single run every
// match is a fresh launch seeded from the run's seed and its number (MatchSeed), so a match plays
// the same whichever process plays it and whatever was played before it; `jobs` processes share
// the matches out and the results come back in match order. A cup's matches are played one after
// another, since each depends on the last: each a fresh launch of its own seed on the run's store
// (the --data-dir, or a scratch folder), as a person who plays a match a day would play them, and
// each replays alone from the copy of the store taken before it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/match_files.h"
#include "app/sim/match_report.h"
#include "app/sim/play_options.h"

namespace sevens::sim {

struct PlayedMatch {
  int number = 0;
  // The options that replay the run up to this match.
  PlayOptions replay;
  // The options that replay this match on its own (a fresh launch of its seed), where one can.
  std::optional<PlayOptions> alone;
  MatchReport report;
  std::optional<std::string> failure;
  int64_t failureFrame = 0;
  // The game's last log lines, when the match failed.
  std::vector<std::string> log;
  std::vector<MatchEvent> goals;
  // Files the match could not write.
  std::optional<std::string> fileError;
  // Why the preference store could not be written during the match, if it could not.
  std::optional<std::string> storeProblem;
  // What became of a damaged preference store the match's launch found, if it found one.
  std::optional<std::string> storeDamage;
  // A cup match: the cup as the store held it after the match.
  std::optional<nlohmann::json> cup;
};

// Plays every match of the run; `done` hears of each match as the run learns of it (in match
// order with one job, as they come with several).
std::vector<PlayedMatch> PlayRun(const PlayOptions& options,
                                 const std::function<void(const PlayedMatch&)>& done);

// The exact form in which a worker process hands a match back.
nlohmann::json PlayedMatchWire(const PlayedMatch& match);
PlayedMatch PlayedMatchFromWire(const nlohmann::json& wire);

}  // namespace sevens::sim
