// What `sevens-sim --bench` measures: the cost of a frame of "MatchScene" with every player in
// play, whole matches per second and the memory held, from whole single matches played with
// the autopilot at its best; and where a frame's time goes, so that a slower frame shows its
// cause in the same run.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <vector>

#include "app/sim/play_options.h"
#include "engine/core/frame_profile.h"

namespace sevens::sim {

struct BenchFigures {
  // Frames that started and ended with play live, in µs.
  int64_t liveFrames = 0;
  double medianUs = 0, p95Us = 0, p99Us = 0;
  int matches = 0;
  // A whole match from the scene load to the full-time dialog: frames and wall time (median).
  int64_t matchFrames = 0;
  double matchSeconds = 0;
  uint64_t residentBytes = 0, peakResidentBytes = 0;
  // The match recorder's own work in each frame of the match scene, in µs.
  double recorderMeanUs = 0, recorderP99Us = 0;
};

// Plays `matches` whole single matches of `halfMinutes` clock minutes a half (the game's
// default when none) from `seed` on.
BenchFigures MeasureMatches(uint64_t seed, std::optional<int> halfMinutes, int matches);

// Where the time of a frame of live play goes, from one more match of `seed` played with the
// engine measuring each pass, component class and module (which slows it, so apart from the
// figures above).
FrameProfile::Summary MeasureBreakdown(uint64_t seed, std::optional<int> halfMinutes);

// The value below which `fraction` of the samples lie (nearest rank); 0 for no samples.
double Percentile(std::vector<double> samples, double fraction);

int RunBench(const PlayOptions& options, std::ostream& out);

}  // namespace sevens::sim
