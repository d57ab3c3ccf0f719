/*
 * Plays whole single matches headless and turns their timings into one report, as text or JSON.
 * RunBench first has MeasureMatches play kBenchMatches matches for the speed and memory figures,
 * then has MeasureBreakdown play another with a profile attached, so the cost of profiling stays
 * out of the first figures. Both take their options from BenchMatch, and both reset the class-wide
 * state before they build a game, so that one match does not start from what the last one left.
 */
#include "app/sim/bench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/sim/match_runner.h"
#include "game/game.h"
#include "game/match/match_settings.h"
#include "game/record/match_recorder.h"

namespace sevens::sim {
namespace {

constexpr int kBenchMatches = 3;
// Component classes in the breakdown, costliest first.
constexpr size_t kCostliestComponents = 10;
// Modules and passes below this share of the frame are left out of the text.
constexpr double kSmallShare = 0.005;

// Mode and skill are fixed here, so from the caller's options only the seed and the half length
// reach a match, and runs stay comparable.
PlayOptions BenchMatch(uint64_t seed, std::optional<int> halfMinutes) {
  PlayOptions options;
  options.mode = PlayMode::Single;
  options.skill = 2;
  options.seed = seed;
  options.halfMinutes = halfMinutes;
  return options;
}

// `most` is a cap, not a promise: a shorter list is written whole. Small shares are kept here,
// unlike in the text.
nlohmann::json SharesJson(const std::vector<FrameProfile::Share>& shares, size_t most) {
  nlohmann::json out = nlohmann::json::array();
  for (size_t i = 0; i < std::min(most, shares.size()); ++i) {
    out.push_back({{"name", shares[i].name}, {"share", shares[i].share}});
  }
  return out;
}

// Counts on the caller having set fixed notation, which makes precision 1 mean one decimal: a
// share of 0.1234 prints as 12.3%.
void PrintShares(std::ostream& out, const char* what,
                 const std::vector<FrameProfile::Share>& shares, size_t most, double smallest) {
  out << "  " << what << ":";
  const char* separator = " ";
  for (size_t i = 0; i < std::min(most, shares.size()); ++i) {
    // A skipped entry still uses up one of the `most` places, and the separator changes only after
    // something is printed, so no comma leads the line.
    if (shares[i].share < smallest) continue;
    out << separator << shares[i].name << " " << std::setprecision(1) << 100 * shares[i].share
        << "%";
    separator = ", ";
  }
  out << "\n";
}

}  // namespace

// Takes its samples by value because nth_element reorders them. With 3 samples and 0.5, the rank
// is ceil(1.5) = 2, so index 1, the middle one; with 10 and 0.95 it is ceil(9.5) = 10, index 9. A
// rank of 0 is taken as the first sample, and the index is capped at the last.
double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0;
  const size_t rank = static_cast<size_t>(std::ceil(fraction * double(samples.size())));
  const size_t i = std::min(samples.size() - 1, rank > 0 ? rank - 1 : 0);
  std::nth_element(samples.begin(), samples.begin() + long(i), samples.end());
  return samples[i];
}

BenchFigures MeasureMatches(uint64_t seed, std::optional<int> halfMinutes, int matches) {
  BenchFigures f;
  std::vector<double> frames, seconds, recorder;
  std::vector<int64_t> lengths;
  for (int m = 0; m < matches; ++m) {
    ResetClassWideStateForTesting();
    // Each match gets its own seed: from 7, three matches play 7, 8 and 9.
    const PlayOptions options = BenchMatch(seed + uint64_t(m), halfMinutes);
    HeadlessGame game(options.seed, std::nullopt);
    // A game without a recorder is still measured; the recorder figures then stay 0.
    MatchRecorder* recording = MatchRecorder::Of(game.engine());
    if (recording) recording->setTiming(true);
    MatchRunner runner(game, options);
    runner.setChecks(false);
    // The same vector goes to each match's runner, so the frame percentiles are taken over all the
    // matches together and not averaged per match.
    runner.setFrameSamples(&frames);
    // The clock starts after the game and runner are built, so their construction is not part of
    // the match time.
    const auto start = std::chrono::steady_clock::now();
    runner.PlayMatch(true);
    seconds.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    lengths.push_back(runner.frames());
    if (recording) {
      recorder.insert(recorder.end(), recording->frameMicros().begin(),
                      recording->frameMicros().end());
    }
  }
  f.liveFrames = int64_t(frames.size());
  f.medianUs = Percentile(frames, 0.5);
  f.p95Us = Percentile(frames, 0.95);
  f.p99Us = Percentile(frames, 0.99);
  f.matches = matches;
  f.matchSeconds = Percentile(seconds, 0.5);
  // The median length is picked separately from the median time, so the two may come from
  // different matches. With 3 matches both take index 1 of the sorted order.
  std::nth_element(lengths.begin(), lengths.begin() + long(lengths.size() / 2), lengths.end());
  f.matchFrames = lengths.empty() ? 0 : lengths[lengths.size() / 2];
  double sum = 0;
  for (double us : recorder) sum += us;
  f.recorderMeanUs = recorder.empty() ? 0 : sum / double(recorder.size());
  f.recorderP99Us = Percentile(recorder, 0.99);
  f.residentBytes = ResidentBytes();
  f.peakResidentBytes = PeakResidentBytes();
  return f;
}

