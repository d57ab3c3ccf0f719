// The kill campaign: plays cups with sevens-sim on one store and kills it with SIGKILL, as a flat
// battery or a crashed phone would. After each kill the store must open, pass SQLite's integrity
// check and hold a cup consistent with the last result the runner printed and with the store the
// previous kill left: every result still there with its score, the cup never behind, a cup
// replaced only once it had closed, and no cup played on once its results had decided it.
//
//   kill_campaign --sim PATH [--kills N] [--seed S] [--dir DIR] [--half-minutes M]
//                 [--longest-ms MS]
//   kill_campaign --sim PATH --fsync SHIM [--seed S] [--dir DIR] [--half-minutes M] [--skill K]
//
// The first form kills at random moments, one run after another on one store. The second plays
// one cup run (a fresh store to the match that closes its cup) once for every sync of the store
// the run makes, each time killed right after that sync by the preloaded SHIM
// (kill_after_fsync.cpp), and then launches the game once more on what the kill left: that launch
// must run, and must neither play on a cup that is decided nor rewrite a result.
//
// Prints one line of figures and "N passed, N failed" (kills whose store held, kills whose store
// did not); exits 0 only if every kill held.
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kCupMatches = 7;
constexpr int kGroupMatches = 3;
// The fsync mode's runs start at one moment, so that every run of the cup makes the same syncs.
constexpr const char* kFsyncClock = "2027-03-30T10:00:00Z";
// A run that the shim does not kill ends on its own well within this.
constexpr std::chrono::seconds kLongestRun{300};

struct Settings {
  std::string sim;
  int kills = 1000;
  uint64_t seed = 1;
  std::optional<fs::path> dir;
  int halfMinutes = 1;
  int longestMs = 1500;
  std::optional<std::string> fsyncShim;
  std::optional<int> skill;
};

std::optional<Settings> ParseArguments(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) {
      std::cerr << "kill_campaign: " << a << " needs a value\n";
      return std::nullopt;
    }
    const std::string v = argv[++i];
    char* end = nullptr;
    const long long n = std::strtoll(v.c_str(), &end, 10);
    const bool number = !v.empty() && *end == '\0';
    if (a == "--sim") {
      s.sim = v;
    } else if (a == "--dir") {
      s.dir = v;
    } else if (a == "--fsync") {
      s.fsyncShim = fs::absolute(v).string();
    } else if (a == "--kills" && number && n >= 1 && n <= 1000000) {
      s.kills = static_cast<int>(n);
    } else if (a == "--seed" && number && n >= 0) {
      s.seed = static_cast<uint64_t>(n);
    } else if (a == "--half-minutes" && number && n >= 0 && n <= 90) {
      s.halfMinutes = static_cast<int>(n);
    } else if (a == "--longest-ms" && number && n >= 1 && n <= 600000) {
      s.longestMs = static_cast<int>(n);
    } else if (a == "--skill" && number && n >= 0 && n <= 2) {
      s.skill = static_cast<int>(n);
    } else {
      std::cerr << "kill_campaign: bad option " << a << " " << v << "\n";
      return std::nullopt;
    }
  }
  if (s.sim.empty()) {
    std::cerr << "usage: kill_campaign --sim PATH [--kills N] [--seed S] [--dir DIR]"
                 " [--half-minutes M] [--longest-ms MS]\n"
                 "       kill_campaign --sim PATH --fsync SHIM [--seed S] [--dir DIR]"
                 " [--half-minutes M] [--skill K]\n";
    return std::nullopt;
  }
  return s;
}

// The cup as one moment saw it: from a JSON line of the runner, or from the store.
struct Cup {
  std::array<int, kCupMatches> teams{};
  std::array<std::array<int, 2>, kCupMatches> scores{};
  int matchNumber = 0;
  bool pending = false;
};

Cup FromJson(const nlohmann::json& j) {
  Cup c;
  for (int m = 0; m < kCupMatches; ++m) {
    c.teams[m] = j.at("teams").at(m).get<int>();
    c.scores[m] = {j.at("scores").at(m).at(0).get<int>(), j.at("scores").at(m).at(1).get<int>()};
  }
  c.matchNumber = j.at("matchNumber").get<int>();
  c.pending = j.at("pending").get<bool>();
  return c;
}

