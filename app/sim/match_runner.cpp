/*
 * Drives headless matches to their end and prints what came of them. PlayHeadless picks a
 * benchmark, a soak of randomly drawn matches, or an ordinary run whose matches come from PlayRun.
 * MatchRunner plays a match as Begin, then Step until it returns false, then End. Each frame lets
 * the autopilot act, advances the game, feeds the observer and, when checks are on, tests the
 * invariants; a broken one ends the match. The printing functions turn the results into lines, a
 * tally and a status.
 */
#include "app/sim/match_runner.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <iomanip>
#include <iostream>
#include <random>
#include <sstream>

#include "app/sim/bench.h"
#include "app/sim/match_jobs.h"
#include "game/content/teams.h"
#include "game/game.h"
#include "game/match/game_manager.h"
#include "game/match/match_settings.h"

namespace sevens::sim {
namespace {

namespace fs = std::filesystem;

// Game time a quick match may take to its first goal.
constexpr double kQuickMatchLimit = 1800;

// FNV-1a, 64 bits.
class Fnv {
 public:
  // FNV-1a xors the byte in before it multiplies; the other order would give different hashes. The
  // product is meant to wrap at 64 bits, which unsigned arithmetic defines.
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ull;
  }
  template <class T>
  void Add(const T& v) {
    // Values are hashed as raw bytes, so a type such as std::vector, which keeps its content
    // elsewhere, is refused at compile time. Padding is not caught: feed a struct member by
    // member, as Vec3 is below.
    static_assert(std::is_trivially_copyable_v<T>);
    Bytes(&v, sizeof v);
  }
  // The length goes in first, so that "ab" followed by "c" hashes differently from "a" followed by
  // "bc".
  void Add(const std::string& s) {
    // Eight bytes wherever size_t has four (wasm32), so that every build hashes the same bytes.
    Add(static_cast<uint64_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  void Add(Vec3 v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

// A stream does not reveal its descriptor, so the two standard ones are recognised by address; a
// file or string stream gives false.
bool IsTty(std::ostream& s) {
  return (&s == &std::cerr && isatty(STDERR_FILENO)) || (&s == &std::cout && isatty(STDOUT_FILENO));
}

// A team that is not `team`.
int DrawOpponent(Random& r, int team) {
  // Redraws until the number differs, so it takes a varying number of draws from `r` and needs at
  // least two teams to come to an end.
  int opponent = team;
  while (opponent == team) opponent = r.Int(0, content::TeamCount() - 1);
  return opponent;
}

// After each Add, matches equals won + drawn + lost + unfinished. The goals and possession are
// plain sums, which PerMatch turns into averages.
struct Tally {
  int matches = 0, won = 0, drawn = 0, lost = 0, unfinished = 0;
  int userGoals = 0, computerGoals = 0;
  double possession = 0;

  // Results and goals count the matches that reached full time.
  void Add(const MatchReport& r) {
    ++matches;
    if (!r.finished) {
      ++unfinished;
      return;
    }
    if (r.user.goals > r.computer.goals) ++won;
    if (r.user.goals == r.computer.goals) ++drawn;
    if (r.user.goals < r.computer.goals) ++lost;
    userGoals += r.user.goals;
    computerGoals += r.computer.goals;
    possession += r.possession;
  }
  int finished() const { return matches - unfinished; }
  // Gives 0 instead of dividing by zero when no match finished. It serves for counts as well: 3
  // losses in 4 finished matches give 0.75, which the summary prints as 75%.
  double PerMatch(double total) const { return finished() ? total / finished() : 0; }
};

void PrintSummary(const Tally& t, const PlayOptions& options, std::ostream& out) {
  if (options.json) {
    // With no finished match, possession is given as 0.5, the even share a new MatchReport starts
    // from.
    out << nlohmann::json{{"type", "summary"},
                          {"mode", PlayModeName(options.mode)},
                          {"skill", options.skill},
                          {"matches", t.matches},
                          {"won", t.won},
                          {"drawn", t.drawn},
                          {"lost", t.lost},
                          {"unfinished", t.unfinished},
                          {"userGoalsPerMatch", t.PerMatch(t.userGoals)},
                          {"computerGoalsPerMatch", t.PerMatch(t.computerGoals)},
                          {"possession", t.finished() ? t.PerMatch(t.possession) : 0.5}}
               .dump()
        << "\n";
    return;
  }
  // std::fixed stays in force on the stream, so only the precision is switched along the way: two
  // decimals for goals, none for percentages.
  out << std::fixed << std::setprecision(2) << "summary: " << t.matches << " "
      << PlayModeName(options.mode) << " match" << (t.matches == 1 ? "" : "es") << " at skill "
      << options.skill << ": won " << t.won << ", drawn " << t.drawn << ", lost " << t.lost
      << " (the computer won " << std::setprecision(0) << 100 * t.PerMatch(t.lost)
      << "%); goals per match " << std::setprecision(2) << t.PerMatch(t.userGoals) << " - "
      << t.PerMatch(t.computerGoals) << "; possession " << std::setprecision(0)
      << 100 * t.PerMatch(t.possession) << "%";
  if (t.unfinished) out << "; " << t.unfinished << " unfinished";
  // The stream belongs to the caller, so the standard number format, with its precision of 6, is
  // put back.
  out << std::defaultfloat << std::setprecision(6) << "\n";
}

// Leaves out the jobs and the report and export directories, since how a match plays does not
// depend on them.
void PrintCommand(const PlayOptions& o, std::ostream& err) {
  err << "sevens-sim --mode " << PlayModeName(o.mode) << " --skill " << o.skill << " --seed "
      << o.seed << " --matches " << o.matches;
  if (o.team) err << " --team " << *o.team;
  if (o.halfMinutes) err << " --half-minutes " << *o.halfMinutes;
  if (o.clock) err << " --clock " << FormatIsoInstant(o.clock->utc, o.clock->utcOffset);
  if (o.dataDir) err << " --data-dir " << o.dataDir->string();
  if (o.adProfile) err << " --ad-profile " << o.adProfile->string();
}

// The log is passed in as lines because in a run the match's game is already gone, perhaps along
// with its worker process, when the failure is printed.
void PrintFailure(const std::string& failure, int64_t frame, const PlayOptions& replay,
                  const std::vector<std::string>& log, std::ostream& err,
                  const std::optional<PlayOptions>& alone = std::nullopt) {
  err << "failure at frame " << frame << " of seed " << replay.seed << ": " << failure
      << "\n  replay: ";
  PrintCommand(replay, err);
  // For the first match both commands would play just that one match, so the second is printed
  // only when the replay has earlier matches to get through.
  if (alone && replay.matches > 1) {
    err << "\n  or this match alone: ";
    PrintCommand(*alone, err);
  }
  if (replay.dataDir && replay.mode == PlayMode::Cup) {
    err << "\n  (" << replay.dataDir->string()
        << " is a copy of the preference store taken before this match; replay on a copy of it"
           " to keep it)";
  }
  err << "\n  the game's last log lines:\n";
  for (const std::string& line : log) err << "    " << line << "\n";
}

// The caller must have checked that outcome.failure is set, and the game must still be alive, as
// its log is read here.
void PrintFailure(const MatchOutcome& outcome, const PlayOptions& replay, HeadlessGame& game,
                  std::ostream& err) {
  PrintFailure(*outcome.failure, outcome.failureFrame, replay, game.RecentLog(), err);
}

int RunMatches(const PlayOptions& options, std::ostream& out, std::ostream& err) {
  int failures = 0;
  bool unwritable = false;
  bool damageSaid = false;
  Tally tally;
  // Progress rewrites its line with carriage returns, so it is shown only when `err` is a
  // terminal.
  const bool progress = options.matches > 1 && IsTty(err);
  int heard = 0;
  // With one job the lines come as the matches end; with several, in match order at the end.
  const bool streaming = options.jobs <= 1 || options.mode == PlayMode::Cup;
  // Runs once for each match, either from the callback or from the loop after PlayRun. It also
  // feeds the tally and the failure count, so a match that skipped it would be missing from the
  // summary and the status.
  auto print = [&](const PlayedMatch& m) {
    if (options.json) {
      nlohmann::json j = ReportJson(m.report);
      j["match"] = m.number;
      if (m.cup) j["cup"] = *m.cup;
      out << j.dump() << "\n";
    } else {
      out << "match " << m.number << ": " << FormatReport(m.report) << "\n";
    }
    tally.Add(m.report);
    // A broken match is reported and left; the run goes on with the next.
    if (m.failure) {
      ++failures;
      PrintFailure(*m.failure, m.failureFrame, m.replay, m.log, err, m.alone);
    }
    if (m.fileError) {
      ++failures;
      err << "sevens-sim: match " << m.number << ": " << *m.fileError << "\n";
    }
    // Said once: the run plays on as the game would.
    if (m.storeProblem && !unwritable) {
      err << "sevens-sim: the preference store in "
          << (options.dataDir ? options.dataDir->string() : std::string("the run's scratch folder"))
          << " cannot be written (" << *m.storeProblem << "); the cup and settings are not saved\n";
    }
    // Set after the test above, so the first match with the problem prints the message and later
    // ones stay silent.
    unwritable = unwritable || m.storeProblem;
    if (m.storeDamage && !damageSaid) err << "sevens-sim: " << *m.storeDamage << "\n";
    damageSaid = damageSaid || m.storeDamage;
    out << std::flush;
  };
  const std::vector<PlayedMatch> played = PlayRun(options, [&](const PlayedMatch& m) {
    if (streaming) print(m);
    ++heard;
    if (progress) err << "\r[" << heard << "/" << options.matches << "]" << std::flush;
  });
  if (progress) err << "\n";
  if (!streaming) {
    for (const PlayedMatch& m : played) print(m);
  }
  // Built from the returned list, which is in match order whichever way the matches were played. A
  // run of one match gets no such page.
  if (options.reportDir && options.matches > 1) {
    std::vector<RunPageRow> rows;
    for (const PlayedMatch& m : played) rows.push_back({m.number, m.report, m.goals});
    std::string error;
    const std::string title = std::to_string(options.matches) + " " + PlayModeName(options.mode) +
                              " matches, seed " + std::to_string(options.seed) + ", skill " +
                              std::to_string(options.skill);
    if (!WriteRunPage(*options.reportDir, title, rows, error)) {
      ++failures;
      err << "sevens-sim: " << error << "\n";
    }
  }
  PrintSummary(tally, options, out);
  // Unfinished matches and an unwritable store also give status 1, while a damaged store that was
  // found is only reported.
  return failures || tally.unfinished || unwritable ? 1 : 0;
}

// Unlike RunMatches, this stops at the first match that fails, misses full time or makes the
// memory watch object.
int RunSoak(const PlayOptions& options, std::ostream& out, std::ostream& err) {
  Random draw(options.seed);
  MemoryWatch memory;
  Tally tally;
  int64_t frames = 0;
  const bool progress = IsTty(err);
  for (int k = 1; k <= options.soak; ++k) {
    PlayOptions match = options;
    match.matches = 1;
    match.soak = 0;
    match.json = false;
    // Seed, skill and mode come from one generator in this fixed order, so the same run seed gives
    // the same series of matches. An extra draw between them would change everything after it.
    match.seed = static_cast<uint64_t>(draw.Int(1, 0x7fffffff));
    match.skill = draw.Int(1, 2);
    match.mode = std::array{PlayMode::Quick, PlayMode::Single, PlayMode::Cup}[draw.Int(0, 2)];
    // Declared outside the block so that the report survives the game: memory is measured only
    // once the game has been destroyed.
    MatchOutcome outcome;
    {
      // Each match starts from a fresh launch, so that its seed alone replays it.
      ResetClassWideStateForTesting();
      HeadlessGame game(match.seed, std::nullopt, match.clock, true, match.adProfile);
      MatchRunner runner(game, match);
      outcome = runner.PlayMatch(true);
      frames += runner.frames();
      if (outcome.failure) {
        err << "soak: match " << k << " of " << options.soak << " failed\n";
        PrintFailure(outcome, match, game, err);
        return 1;
      }
      // Running out of time breaks no invariant, but in a soak it counts as a failure, so one is
      // made up for the printout.
      if (!outcome.report.finished) {
        outcome.failure = "the match did not reach full time";
        outcome.failureFrame = runner.frames();
        err << "soak: match " << k << " of " << options.soak << " failed\n";
        PrintFailure(outcome, match, game, err);
        return 1;
      }
    }
    tally.Add(outcome.report);
    if (auto grew = memory.AfterMatch(ResidentBytes())) {
      err << "soak: " << *grew << "\n";
      return 1;
    }
    if (progress) err << "\r[" << k << "/" << options.soak << "]" << std::flush;
  }
  if (progress) err << "\n";
  // Shifting by 20 bits turns bytes into whole MB, rounded down: 157286400 bytes give 150.
  const uint64_t mb = ResidentBytes() >> 20;
  if (options.json) {
    out << nlohmann::json{{"type", "soak"},       {"matches", tally.matches},
                          {"frames", frames},     {"won", tally.won},
                          {"drawn", tally.drawn}, {"lost", tally.lost},
                          {"residentMB", mb},     {"baselineMB", memory.baseline() >> 20}}
               .dump()
        << "\n";
  } else {
    out << "soak: " << tally.matches << " matches passed every check (" << frames
        << " frames; the user won " << tally.won << ", drew " << tally.drawn << ", lost "
        << tally.lost << "); resident memory " << (memory.baseline() >> 20) << " MB after "
        << MemoryWatch::kWarmUpMatches << " matches, " << mb << " MB at the end\n";
  }
  return 0;
}

}  // namespace

// Gives the team MatchRunner's constructor draws from the same seed, because both use the same xor
// constant and take the first draw over the same range. Change the two together.
int RunTeam(const PlayOptions& options) {
  Random draw(options.seed ^ 0x7ea3u);
  return draw.Int(0, content::TeamCount() - 1);
}

// The order of the Add calls is part of the digest, and so is the order in which the engine lists
// its objects. Adding, dropping or moving a field changes the hash of a match that played exactly
// the same, so digests from before and after such a change cannot be compared.
uint64_t StateHash(Engine& engine) {
  Fnv h;
  const GameManager& r = *GameManager::SharedObject();
  h.Add(r.playerTeamGoals);
  h.Add(r.opponentTeamGoals);
  h.Add(r.GameTime);
  h.Add(r.IsGameReady);
  h.Add(r.IsFirstHalf);
  h.Add(r.OpponentMadeFoul);
  h.Add(r.PlayerMadeFoul);
  h.Add(r.OpponentGotCornerKick);
  h.Add(r.PlayerGotCornerKick);
  h.Add(r.PlayerMissedGoal);
  h.Add(r.OpponentMissedGoal);
  h.Add(r.foulPosition);
  h.Add(r.isQuickMatch);
  h.Add(r.OneGoalMatch);
  h.Add(r.CurrentMatch);
  h.Add(r.playerTeamName);
  h.Add(r.opponentTeamName);
  for (GameObject* o : engine.AllObjects()) {
    h.Add(o->name());
    h.Add(o->activeSelf());
    // Coordinates enter by their bytes, so even a difference in the last bit of one shows up in
    // the digest.
    h.Add(o->transform().position());
    const Quat q = o->transform().rotation();
    h.Add(q.x);
    h.Add(q.y);
    h.Add(q.z);
    h.Add(q.w);
  }
  return h.value();
}

MatchRunner::MatchRunner(HeadlessGame& game, const PlayOptions& options)
    : game_(game), options_(options), draw_(options.seed ^ 0x7ea3u) {
  // The user keeps one team for the whole run; each match draws its opponent. The team is drawn
  // even when the options name one, so that a run's team and each match's opponent come from
  // the same draws whether the team was named or drawn.
  const int drawn = draw_.Int(0, content::TeamCount() - 1);
  const int team = options.team ? *options.team : drawn;
  plan_ = {options.mode, team, DrawOpponent(draw_, team), options.skill};
  autopilot_ = std::make_unique<Autopilot>(game.engine(), plan_, options.seed);
  // A class-wide setting that MatchTimeLimit reads back later, so a caller has to reset class-wide
  // state before building the runner, not after.
  if (options.halfMinutes) MatchSettings::MatchTime = *options.halfMinutes;
  // A match starts with the first half's scene, and counts from there through both halves.
  loads_ = game.engine().OnSceneLoaded([this](const SceneInfo& scene) {
    // The second half loads the same scene with IsFirstHalf off and so keeps the counts. Step sees
    // from the raised number that its match has begun. The callback captures `this`, so the runner
    // must stay in place while it is subscribed.
    if (scene.name == "MatchScene" && GameManager::SharedObject()->IsFirstHalf) {
      ++firstHalves_;
      observer_.BeginMatch();
    }
  });
}

// The limit is in seconds of game time. With a MatchTime of 3, two halves make 360 clock ticks, or
// 36 seconds at ten a second; four times that plus 300 gives 444.
double MatchRunner::MatchTimeLimit() const {
  if (options_.mode == PlayMode::Quick) return kQuickMatchLimit;
  // The clock ticks ten times a second of play at most; stoppages and the screens on top.
  return 4 * 2 * MatchSettings::MatchTime * 60 * 0.1 + 300;
}

void MatchRunner::Frame(MatchOutcome& outcome) {
  Engine& engine = game_.engine();
  // The autopilot acts on the state the last frame left; the observer and the checker must come
  // after game_.Frame() to see the new one.
  autopilot_->Act();
  // A frame is sampled only if the game was ready both before and after it, which keeps frames
  // where play starts or stops out of the timings.
  const bool live = GameManager::SharedObject()->IsGameReady;
  // Taken after the autopilot has acted, so that a sample measures the game's own frame alone.
  const auto before = std::chrono::steady_clock::now();
  game_.Frame();
  if (live && GameManager::SharedObject()->IsGameReady) {
    if (samples_) {
      samples_->push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before)
              .count());
    }
    if (profile_) profile_->KeepFrame();
  }
  // Counted before the check, so that failureFrame includes the frame that broke the rule.
  ++frames_;
  if (engine.activeScene().name == "MatchScene") observer_.Observe(engine);
  if (checks_ && !outcome.failure) {
    if (auto broke = checker_.Check(engine)) {
      outcome.failure = broke;
      outcome.failureFrame = frames_;
    }
  }
}

void MatchRunner::Begin() {
  Engine& engine = game_.engine();
  outcome_ = MatchOutcome();
  checker_ = InvariantChecker();
  // The constructor has already drawn the first opponent. Drawing again for the first match would
  // shift the sequence and give the seed another opponent.
  if (booted_) {
    plan_.opponent = DrawOpponent(draw_, plan_.team);
    autopilot_->setPlan(plan_);
  }
  if (!booted_) {
    // A launch: the boot scene, then the menus.
    engine.LoadScene(0);
  } else if (engine.activeScene().name == "MatchScene" && !engine.Find("MatchEndDialog")) {
    // The last match never reached full time: out through the pause panel.
    autopilot_->setAbandon(true);
  }
  // The last match's full-time dialog is left the way a person leaves it.
  autopilot_->setLeaveFullTime(booted_);
  booted_ = true;
  // Step compares against this number to notice that a new first half was loaded; until then
  // begun_ stays false through the boot scene and the menus.
  firstHalvesBefore_ = firstHalves_;
  begun_ = false;
  // The time limit runs from here, so it covers the way through the menus as well as the play.
  start_ = engine.time().time;
}

// Returns whether to go on. It stops on a failure, at full time or past the time limit, and in the
// last case `finished` stays false.
bool MatchRunner::Step() {
  Engine& engine = game_.engine();
  Frame(outcome_);
  // Returning before full time is looked at means that a match which fails in its last frame is
  // not marked finished.
  if (outcome_.failure) return false;
  // Once the match scene is left, the old match is behind us; with the flag still set, the
  // autopilot would abandon the next one too.
  if (engine.activeScene().name != "MatchScene") autopilot_->setAbandon(false);
  if (!begun_ && firstHalves_ > firstHalvesBefore_) {
    begun_ = true;
    // From now on a full-time dialog belongs to this match and has to stay up until it is seen
    // below.
    autopilot_->setLeaveFullTime(false);
  }
  const std::string& scene = engine.activeScene().name;
  // Full time: the dialog comes up, unless the end of a cup takes the game straight on to the
  // final screen in the same frame.
  const bool fullTime = (scene == "MatchScene" && engine.Find("MatchEndDialog")) ||
                        (scene == "FinalCeleberation" && lastScene_ == "MatchScene");
  // Updated only after the test above, which needs the scene of the frame before.
  lastScene_ = scene;
  // Without begun_, the dialog still showing from the last match would count as the end of this
  // one.
  if (begun_ && fullTime) outcome_.report.finished = true;
  return !outcome_.report.finished && engine.time().time - start_ <= MatchTimeLimit();
}

MatchOutcome MatchRunner::End(bool last) {
  MatchOutcome outcome = std::move(outcome_);
  // The observer's report replaces the whole struct, so the flag set by Step is saved first and
  // put back afterwards.
  const bool finished = outcome.report.finished;
  outcome.report = observer_.Report();
  outcome.report.finished = finished;
  outcome.report.mode = PlayModeName(plan_.mode);
  outcome.report.seed = options_.seed;
  outcome.report.skill = plan_.skill;
  // Taken before another frame runs, so it describes the scene exactly as the match ended.
  outcome.report.stateHash = StateHash(game_.engine());
  autopilot_->setLeaveFullTime(!last);
  return outcome;
}

MatchOutcome MatchRunner::PlayMatch(bool last) {
  Begin();
  // Step does all the work. The loop ends even if full time never comes, because Step gives up
  // once game time passes the limit.
  while (Step()) {
  }
  return End(last);
}

int PlayHeadless(const PlayOptions& options, std::ostream& out, std::ostream& err) {
  // A benchmark takes precedence over a soak, and a soak over an ordinary run, when the options
  // ask for more than one.
  if (options.bench) return RunBench(options, out);
  if (options.soak > 0) return RunSoak(options, out, err);
  return RunMatches(options, out, err);
}

}  // namespace sevens::sim