// Plays `seed` itself, the same seed as the first match of MeasureMatches, so the breakdown
// describes a match that was also timed without the profile.
FrameProfile::Summary MeasureBreakdown(uint64_t seed, std::optional<int> halfMinutes) {
  ResetClassWideStateForTesting();
  const PlayOptions options = BenchMatch(seed, halfMinutes);
  HeadlessGame game(options.seed, std::nullopt);
  MatchRunner runner(game, options);
  runner.setChecks(false);
  FrameProfile profile;
  runner.setFrameProfile(&profile);
  // The runner and the engine both need the profile, and both must have it before the match
  // starts.
  game.engine().setProfile(&profile);
  runner.PlayMatch(true);
  // `profile` is declared after `game` and so destroyed before it; the engine has to let go of it
  // first.
  game.engine().setProfile(nullptr);
  return profile.Summarize();
}

int RunBench(const PlayOptions& options, std::ostream& out) {
  const BenchFigures f = MeasureMatches(options.seed, options.halfMinutes, kBenchMatches);
  const FrameProfile::Summary b = MeasureBreakdown(options.seed, options.halfMinutes);
  // Total seconds become a mean in microseconds: 0.5 s over 1000 frames is 500 us. No frames gives
  // 0 instead of a division by zero.
  const double breakdownFrameUs = b.frames > 0 ? 1e6 * b.frameSeconds / double(b.frames) : 0;
  // Serves only to label the report; the matches themselves were given the optional as it came.
  const int half = options.halfMinutes.value_or(MatchSettings::MatchTime);
  const double perSecond = f.matchSeconds > 0 ? 1 / f.matchSeconds : 0;
  if (options.json) {
    out << nlohmann::json{{"type", "bench"},
                          {"liveFrames", f.liveFrames},
                          {"frameMedianUs", f.medianUs},
                          {"frameP95Us", f.p95Us},
                          {"frameP99Us", f.p99Us},
                          {"halfMinutes", half},
                          {"matchFrames", f.matchFrames},
                          {"matchSeconds", f.matchSeconds},
                          {"matchesPerSecond", perSecond},
                          {"residentMB", double(f.residentBytes) / (1 << 20)},
                          {"peakResidentMB", double(f.peakResidentBytes) / (1 << 20)},
                          {"recorderMeanUs", f.recorderMeanUs},
                          {"recorderP99Us", f.recorderP99Us},
                          {"breakdown",
                           {{"frames", b.frames},
                            {"frameMeanUs", breakdownFrameUs},
                            {"passes", SharesJson(b.passes, b.passes.size())},
                            {"components", SharesJson(b.components, kCostliestComponents)},
                            {"modules", SharesJson(b.modules, b.modules.size())}}}}
               .dump()
        << "\n";
    return 0;
  }
  out << std::fixed << std::setprecision(1) << "MatchScene frame, every player in play ("
      << f.liveFrames << " frames of " << f.matches << " matches): median " << f.medianUs
      << " us, 95th " << f.p95Us << " us, 99th " << f.p99Us << " us\n"
      << "whole single match (2 halves of " << half << " clock minutes, " << f.matchFrames
      << " frames at 60 fps): " << std::setprecision(3) << f.matchSeconds << " s, "
      << std::setprecision(2) << perSecond << " matches/s\n"
      << "match recorder, every frame of the match scene: mean " << std::setprecision(2)
      << f.recorderMeanUs << " us, 99th " << f.recorderP99Us << " us (the goal is at most 2 us)\n"
      << std::setprecision(1) << "resident memory: " << double(f.residentBytes) / (1 << 20)
      << " MB now, " << double(f.peakResidentBytes) / (1 << 20) << " MB at the most\n"
      << "where a frame of live play goes (one more match, measured part by part: " << b.frames
      << " frames, a mean of " << breakdownFrameUs << " us with the clock's cost taken off):\n";
  PrintShares(out, "passes", b.passes, b.passes.size(), kSmallShare);
  // A smallest share of 0 drops nothing, so the costliest component types are listed however small
  // they are.
  PrintShares(out, "component types", b.components, kCostliestComponents, 0);
  PrintShares(out, "modules", b.modules, b.modules.size(), kSmallShare);
  out << std::defaultfloat;
  return 0;
}

}  // namespace sevens::sim