bool Unplayed(const std::array<int, 2>& score) { return score[0] == -1 && score[1] == -1; }

// The match (1-7) whose result decided the cup: the first from the third on that was not a win,
// or a played final. None while the cup is open.
std::optional<int> DecidingMatch(const Cup& c) {
  for (int m = kGroupMatches; m <= kCupMatches; ++m) {
    const auto& score = c.scores[m - 1];
    if (!Unplayed(score) && (score[0] <= score[1] || m == kCupMatches)) return m;
  }
  return std::nullopt;
}

// Still to be played on: marked pending and not decided by its results.
bool Open(const Cup& c) { return c.pending && !DecidingMatch(c); }

// What is wrong with one cup on its own; nothing if it could be so.
std::optional<std::string> Fault(const Cup& c) {
  const std::optional<int> decided = DecidingMatch(c);
  if (!decided) return std::nullopt;
  for (int m = *decided + 1; m <= kCupMatches; ++m) {
    if (!Unplayed(c.scores[m - 1])) {
      return "the cup decided by match " + std::to_string(*decided) + " was played on to match " +
             std::to_string(m);
    }
  }
  return std::nullopt;
}

// What is wrong with the cup `stored` after the last known cup `last`; nothing if it is
// consistent.
std::optional<std::string> Inconsistency(const Cup& last, const Cup& stored) {
  if (auto fault = Fault(stored)) return fault;
  const bool freshCup = stored.pending && stored.matchNumber == 1 &&
                        std::all_of(stored.scores.begin(), stored.scores.end(), Unplayed);
  if (stored.teams != last.teams || (!Open(last) && freshCup)) {
    if (Open(last)) return "the cup of the last printed result was replaced before it closed";
    return std::nullopt;
  }
  for (int m = 0; m < kCupMatches; ++m) {
    if (Unplayed(last.scores[m])) continue;
    if (stored.scores[m] != last.scores[m]) {
      return "match " + std::to_string(m + 1) + " printed " + std::to_string(last.scores[m][0]) +
             "-" + std::to_string(last.scores[m][1]) + ", stored " +
             std::to_string(stored.scores[m][0]) + "-" + std::to_string(stored.scores[m][1]);
    }
  }
  if (stored.matchNumber < last.matchNumber) {
    return "the cup went back from match " + std::to_string(last.matchNumber) + " to " +
           std::to_string(stored.matchNumber);
  }
  if (!Open(last) && Open(stored)) return "a closed cup is pending again";
  return std::nullopt;
}

struct StoreState {
  std::optional<std::string> broken;  // why the store failed to open or to check
  // A database with nothing in it: the runner was killed after SQLite made the file and before
  // the table was committed. The next launch sets it up as a new store.
  bool empty = false;
  std::map<std::string, long long> ints;
  Cup cup;
};

