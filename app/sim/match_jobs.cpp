/*
 * Plays the matches of a run and gathers what each one left behind. PlayRun settles the user's
 * team once, then takes one of three paths: a cup played in sequence on one store, several worker
 * processes, or a plain loop in this process. Each match gets a newly built game, made right after
 * the class-wide state is reset, and a MatchRunner to play it. Finish and Collect then copy the
 * outcome and the recorder's data into a PlayedMatch while that game is still alive. Workers hand
 * matches back as JSON lines in a scratch directory, so PlayedMatchWire and PlayedMatchFromWire
 * must agree position by position.
 */
#include "app/sim/match_jobs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>

#include "app/sim/match_runner.h"
#include "engine/core/outside_text.h"
#include "engine/store/preferences.h"
#include "game/frontend/matches_scene_controller.h"
#include "game/game.h"
#include "game/match/game_manager.h"
#include "game/record/match_recorder.h"
#include "platform/native/sqlite/sqlite_preference_storage.h"

namespace sevens::sim {
namespace {

// The array carries no names, so position is the only meaning: SideFromWire must list the fields
// in this same order, and a new counter has to go into both.
nlohmann::json SideWire(const SideStats& s) {
  return {s.goals, s.shots, s.passes, s.tackles, s.corners, s.throwIns, s.goalKicks, s.saves};
}

SideStats SideFromWire(const nlohmann::json& j) {
  SideStats s;
  // Pointers in the order SideWire writes, so that element i lands in its own field. An array with
  // fewer than eight elements makes at() throw.
  int* fields[] = {&s.goals,   &s.shots,    &s.passes,    &s.tackles,
                   &s.corners, &s.throwIns, &s.goalKicks, &s.saves};
  for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = j.at(i).get<int>();
  return s;
}

// Reads what the match left in the recorder and writes its files.
void Collect(PlayedMatch& played, HeadlessGame& game, const PlayOptions& options) {
  // A game without a recorder, or with one that holds no match, leaves the goals empty and writes
  // no files.
  const MatchRecorder* recorder = MatchRecorder::Of(game.engine());
  if (!recorder || !recorder->hasMatch()) return;
  const MatchSummary& summary = recorder->summary();
  for (const MatchEvent& e : summary.events) {
    if (e.type == MatchEventType::Goal) played.goals.push_back(e);
  }
  std::string error;
  // The fonts are dereferenced only when a report directory is set, so whoever sets reportDir must
  // supply fonts as well. fileError holds one message: when both writers fail, the export's is the
  // one kept.
  if (options.reportDir && !WriteMatchReport(*options.reportDir, played.number, played.report,
                                             summary, *options.fonts, error)) {
    played.fileError = error;
  }
  if (options.exportDir && !WriteMatchExport(*options.exportDir, played.number, options.seed,
                                             summary, recorder->track(), error)) {
    played.fileError = error;
  }
}

// Has to run before Collect, which passes played.report to the report writer, and while the game
// still lives, since the log is read from it. A match without a failure keeps an empty log.
void Finish(PlayedMatch& played, MatchOutcome outcome, HeadlessGame& game) {
  played.report = std::move(outcome.report);
  played.failure = std::move(outcome.failure);
  played.failureFrame = outcome.failureFrame;
  if (played.failure) played.log = game.RecentLog();
}

// A throwaway directory, removed when it goes out of scope.
class Scratch {
 public:
  explicit Scratch(const std::string& prefix) {
    // Two draws make it very unlikely that two runs with the same prefix end up in one directory;
    // create_directories would not complain about an existing one.
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            (prefix + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~Scratch() {
    // The error code overload keeps a failed removal from throwing, which in a destructor would
    // end the process.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  // Parent and worker both build the name from the worker's index, so no path has to be passed
  // between them.
  std::filesystem::path File(int worker) const {
    return path_ / ("worker-" + std::to_string(worker) + ".jsonl");
  }

 private:
  std::filesystem::path path_;
};

// The cup as the store holds it right after a cup match, for the JSON line: the seven opponents,
// the stored scores (-1 for a match not played), the next match, whether the cup is still
// pending and which match this was. Whoever checks a store later (the kill campaign) can tell
// from it whether a result was lost or rewritten.
nlohmann::json CupSnapshot(int slot) {
  const PreferenceStore& store = Preferences::Current();
  nlohmann::json teams = nlohmann::json::array();
  nlohmann::json scores = nlohmann::json::array();
  for (int m = 1; m <= MatchesSceneController::kMatches; ++m) {
    teams.push_back(store.GetInt(MatchesSceneController::TeamIndexKey(m)));
    // Key 1 holds the user's goals and key 2 the computer's, the same reading CupResultMismatch
    // relies on.
    scores.push_back({store.GetInt(MatchesSceneController::ScoreKey(m, 1)),
                      store.GetInt(MatchesSceneController::ScoreKey(m, 2))});
  }
  return {{"teams", teams},
          {"scores", scores},
          {"match", slot},
          {"matchNumber", store.GetInt("matchNumber")},
          {"pending", store.GetInt("HasPendingCup") == 1}};
}

// The cup match just played, found as the cup itself finds it: by its opponent. 0 if none.
int CupSlot() {
  const PreferenceStore& store = Preferences::Current();
  for (int m = 1; m <= MatchesSceneController::kMatches; ++m) {
    // CurrentMatch is compared with team indexes, so here it means the opponent's team and not a
    // match number. The first slot that fits is returned, which is unambiguous only while no team
    // appears twice in the cup.
    if (store.GetInt(MatchesSceneController::TeamIndexKey(m)) ==
        GameManager::SharedObject()->CurrentMatch)
      return m;
  }
  return 0;
}

// A cup match must be stored with the score it ended with.
std::optional<std::string> CupResultMismatch(const MatchReport& report, int slot) {
  // Slot 0 is CupSlot's answer for no match found, and counts as a failure in itself.
  if (slot == 0) return "the cup holds no match against this opponent";
  const PreferenceStore& store = Preferences::Current();
  const int own = store.GetInt(MatchesSceneController::ScoreKey(slot, 1));
  const int their = store.GetInt(MatchesSceneController::ScoreKey(slot, 2));
  // If match 3 ended 2-1 but the store holds 2-0, the text reads "the cup stored 2-0 for match 3,
  // which ended 2-1".
  if (own == report.user.goals && their == report.computer.goals) return std::nullopt;
  return "the cup stored " + std::to_string(own) + "-" + std::to_string(their) + " for match " +
         std::to_string(slot) + ", which ended " + std::to_string(report.user.goals) + "-" +
         std::to_string(report.computer.goals);
}

// The damaged store that the launch just made found in `dir` and moved aside, in words.
std::optional<std::string> StoreDamage(const std::filesystem::path& dir, bool onACopy) {
  const auto& moved = Preferences::Current().movedAside();
  if (!moved) return std::nullopt;
  const std::string what =
      "the preference store in " + dir.string() + " is damaged (" + OutsideText(moved->why) + "); ";
  // On a copy, the damaged file was moved only inside the scratch directory and goes away with it,
  // so the message leaves out that path.
  if (onACopy) return what + "each match starts from an empty store and the file is left as it is";
  return what + "it was moved to " + moved->to + " and play goes on from an empty store";
}

// Match `number` of a quick or single run, from a fresh launch.
PlayedMatch PlayFresh(const PlayOptions& run, int number, int team) {
  PlayedMatch played;
  played.number = number;
  PlayOptions match = run;
  match.matches = 1;
  match.seed = MatchSeed(run.seed, number);
  // The team is fixed here because a draw from the match's own seed could give another team than
  // the run's.
  match.team = team;
  played.replay = run;
  // Cutting the run short at `number` makes this match its last: match 3 of 10 is replayed by a
  // run of 3.
  played.replay.matches = number;
  // Copied before dataDir is pointed at the scratch store below, so the stand-alone replay names
  // the run's own directory and not one that is removed when this function returns.
  played.alone = match;
  // Every match starts from the store as the run found it, so that no match depends on the
  // ones played before it.
  std::optional<Scratch> store;
  if (run.dataDir) {
    store.emplace("sevens-store-");
    std::error_code ec;
    std::filesystem::copy(*run.dataDir, store->path(), std::filesystem::copy_options::recursive,
                          ec);
    match.dataDir = store->path();
  }
  ResetClassWideStateForTesting();
  // Declared after `store`, so the game is torn down before its directory is removed.
  HeadlessGame game(match.seed, match.dataDir, match.clock, true, match.adProfile);
  if (run.dataDir) played.storeDamage = StoreDamage(*run.dataDir, /*onACopy=*/true);
  if (auto* recorder = MatchRecorder::Of(game.engine()))
    recorder->setKeepTrack(run.exportDir.has_value());
  MatchRunner runner(game, match);
  Finish(played, runner.PlayMatch(true), game);
  Collect(played, game, run);
  played.storeProblem = Preferences::Current().problem();
  return played;
}

// The matches of a cup run, one launch each on the run's store.
std::vector<PlayedMatch> PlayCup(const PlayOptions& options, int team,
                                 const std::function<void(const PlayedMatch&)>& done) {
  std::vector<PlayedMatch> played;
  std::optional<Scratch> scratch;
  // Without a data directory the whole cup shares one scratch store, so results carry over from
  // match to match and vanish when the run ends.
  if (!options.dataDir) scratch.emplace("sevens-sim-store-" + std::to_string(getpid()) + "-");
  const std::filesystem::path storeDir = options.dataDir ? *options.dataDir : scratch->path();
  // Copies of the store before each match, kept for the report of a match that failed.
  const std::filesystem::path copies =
      std::filesystem::temp_directory_path() / ("sevens-sim-replay-" + std::to_string(getpid()) +
                                                "-" + std::to_string(std::random_device()()));
  bool keepCopies = false;
  for (int k = 1; k <= options.matches; ++k) {
    // The reference holds only until the next emplace_back, which may move the elements, so it is
    // used within this pass alone.
    PlayedMatch& match = played.emplace_back();
    match.number = k;
    PlayOptions alone = options;
    alone.matches = 1;
    alone.seed = MatchSeed(options.seed, k);
    alone.team = team;
    alone.jobs = 1;
    // Collect below is given `options`, so clearing these in `alone` does not stop the run from
    // writing its own files.
    alone.reportDir.reset();
    alone.exportDir.reset();
    const std::filesystem::path before = copies / ("before-match-" + std::to_string(k));
    std::error_code ec;
    // The copy must be taken before the launch, because the match changes the store. Where no
    // store file exists yet there is nothing to copy, and the replay gets no data directory.
    if (std::filesystem::exists(storeDir / SqlitePreferenceStorage::kFileName, ec)) {
      if (auto failed = SqlitePreferenceStorage::CopyFile(storeDir, before)) {
        match.fileError = *failed;
      } else {
        alone.dataDir = before;
      }
    } else {
      alone.dataDir.reset();
    }
    match.replay = alone;
    {
      // The enclosing block ends the game's life before the next pass copies the store again.
      ResetClassWideStateForTesting();
      HeadlessGame game(alone.seed, storeDir, options.clock, true, options.adProfile);
      match.storeDamage = StoreDamage(storeDir, /*onACopy=*/false);
      if (auto* recorder = MatchRecorder::Of(game.engine())) {
        recorder->setKeepTrack(options.exportDir.has_value());
      }
      // The runner is told of the live store, while match.replay goes on naming the copy taken
      // before the match.
      PlayOptions onStore = alone;
      onStore.dataDir = storeDir;
      MatchRunner runner(game, onStore);
      MatchOutcome outcome = runner.PlayMatch(true);
      // Only a match that reached full time has a result the store should hold. The snapshot is
      // taken after a mismatch too, so that the JSON line shows what the store really held.
      if (outcome.report.finished) {
        const int slot = CupSlot();
        if (!outcome.failure) {
          if (auto mismatch = CupResultMismatch(outcome.report, slot)) {
            outcome.failure = mismatch;
            outcome.failureFrame = runner.frames();
          }
        }
        match.cup = CupSnapshot(slot);
      }
      Finish(match, std::move(outcome), game);
      Collect(match, game, options);
      match.storeProblem = Preferences::Current().problem();
    }
    // The replay options of a failed match point at its copy, so that copy has to stay; the copy
    // of a match that passed is dropped at once.
    if (match.failure) {
      keepCopies = true;
    } else {
      std::filesystem::remove_all(before, ec);
    }
    done(match);
  }
  std::error_code ec;
  if (!keepCopies) std::filesystem::remove_all(copies, ec);
  return played;
}

// Deals the matches out by stride, so that each process can work out its share alone: with 3 jobs
// and 7 matches, worker 0 plays 1, 4 and 7, worker 1 plays 2 and 5, and worker 2 plays 3 and 6.
// Numbers that do not come back are filled in as failures, so the sorted result has an entry for
// each match.
std::vector<PlayedMatch> PlayInProcesses(const PlayOptions& options, int team,
                                         const std::function<void(const PlayedMatch&)>& done) {
  // With no more workers than matches, no process starts without a match to play.
  const int jobs = std::min(options.jobs, options.matches);
  Scratch scratch("sevens-jobs-");
  // A forked child inherits a copy of whatever is still buffered and could print it a second time.
  std::cout.flush();
  std::cerr.flush();
  std::vector<pid_t> workers;
  for (int w = 0; w < jobs; ++w) {
    const pid_t pid = fork();
    if (pid == 0) {
      // A worker plays every jobs-th match and leaves at once, without the parent's exit work.
      std::ofstream out(scratch.File(w));
      for (int k = w + 1; k <= options.matches; k += jobs) {
        // One line per match, flushed as soon as it is played, so a worker that dies later has
        // still handed back the matches it finished.
        out << PlayedMatchWire(PlayFresh(options, k, team)).dump() << "\n" << std::flush;
      }
      // _exit runs no destructors, so the child does not remove the scratch directory the parent
      // is about to read. Status 3 tells the parent that writing the file failed.
      _exit(out.good() ? 0 : 3);
    }
    if (pid < 0) {
      std::cerr << "sevens-sim: cannot start a worker process; playing the rest here\n";
      break;
    }
    workers.push_back(pid);
  }
  // Matches whose worker never started are played here.
  std::vector<PlayedMatch> played;
  // Indexes from workers.size() up have no process behind them. If the third of four forks fails,
  // two workers run and this loop plays the strides of w = 2 and w = 3.
  for (int w = static_cast<int>(workers.size()); w < jobs; ++w) {
    for (int k = w + 1; k <= options.matches; k += jobs) {
      played.push_back(PlayFresh(options, k, team));
      done(played.back());
    }
  }
  for (size_t w = 0; w < workers.size(); ++w) {
    int status = 0;
    // Waiting first means the file is complete when it is opened. Workers are taken in index
    // order, so a slow one delays the news of those after it.
    waitpid(workers[w], &status, 0);
    std::ifstream in(scratch.File(static_cast<int>(w)));
    std::string line;
    while (std::getline(in, line)) {
      // A worker stopped in the middle of a line (a full disk, a kill) leaves it cut short; its
      // match is reported below as not handed back.
      const nlohmann::json wire = nlohmann::json::parse(line, nullptr, false);
      if (wire.is_discarded()) break;
      PlayedMatch match = PlayedMatchFromWire(wire);
      // The wire carries no options, so they are rebuilt here to the values PlayFresh sets; a
      // change there has to be made here too.
      match.replay = options;
      match.replay.matches = match.number;
      match.alone = options;
      match.alone->matches = 1;
      match.alone->seed = MatchSeed(options.seed, match.number);
      match.alone->team = team;
      played.push_back(std::move(match));
      done(played.back());
    }
    // This is only a note: what the worker handed back is kept, and the matches it still owed
    // become failures below.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::cerr << "sevens-sim: worker " << w + 1 << " of " << jobs << " ended "
                << (WIFSIGNALED(status) ? "on signal " + std::to_string(WTERMSIG(status))
                                        : "with status " + std::to_string(WEXITSTATUS(status)))
                << "\n";
    }
  }
  // A match a worker did not hand back is reported as given up.
  for (int k = 1; k <= options.matches; ++k) {
    const bool have = std::any_of(played.begin(), played.end(),
                                  [k](const PlayedMatch& p) { return p.number == k; });
    if (have) continue;
    // The report keeps its defaults, unfinished and without goals, and `alone` stays unset, so the
    // replay offered is the run up to this match.
    PlayedMatch lost;
    lost.number = k;
    lost.replay = options;
    lost.replay.matches = k;
    lost.failure = "its worker process ended before handing the match back";
    played.push_back(std::move(lost));
  }
  // Results arrive stride by stride, for instance 1, 4, 7 and then 2, 5, so match order has to be
  // restored.
  std::sort(played.begin(), played.end(),
            [](const PlayedMatch& a, const PlayedMatch& b) { return a.number < b.number; });
  return played;
}

}  // namespace

std::vector<PlayedMatch> PlayRun(const PlayOptions& options,
                                 const std::function<void(const PlayedMatch&)>& done) {
  std::vector<PlayedMatch> played;
  // Drawn once from the run's seed, before each match gets a seed of its own, so that the team
  // stays the same throughout.
  const int team = options.team ? *options.team : RunTeam(options);
  // Tested before `jobs`, which a cup disregards: each of its matches needs the store as the one
  // before left it.
  if (options.mode == PlayMode::Cup) return PlayCup(options, team, done);
  if (options.jobs > 1 && options.matches > 1) return PlayInProcesses(options, team, done);
  for (int k = 1; k <= options.matches; ++k) {
    played.push_back(PlayFresh(options, k, team));
    done(played.back());
  }
  return played;
}

// The cup snapshot and the replay options are not written: cups never go through workers, and the
// parent rebuilds the options. Optional texts are written only when set, so a missing key means
// there was none.
nlohmann::json PlayedMatchWire(const PlayedMatch& p) {
  const MatchReport& r = p.report;
  nlohmann::json goals = nlohmann::json::array();
  for (const MatchEvent& g : p.goals) {
    // The event type is left out because Collect keeps only goals; PlayedMatchFromWire puts it
    // back.
    goals.push_back(
        {static_cast<int>(g.side), g.time, g.period, g.clock, g.at.x, g.at.y, g.from.x, g.from.y});
  }
  nlohmann::json j = {
      {"number", p.number},
      {"report",
       {r.mode, r.seed, r.skill, r.userTeam, r.computerTeam, SideWire(r.user), SideWire(r.computer),
        r.possession, r.seconds, r.frames, r.finished, r.stateHash}},
      {"failureFrame", p.failureFrame},
      {"log", p.log},
      {"goals", goals}};
  if (p.failure) j["failure"] = *p.failure;
  if (p.fileError) j["fileError"] = *p.fileError;
  if (p.storeProblem) j["storeProblem"] = *p.storeProblem;
  if (p.storeDamage) j["storeDamage"] = *p.storeDamage;
  return j;
}

// Indexes 0 to 11 of the report follow the list in PlayedMatchWire and must change together with
// it. at() and get() throw on a missing element or a wrong type, so the input has to be a whole
// object written by that function.
PlayedMatch PlayedMatchFromWire(const nlohmann::json& j) {
  PlayedMatch p;
  p.number = j.at("number").get<int>();
  const nlohmann::json& r = j.at("report");
  p.report.mode = r.at(0).get<std::string>();
  p.report.seed = r.at(1).get<uint64_t>();
  p.report.skill = r.at(2).get<int>();
  p.report.userTeam = r.at(3).get<std::string>();
  p.report.computerTeam = r.at(4).get<std::string>();
  p.report.user = SideFromWire(r.at(5));
  p.report.computer = SideFromWire(r.at(6));
  p.report.possession = r.at(7).get<double>();
  p.report.seconds = r.at(8).get<double>();
  p.report.frames = r.at(9).get<int64_t>();
  p.report.finished = r.at(10).get<bool>();
  p.report.stateHash = r.at(11).get<uint64_t>();
  p.failureFrame = j.at("failureFrame").get<int64_t>();
  p.log = j.at("log").get<std::vector<std::string>>();
  for (const nlohmann::json& g : j.at("goals")) {
    MatchEvent e;
    e.type = MatchEventType::Goal;
    e.side = static_cast<TeamSide>(g.at(0).get<int>());
    e.time = g.at(1).get<double>();
    e.period = g.at(2).get<int>();
    e.clock = g.at(3).get<int>();
    e.at = {g.at(4).get<float>(), g.at(5).get<float>()};
    e.from = {g.at(6).get<float>(), g.at(7).get<float>()};
    p.goals.push_back(e);
  }
  if (j.contains("failure")) p.failure = j.at("failure").get<std::string>();
  if (j.contains("fileError")) p.fileError = j.at("fileError").get<std::string>();
  if (j.contains("storeProblem")) p.storeProblem = j.at("storeProblem").get<std::string>();
  if (j.contains("storeDamage")) p.storeDamage = j.at("storeDamage").get<std::string>();
  return p;
}

}  // namespace sevens::sim
