// The kill campaign: plays cups with sevens-sim on one store and kills it with SIGKILL at random
// moments, as a flat battery or a crashed phone would. After each kill the store must open, pass
// SQLite's integrity check and hold a cup consistent with the last result the runner printed
// and with the store the previous kill left: every result still there with its score, the cup
// never behind, and a cup replaced only once it had closed.
//
//   kill_campaign --sim PATH [--kills N] [--seed S] [--dir DIR] [--half-minutes M]
//                 [--longest-ms MS]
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

struct Settings {
  std::string sim;
  int kills = 1000;
  uint64_t seed = 1;
  std::optional<fs::path> dir;
  int halfMinutes = 1;
  int longestMs = 1500;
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
    } else if (a == "--kills" && number && n >= 1 && n <= 1000000) {
      s.kills = static_cast<int>(n);
    } else if (a == "--seed" && number && n >= 0) {
      s.seed = static_cast<uint64_t>(n);
    } else if (a == "--half-minutes" && number && n >= 0 && n <= 90) {
      s.halfMinutes = static_cast<int>(n);
    } else if (a == "--longest-ms" && number && n >= 1 && n <= 600000) {
      s.longestMs = static_cast<int>(n);
    } else {
      std::cerr << "kill_campaign: bad option " << a << " " << v << "\n";
      return std::nullopt;
    }
  }
  if (s.sim.empty()) {
    std::cerr << "usage: kill_campaign --sim PATH [--kills N] [--seed S] [--dir DIR]"
                 " [--half-minutes M] [--longest-ms MS]\n";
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

struct StoreState {
  std::optional<std::string> broken;  // why the store failed to open or to check
  // A database with nothing in it: the runner was killed after SQLite made the file and before
  // the table was committed. The next launch sets it up as a new store.
  bool empty = false;
  std::map<std::string, long long> ints;
  Cup cup;
};

StoreState ReadStore(const fs::path& file) {
  StoreState state;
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
  const auto get = [&](const std::string& key) {
    const auto it = state.ints.find(key);
    return it == state.ints.end() ? 0 : static_cast<int>(it->second);
  };
  for (int m = 1; m <= kCupMatches; ++m) {
    const std::string k = "match" + std::to_string(m);
    state.cup.teams[m - 1] = get(k + "TeamIndex");
    state.cup.scores[m - 1] = {get(k + "score1"), get(k + "score2")};
  }
  state.cup.matchNumber = get("matchNumber");
  state.cup.pending = get("HasPendingCup") == 1;
  return state;
}

bool Unplayed(const std::array<int, 2>& score) { return score[0] == -1 && score[1] == -1; }

// What is wrong with the store after the last printed cup `last`; nothing if it is consistent.
std::optional<std::string> Inconsistency(const Cup& last, const Cup& stored) {
  const bool freshCup = stored.pending && stored.matchNumber == 1 &&
                        std::all_of(stored.scores.begin(), stored.scores.end(), Unplayed);
  if (stored.teams != last.teams || (!last.pending && freshCup)) {
    if (last.pending) return "the cup of the last printed result was replaced before it closed";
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
  if (!last.pending && stored.pending) return "a closed cup is pending again";
  return std::nullopt;
}

struct Run {
  std::vector<nlohmann::json> cups;  // the cup of every complete line printed
  bool exitedByItself = false;
  int status = 0;
};

// Starts the runner, kills it after `killAfter` and collects what it printed up to the kill.
Run PlayAndKill(const Settings& s, const fs::path& dir, uint64_t seed,
                std::chrono::milliseconds killAfter) {
  Run run;
  int fds[2];
  if (pipe(fds) != 0) {
    perror("pipe");
    std::exit(2);
  }
  const std::string seedText = std::to_string(seed);
  const std::string half = std::to_string(s.halfMinutes);
  const pid_t pid = fork();
  if (pid == 0) {
    // A group of its own, so the kill reaches whatever the runner may have started.
    setpgid(0, 0);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    freopen("/dev/null", "w", stderr);
    execl(s.sim.c_str(), s.sim.c_str(), "--mode", "cup", "--matches", "1000000", "--data-dir",
          dir.c_str(), "--seed", seedText.c_str(), "--half-minutes", half.c_str(), "--json",
          static_cast<char*>(nullptr));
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
  const Clock::time_point deadline = Clock::now() + killAfter;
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
  setpgid(pid, pid);
  kill(-pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  // Whole lines written before the kill were printed; a torn last line was not.
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) take(buffer, n);
  close(fds[0]);
  run.exitedByItself = !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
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

bool BrokenFileBeside(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".broken-") != std::string::npos) return true;
  }
  return false;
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
  const fs::path file = dir / "prefs.sqlite";

  std::mt19937_64 random(s.seed);
  std::uniform_int_distribution<int> moment(0, s.longestMs);
  std::optional<Cup> last;
  int held = 0, failed = 0, printedResults = 0, cupsClosed = 0, killsBeforeAnyStore = 0;
  const Clock::time_point start = Clock::now();
  for (int k = 1; k <= s.kills; ++k) {
    const auto after = std::chrono::milliseconds(moment(random));
    const Run run = PlayAndKill(s, dir, s.seed * 1000003 + static_cast<uint64_t>(k), after);
    for (const nlohmann::json& cup : run.cups) {
      last = FromJson(cup);
      ++printedResults;
      cupsClosed += last->pending ? 0 : 1;
    }
    std::optional<std::string> fault;
    if (run.exitedByItself) {
      fault = "the runner ended by itself with status " + std::to_string(run.status);
    } else if (!fs::exists(file)) {
      if (last) fault = "the store is gone";
      ++killsBeforeAnyStore;
    } else {
      const StoreState state = ReadStore(file);
      if (state.broken) {
        fault = "the store " + *state.broken;
      } else if (state.empty) {
        if (last) fault = "the store is empty";
        ++killsBeforeAnyStore;
      } else if (BrokenFileBeside(dir)) {
        fault = "the store was moved aside as damaged";
      } else {
        if (last) fault = Inconsistency(*last, state.cup);
        // What a kill left in the store is what the next launch plays on from: later stores
        // must hold it too. It also knows of a match that ended, and maybe closed the cup, just
        // before the kill stopped the runner from printing it.
        if (!fault) last = state.cup;
      }
    }
    if (fault) {
      ++failed;
      std::cout << "kill " << k << " after " << after.count() << " ms: " << *fault << "\n";
    } else {
      ++held;
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::cout << "kill campaign: " << s.kills << " kills at 0-" << s.longestMs << " ms in "
            << static_cast<int>(seconds) << " s; " << printedResults
            << " cup results printed and checked, " << cupsClosed << " of them closing a cup; "
            << killsBeforeAnyStore << " kills before the store was set up; " << failed
            << " stores lost, damaged or inconsistent\n";
  std::cout << held << " passed, " << failed << " failed\n";
  if (!s.dir) fs::remove_all(dir, ec);
  return failed == 0 ? 0 : 1;
}