// Reads a copy of the store with what lies beside it (its log, a rollback journal), so that the
// store itself reaches the next launch exactly as the kill left it: opening the store would
// replay its journal or fold in its log.
StoreState ReadStore(const fs::path& dir) {
  StoreState state;
  const fs::path copies = dir.parent_path() / (dir.filename().string() + "-checked");
  std::error_code ec;
  fs::remove_all(copies, ec);
  fs::create_directories(copies);
  for (const char* suffix : {"", "-wal", "-journal"}) {
    const std::string name = std::string("prefs.sqlite") + suffix;
    if (fs::exists(dir / name)) fs::copy_file(dir / name, copies / name, ec);
    if (ec) {
      state.broken = "cannot be copied: " + ec.message();
      return state;
    }
  }
  const fs::path file = copies / "prefs.sqlite";
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    state.broken = std::string("does not open: ") + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close_v2(db);
    return state;
  }
  sqlite3_busy_timeout(db, 2000);
  const auto query = [&](const char* sql, auto onRow) -> bool {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) onRow(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
  };
  std::string integrity;
  if (!query("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
        integrity += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      })) {
    state.broken = std::string("integrity check did not run: ") + sqlite3_errmsg(db);
  } else if (integrity != "ok") {
    state.broken = "integrity check: " + integrity;
  } else if (!query("SELECT count(*) FROM sqlite_schema",
                    [&](sqlite3_stmt* s) { state.empty = sqlite3_column_int64(s, 0) == 0; })) {
    state.broken = std::string("cannot read the schema: ") + sqlite3_errmsg(db);
  } else if (!state.empty &&
             !query("SELECT key, value FROM prefs WHERE typeof(value) = 'integer'",
                    [&](sqlite3_stmt* s) {
                      state.ints[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
                          sqlite3_column_int64(s, 1);
                    })) {
    state.broken = std::string("cannot read the preferences: ") + sqlite3_errmsg(db);
  }
  sqlite3_close_v2(db);
  fs::remove_all(copies, ec);
  const auto get = [&](const std::string& key, int absent = 0) {
    const auto it = state.ints.find(key);
    return it == state.ints.end() ? absent : static_cast<int>(it->second);
  };
  // A store that has never held a cup has no scores: every match unplayed.
  for (int m = 1; m <= kCupMatches; ++m) {
    const std::string k = "match" + std::to_string(m);
    state.cup.teams[m - 1] = get(k + "TeamIndex");
    state.cup.scores[m - 1] = {get(k + "score1", -1), get(k + "score2", -1)};
  }
  state.cup.matchNumber = get("matchNumber");
  state.cup.pending = get("HasPendingCup") == 1;
  return state;
}

bool BrokenFileBeside(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".broken-") != std::string::npos) return true;
  }
  return false;
}

// One start of the runner.
struct Launch {
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> env;  // added to the runner's environment
  std::chrono::milliseconds killAfter{kLongestRun};
};

struct Run {
  std::vector<nlohmann::json> cups;  // the cup of every complete line printed
  bool exitedByItself = false;
  bool killedByUs = false;
  int status = 0;
};

// Starts the runner, kills it after `killAfter` unless it has ended by then, and collects what
// it printed up to its end.
Run Start(const Settings& s, const Launch& launch) {
  Run run;
  int fds[2];
  if (pipe(fds) != 0) {
    perror("pipe");
    std::exit(2);
  }
  std::vector<char*> argv{const_cast<char*>(s.sim.c_str())};
  for (const std::string& a : launch.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // A group of its own, so the kill reaches whatever the runner may have started.
    setpgid(0, 0);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    freopen("/dev/null", "w", stderr);
    for (const auto& [name, value] : launch.env) setenv(name.c_str(), value.c_str(), 1);
    execv(s.sim.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::string pending;
  const auto take = [&](const char* data, ssize_t n) {
    pending.append(data, static_cast<size_t>(n));
    size_t newline;
    while ((newline = pending.find('\n')) != std::string::npos) {
      const std::string line = pending.substr(0, newline);
      pending.erase(0, newline + 1);
      const auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.contains("cup")) run.cups.push_back(j["cup"]);
    }
  };
  const Clock::time_point deadline = Clock::now() + launch.killAfter;
  char buffer[65536];
  bool open = true;
  while (open) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) {
      open = false;
      break;
    }
    take(buffer, n);
  }
  if (open) {
    setpgid(pid, pid);
    kill(-pid, SIGKILL);
    run.killedByUs = true;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Whole lines written before the kill were printed; a torn last line was not.
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) take(buffer, n);
  close(fds[0]);
  run.exitedByItself = !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  if (run.exitedByItself) run.killedByUs = false;
  // A killed runner leaves its scratch folders (the store copies taken for replays) behind.
  const std::string prefix = "-" + std::to_string(pid) + "-";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("sevens-sim-") && name.find(prefix) != std::string::npos)
      fs::remove_all(entry.path(), ec);
  }
  run.status = status;
  return run;
}

std::string Status(const Run& run) {
  if (WIFEXITED(run.status)) return "status " + std::to_string(WEXITSTATUS(run.status));
  if (WIFSIGNALED(run.status)) return "signal " + std::to_string(WTERMSIG(run.status));
  return "status " + std::to_string(run.status);
}

struct Figures {
  int held = 0;
  int failed = 0;
  int printedResults = 0;
  int cupsClosed = 0;
  int killsBeforeAnyStore = 0;
  // Stores that held a cup decided by its results but still marked pending, as two commits for
  // one result leave it when a kill falls between them.
  int decidedButPending = 0;
};

// Takes the cups a run printed as known: each must follow from the one before.
std::optional<std::string> TakePrinted(const Run& run, std::optional<Cup>& last, Figures& f) {
  std::optional<std::string> fault;
  for (const nlohmann::json& printed : run.cups) {
    const Cup cup = FromJson(printed);
    ++f.printedResults;
    f.cupsClosed += Open(cup) ? 0 : 1;
    if (!fault) fault = last ? Inconsistency(*last, cup) : Fault(cup);
    last = cup;
  }
  return fault;
}

// What a kill left in `dir` is what the next launch plays on from: it must hold the last cup
// known, and later stores must hold it too. It also knows of a match that ended, and maybe
// closed the cup, just before the kill stopped the runner from printing it; `last` moves on to
// it.
std::optional<std::string> CheckStore(const fs::path& dir, std::optional<Cup>& last, Figures& f) {
  if (!fs::exists(dir / "prefs.sqlite")) {
    ++f.killsBeforeAnyStore;
    if (last) return "the store is gone";
    return std::nullopt;
  }
  const StoreState state = ReadStore(dir);
  if (state.broken) return "the store " + *state.broken;
  if (state.empty) {
    ++f.killsBeforeAnyStore;
    if (last) return "the store is empty";
    return std::nullopt;
  }
  if (BrokenFileBeside(dir)) return "the store was moved aside as damaged";
  if (state.cup.pending && DecidingMatch(state.cup)) ++f.decidedButPending;
  std::optional<std::string> fault = last ? Inconsistency(*last, state.cup) : Fault(state.cup);
  if (!fault) last = state.cup;
  return fault;
}

void Tally(Figures& f, const std::optional<std::string>& fault, const std::string& what) {
  if (fault) {
    ++f.failed;
    std::cout << what << ": " << *fault << "\n";
  } else {
    ++f.held;
  }
}

int RandomKills(const Settings& s, const fs::path& dir) {
  std::mt19937_64 random(s.seed);
  std::uniform_int_distribution<int> moment(0, s.longestMs);
  std::optional<Cup> last;
  Figures f;
  const Clock::time_point start = Clock::now();
  for (int k = 1; k <= s.kills; ++k) {
    const auto after = std::chrono::milliseconds(moment(random));
    const std::string seed = std::to_string(s.seed * 1000003 + static_cast<uint64_t>(k));
    const Run run =
        Start(s, {{"--mode", "cup", "--matches", "1000000", "--data-dir", dir.string(), "--seed",
                   seed, "--half-minutes", std::to_string(s.halfMinutes), "--json"},
                  {},
                  after});
    std::optional<std::string> fault = TakePrinted(run, last, f);
    if (!run.killedByUs) {
      fault = "the runner ended by itself with " + Status(run);
    } else if (auto stored = CheckStore(dir, last, f); !fault) {
      fault = stored;
    }
    Tally(f, fault,
          "kill " + std::to_string(k) + " after " + std::to_string(after.count()) + " ms");
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::cout << "kill campaign: " << s.kills << " kills at 0-" << s.longestMs << " ms in "
            << static_cast<int>(seconds) << " s; " << f.printedResults
            << " cup results printed and checked, " << f.cupsClosed << " of them closing a cup; "
            << f.killsBeforeAnyStore << " kills before the store was set up; " << f.failed
            << " stores lost, damaged or inconsistent\n";
  std::cout << f.held << " passed, " << f.failed << " failed\n";
  return f.failed == 0 ? 0 : 1;
}

void Fresh(const fs::path& dir) {
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
}

int FsyncKills(const Settings& s, const fs::path& root) {
  const fs::path dir = root / "store";
  const auto cupRun = [&](int matches, uint64_t seed) {
    std::vector<std::string> args = {"--mode",         "cup",
                                     "--matches",      std::to_string(matches),
                                     "--data-dir",     dir.string(),
                                     "--seed",         std::to_string(seed),
                                     "--half-minutes", std::to_string(s.halfMinutes),
                                     "--clock",        kFsyncClock,
                                     "--json"};
    if (s.skill) args.insert(args.end(), {"--skill", std::to_string(*s.skill)});
    return args;
  };
  const Clock::time_point start = Clock::now();

  // The cup run: from a fresh store to the match that closes its cup.
  Fresh(dir);
  const Run whole = Start(s, {cupRun(kCupMatches, s.seed), {}});
  int matches = 0;
  for (size_t m = 0; m < whole.cups.size() && matches == 0; ++m) {
    if (!Open(FromJson(whole.cups[m]))) matches = static_cast<int>(m) + 1;
  }
  if (!whole.exitedByItself || whole.status != 0 || matches == 0) {
    std::cerr << "kill_campaign: the cup run of seed " << s.seed << " ended with " << Status(whole)
              << (matches == 0 ? " and closed no cup" : "") << "\n";
    return 2;
  }

  Figures f;
  int syncs = 0;
  int killsAfterTheClose = 0;
  const std::string canonical = fs::canonical(dir.parent_path()).string() + "/store";
  for (int n = 1;; ++n) {
    Fresh(dir);
    const Run killed = Start(s, {cupRun(matches, s.seed),
                                 {{"LD_PRELOAD", *s.fsyncShim},
                                  {"SEVENS_KILL_AFTER_SYNC", std::to_string(n)},
                                  {"SEVENS_KILL_SYNC_DIR", canonical}}});
    const std::string what = "kill after sync " + std::to_string(n);
    if (killed.exitedByItself) {
      syncs = n - 1;
      if (killed.status != 0) Tally(f, "the cup run ended with " + Status(killed), what);
      break;
    }
    std::optional<Cup> last;
    std::optional<std::string> fault = TakePrinted(killed, last, f);
    if (killed.killedByUs) fault = "the cup run hung";
    if (auto stored = CheckStore(dir, last, f); !fault) fault = stored;
    if (last && !Open(*last)) ++killsAfterTheClose;
    // The next launch, on what the kill left.
    if (!fault) {
      const Run next = Start(s, {cupRun(1, s.seed + 1), {}});
      fault = TakePrinted(next, last, f);
      if (!next.exitedByItself || next.status != 0) {
        fault = "the next launch ended with " + Status(next);
      } else if (auto stored = CheckStore(dir, last, f); !fault) {
        fault = stored;
      }
    }
    Tally(f, fault, what);
  }
  if (syncs == 0) {
    std::cout << "the shim saw no sync of the store: is " << *s.fsyncShim << " preloaded?\n";
    ++f.failed;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::cout << "kill campaign, fsync mode: a cup run of " << matches << " matches (seed " << s.seed
            << ", halves of " << s.halfMinutes << " min) syncs the store " << syncs << " times; "
            << syncs << " kills, one right after each sync, each followed by the next launch, in "
            << static_cast<int>(seconds) << " s; " << f.printedResults
            << " cup results printed and checked, " << f.cupsClosed << " of them closing a cup; "
            << f.killsBeforeAnyStore << " stores found not yet set up; " << killsAfterTheClose
            << " kills after the cup had closed; " << f.decidedButPending
            << " stores with a decided cup still marked pending; " << f.failed
            << " stores lost, damaged, inconsistent or played on\n";
  std::cout << f.held << " passed, " << f.failed << " failed\n";
  return f.failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Settings> settings = ParseArguments(argc, argv);
  if (!settings) return 2;
  const Settings& s = *settings;
  const fs::path dir =
      s.dir ? *s.dir
            : fs::temp_directory_path() / ("sevens-kill-campaign-" + std::to_string(getpid()));
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  const int code = s.fsyncShim ? FsyncKills(s, dir) : RandomKills(s, dir);
  if (!s.dir) fs::remove_all(dir, ec);
  return code;
}
