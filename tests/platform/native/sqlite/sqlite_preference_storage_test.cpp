/*
 * Drives a PreferenceStore through its SQLite file and checks what ends up on disk, in memory and
 * in the log. The usual path is to open a store with OpenStore, set values, call Save(), open the
 * same folder again and compare with ExpectHolds. Around that path the tests place locks held by a
 * raw sqlite3 connection, write faults inside a forked child, and damaged or half-made files. A
 * ScopedLogCapture has to exist before the step whose messages it checks, and a Save() meant to
 * succeed after a failed one needs WaitForRetry first.
 */
#include "platform/native/sqlite/sqlite_preference_storage.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string_view>
#include <thread>
#include <variant>

#include "engine/core/log.h"
#include "tests/platform/native/sqlite/sqlite_store.h"
#include "tests/test_dir.h"

namespace sevens {
namespace {

namespace fs = std::filesystem;
using Value = std::variant<int, float, std::string>;

// A variant holds one alternative at a time, so one of the three setters runs, and the stored type
// is the type of the variant.
void Put(PreferenceStore& store, const std::string& key, const Value& value) {
  if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
  if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
  if (const std::string* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

// Reads the key back through every getter: the one of its type must give the value bit for bit,
// the others their defaults.
void ExpectHolds(const PreferenceStore& store, const std::string& key, const Value& value) {
  SCOPED_TRACE("key '" + key + "'");
  ASSERT_TRUE(store.HasKey(key));
  const int* i = std::get_if<int>(&value);
  const float* f = std::get_if<float>(&value);
  const std::string* s = std::get_if<std::string>(&value);
  // The fallbacks -7 and "none" differ from what a conversion would give. A stored string "42"
  // must read as -7 through GetInt, not 42. A test value equal to a fallback would weaken this
  // check.
  EXPECT_EQ(store.GetInt(key, -7), i ? *i : -7);
  if (f) {
    const float got = store.GetFloat(key, -7.0f);
    // Comparing bytes tells -0.0f from 0.0f, which == would call equal. NaN passes on isnan alone,
    // so its payload bits may change on the way through the file.
    EXPECT_TRUE(std::memcmp(&got, f, sizeof got) == 0 || (std::isnan(got) && std::isnan(*f)))
        << got << " != " << *f;
  } else {
    EXPECT_EQ(store.GetFloat(key, -7.0f), -7.0f);
  }
  EXPECT_EQ(store.GetString(key, "none"), s ? *s : "none");
}

// "prefs.sqlite.broken-" then the time as 20261226T053700Z, and "-N" when that name was taken.
// (Matched by hand: GCC 12 warns from inside <regex> when the suite is built with sanitizers.)
bool IsBrokenFileName(std::string_view name) {
  constexpr std::string_view prefix = "prefs.sqlite.broken-";
  auto digits = [&](size_t from, size_t count) {
    // The range is checked before indexing, so a name that ends early is refused instead of read
    // past its end.
    if (from + count > name.size()) return false;
    for (size_t i = from; i < from + count; ++i) {
      if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
  };
  if (!name.starts_with(prefix)) return false;
  const size_t at = prefix.size();
  // After the 20-character prefix come 8 digits, 'T' at index 28, 6 digits and 'Z' at index 35, 16
  // characters in all. The size test has to stand before the direct indexing of 'T' and 'Z'.
  if (!digits(at, 8) || name.size() < at + 16 || name[at + 8] != 'T' || !digits(at + 9, 6) ||
      name[at + 15] != 'Z') {
    return false;
  }
  // The name may end here or go on with "-" and at least one digit. A "-wal" file moved along with
  // the broken one fails the digit test, so BrokenFiles does not count it as a second broken file.
  const size_t rest = at + 16;
  return rest == name.size() ||
         (name[rest] == '-' && rest + 1 < name.size() && digits(rest + 1, name.size() - rest - 1));
}

std::vector<fs::path> BrokenFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (IsBrokenFileName(entry.path().filename().string())) found.push_back(entry.path());
  }
  return found;
}

// All parts must occur in the same error record; parts spread over several records do not count.
bool LoggedError(ScopedLogCapture& log, const std::vector<std::string>& parts) {
  for (const LogRecord& record : log.sink().Records()) {
    if (record.level != LogLevel::Error) continue;
    bool all = true;
    for (const std::string& part : parts) all = all && record.text.find(part) != std::string::npos;
    if (all) return true;
  }
  return false;
}

bool LoggedAnyError(ScopedLogCapture& log) {
  for (const LogRecord& record : log.sink().Records()) {
    if (record.level == LogLevel::Error) return true;
  }
  return false;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  // The temporary stream is destroyed at the end of the statement, which flushes and closes it, so
  // the bytes are in the file when the function returns.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SqlitePreferenceStorage, ValuesSurviveReopenWithTheirTypes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::pair<std::string, Value> cases[] = {
      {"int", 42},
      {"int.min", std::numeric_limits<int>::min()},
      {"int.max", std::numeric_limits<int>::max()},
      {"zero", 0},
      {"float", 0.1f},
      {"float.whole", 3.0f},  // must not come back as the integer 3
      {"float.negzero", -0.0f},
      {"float.max", std::numeric_limits<float>::max()},
      {"float.denormal", std::numeric_limits<float>::denorm_min()},
      {"float.inf", -inf},
      {"float.nan", nan},
      {"string.number", std::string("42")},  // must not come back as the integer 42
      {"string.empty", std::string()},
      {"string.utf8", std::string("Jogador nº 7 — ⚽")},
      {"string.nul", std::string("a\0b", 3)},
      {"string.long", std::string(200000, 'z')},
      {"", std::string("empty key")},
      {std::string("k\0ey", 4), 5},
      {"it's'); DROP TABLE prefs; --", 1},
  };
  TestDir dir;
  // Neither folder level exists yet, so opening a store here also covers creating them.
  const fs::path dataDir = dir.path() / "nested" / "sevens";
  {
    // The inner scope ends the first store, so the values checked below can only have come from
    // the file.
    PreferenceStore store = OpenStore(dataDir);
    for (const auto& [key, value] : cases) Put(store, key, value);
    ASSERT_TRUE(store.Save());
  }
  ScopedLogCapture log;
  PreferenceStore store = OpenStore(dataDir);
  EXPECT_FALSE(LoggedAnyError(log));
  for (const auto& [key, value] : cases) ExpectHolds(store, key, value);
  EXPECT_FALSE(store.HasKey("absent"));
  EXPECT_EQ(store.GetInt("absent"), 0);
  EXPECT_EQ(store.GetFloat("absent"), 0.0f);
  EXPECT_EQ(store.GetString("absent"), "");
  EXPECT_TRUE(BrokenFiles(dataDir).empty());
}

TEST(SqlitePreferenceStorage, ReplacementsAndDeletionsPersistOnlyOnceSaved) {
  TestDir dir;
  {
    PreferenceStore store = OpenStore(dir.path());
    store.SetInt("volume", 8);
    store.SetString("team", "Porto");
    store.SetFloat("sensitivity", 1.5f);
    store.SetInt("doomed", 1);
    ASSERT_TRUE(store.Save());

    store.SetString("volume", "loud");  // another type replaces the value
    store.DeleteKey("doomed");
    store.SetInt("fresh", 3);
    ASSERT_TRUE(store.Save());

    // Gone with the store: never saved.
    store.SetString("team", "Lyon");
    store.DeleteKey("sensitivity");
    store.SetInt("unsaved", 9);
  }
  {
    PreferenceStore store = OpenStore(dir.path());
    ExpectHolds(store, "volume", std::string("loud"));
    ExpectHolds(store, "team", std::string("Porto"));
    ExpectHolds(store, "sensitivity", 1.5f);
    ExpectHolds(store, "fresh", 3);
    EXPECT_FALSE(store.HasKey("doomed"));
    EXPECT_FALSE(store.HasKey("unsaved"));

    // Deleting everything is also just a change in memory until the Save() that follows; the
    // reopen below checks that it reached the file.
    store.DeleteAll();
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore store = OpenStore(dir.path());
  for (const char* key : {"volume", "team", "sensitivity", "fresh"})
    EXPECT_FALSE(store.HasKey(key));
}

int ErrorCount(ScopedLogCapture& log) {
  int n = 0;
  // The comparison adds 1 for an error record and 0 for any other level.
  for (const LogRecord& record : log.sink().Records()) n += record.level == LogLevel::Error;
  return n;
}

void WaitForRetry() {
  // Sleeps a little past the retry interval, so that the next Save() really tries the file again.
  // Call it after the fault is lifted; without it, a Save() soon after a failure may still report
  // false.
  std::this_thread::sleep_for(PreferenceStore::kRetryInterval + std::chrono::milliseconds(50));
}

TEST(SqlitePreferenceStorage, FailedSaveKeepsValuesAndSucceedsLater) {
  TestDir dir;
  const fs::path file = dir.path() / SqlitePreferenceStorage::kFileName;
  PreferenceStore store = OpenStore(dir.path());
  store.SetInt("goals", 7);
  ASSERT_TRUE(store.Save());

  // Another copy of the game holding the write lock for longer than the store waits.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, whereas a plain BEGIN would take none until its
  // first statement. Readers are not shut out, so only saving is blocked.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.SetInt("goals", 8);
  store.SetString("keeper", "Rui");
  {
    // This capture ends with the block, so the error count covers the failed saves alone and the
    // message about recovery is looked for in a capture of its own.
    ScopedLogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(LoggedError(log, {file.string(), "locked", "will not be saved"}));
    ASSERT_TRUE(store.problem());
    // Said once: a screen saving on every frame must not fill the log.
    store.SetInt("goals", 9);
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(store.Save());
    EXPECT_EQ(ErrorCount(log), 1);
  }
  // The failed saves must not lose anything in memory: goals was 7 on disk, then 8, then 9 while
  // locked, and 9 is what the later save has to write.
  ExpectHolds(store, "goals", 9);
  ExpectHolds(store, "keeper", std::string("Rui"));
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  WaitForRetry();
  {
    ScopedLogCapture log;
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(log.Contains("saved to " + file.string() + " again"));
  }
  EXPECT_FALSE(store.problem());
  // The right-hand side is evaluated first, so the new store reads the file while the old one is
  // still open, and only then takes its place.
  store = OpenStore(dir.path());
  ExpectHolds(store, "goals", 9);
  ExpectHolds(store, "keeper", std::string("Rui"));
}

TEST(SqlitePreferenceStorage, StoreOpenedWhileAnotherProcessWritesKeepsItsCupAndSavesOnceFree) {
  TestDir dir;
  const fs::path file = dir.path() / SqlitePreferenceStorage::kFileName;
  {
    PreferenceStore store = OpenStore(dir.path());
    store.SetInt("matchNumber", 3);
    ASSERT_TRUE(store.Save());
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // Here the lock is in place before the store opens. It holds off writers only, so the store can
  // still read matchNumber 3 and must not take the file for a damaged one.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  ScopedLogCapture log;
  PreferenceStore store = OpenStore(dir.path());
  ExpectHolds(store, "matchNumber", 3);
  store.SetInt("matchNumber", 4);
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(ErrorCount(log), 1);
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  WaitForRetry();
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(BrokenFiles(dir.path()).empty());
  // Reading through a fresh store proves that 4 reached the file, not just the memory of the store
  // that saved it.
  ExpectHolds(OpenStore(dir.path()), "matchNumber", 4);
}

// A store locked by another process as the run starts cannot even be read: the run starts empty
// and works its values out from nothing, so none of those may go over what the file holds; what
// the player chooses does, once the file is free, all through the run.
TEST(SqlitePreferenceStorage, StoreLockedAtStartTakesOnlyThePlayersChoicesOnceFree) {
  using By = PreferenceStore::SetBy;
  TestDir dir;
  const fs::path file = dir.path() / SqlitePreferenceStorage::kFileName;
  {
    PreferenceStore store = OpenStore(dir.path());
    store.SetInt("goals", 7);
    store.SetString("cup", "group A");
    store.SetInt("doomed", 1);
    store.SetInt("music", 1);
    ASSERT_TRUE(store.Save());
  }
  // An exclusive lock shuts out readers too, even in WAL mode.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  ScopedLogCapture log;
  PreferenceStore store = OpenStore(dir.path());
  EXPECT_TRUE(LoggedError(log, {file.string(), "in use", "will not be saved"}));
  // Being unable to read is a different state from having found an empty store, and it decides
  // which values a later save may write.
  EXPECT_TRUE(store.startedUnseen());
  EXPECT_FALSE(store.HasKey("goals"));
  // A setter called without SetBy counts as the game's own value. So goals and doomed must leave
  // the file alone, while music and followed, set by the player, are due to be written.
  store.SetInt("goals", 1);
  store.SetInt("doomed", 2);
  store.DeleteKey("doomed");
  store.SetInt("music", 0, By::Player);
  store.SetString("followed", "true", By::Player);
  store.SetInt("sound", 0, By::Player);
  // The last setter decides: the player's 0 for sound is replaced by the game's 1, so sound is no
  // longer a player's choice and must not appear in the file.
  store.SetInt("sound", 1);  // the game's value last
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(ErrorCount(log), 1);
  // Closing the connection rolls back its open transaction and releases the lock, so no ROLLBACK
  // is needed here.
  sqlite3_close(other);
  EXPECT_TRUE(BrokenFiles(dir.path()).empty());

  WaitForRetry();
  // Save() reports success although goals stays unwritten: in memory it is 1, on disk still 7.
  // Holding back the game's values is not counted as a failure.
  ASSERT_TRUE(store.Save());
  ExpectHolds(store, "goals", 1);
  EXPECT_FALSE(store.HasKey("cup")) << "the run keeps its own view";
  {
    PreferenceStore reopened = OpenStore(dir.path());
    ExpectHolds(reopened, "goals", 7);
    ExpectHolds(reopened, "cup", std::string("group A"));
    // The run set doomed to 2 and then deleted it, both as the game, so neither the new value nor
    // the deletion may touch the saved 1.
    ExpectHolds(reopened, "doomed", 1);
    ExpectHolds(reopened, "music", 0);
    ExpectHolds(reopened, "followed", std::string("true"));
    EXPECT_FALSE(reopened.HasKey("sound"));
  }
  // Later in the same run: still the player's choices only.
  store.SetInt("goals", 2);
  store.SetInt("music", 1, By::Player);
  ASSERT_TRUE(store.Save());
  PreferenceStore reopened = OpenStore(dir.path());
  ExpectHolds(reopened, "goals", 7);
  ExpectHolds(reopened, "music", 1);
}

// Runs `body` in a child process, as an unprivileged user when the tests run as root (root
// writes whatever the permissions say). The child's failures come back as text.
std::string InChild(const fs::path& dir, const std::function<std::string()>& body) {
  constexpr uid_t kNobody = 65534;
  if (geteuid() == 0) {
    // Ownership is handed over before the fork, while there is still the right to do so. The child
    // needs it because only the owner may chmod a file. The iterator does not yield the folder
    // itself, hence the separate chown after the loop.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (chown(entry.path().c_str(), kNobody, kNobody) != 0) return "cannot chown";
    if (chown(dir.c_str(), kNobody, kNobody) != 0) return "cannot chown";
  }
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid < 0) return "cannot fork";
  if (pid == 0) {
    close(fds[0]);
    std::string failure;
    // The group has to go first: once the user id is dropped, the process may no longer change its
    // group.
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      failure = "cannot drop root";
    } else {
      failure = body();
    }
    const ssize_t written = write(fds[1], failure.data(), failure.size());
    // _exit ends the child without running the exit handlers and destructors it shares with the
    // parent after the fork, so the test program does not finish twice. Status 3 marks a report
    // that could not be written in full.
    _exit(written == static_cast<ssize_t>(failure.size()) ? 0 : 3);
  }
  // The parent must give up its copy of the write end, or read would wait forever instead of
  // returning 0 when the child ends.
  close(fds[1]);
  std::string failure;
  char buffer[512];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) failure.append(buffer, n);
  close(fds[0]);
  int status = 0;
  // Waiting comes after the pipe has been drained. The other way round, a child with a long report
  // could block on a full pipe while the parent waits for it to end.
  waitpid(pid, &status, 0);
  // A child that crashes may leave no text at all, so its status is added; otherwise an empty
  // string would pass for success.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    failure += " (the child ended with status " + std::to_string(status) + ")";
  return failure;
}

// A fault that stops writing and the step that lifts it again.
struct Fault {
  const char* name;
  bool beforeOpen;  // in place when the store opens, or arising during play
  std::function<void(const fs::path& dir, const fs::path& file)> apply;
  std::function<void(const fs::path& dir, const fs::path& file)> lift;
};

void SetFileSizeLimit(rlim_t limit) {
  rlimit now{};
  getrlimit(RLIMIT_FSIZE, &now);
  // Only the soft limit changes. An unprivileged process may raise it again up to the hard limit,
  // but could not raise a lowered hard limit, and then the fault could not be lifted.
  now.rlim_cur = limit;
  setrlimit(RLIMIT_FSIZE, &now);
}

const Fault kFaults[] = {
    {"read-only file", true,
     [](const fs::path&, const fs::path& file) { chmod(file.c_str(), 0444); },
     [](const fs::path&, const fs::path& file) { chmod(file.c_str(), 0644); }},
    {"read-only folder", true,
     [](const fs::path& dir, const fs::path&) { chmod(dir.c_str(), 0555); },
     [](const fs::path& dir, const fs::path&) { chmod(dir.c_str(), 0755); }},
    // Past the size limit every write fails as on a full disk (EFBIG instead of ENOSPC).
    {"full disk", true, [](const fs::path&, const fs::path&) { SetFileSizeLimit(0); },
     [](const fs::path&, const fs::path&) { SetFileSizeLimit(RLIM_INFINITY); }},
    {"disk filling up during play", false,
     [](const fs::path&, const fs::path&) { SetFileSizeLimit(0); },
     [](const fs::path&, const fs::path&) { SetFileSizeLimit(RLIM_INFINITY); }},
};

// A failed gtest check in the forked child would be recorded only in the child's copy of the
// results. Returning the failure as text lets InChild carry it to the parent. The do-while makes
// the macro a single statement, usable as a loop body.
#define CHILD_EXPECT(cond)                                                            \
  do {                                                                                \
    if (!(cond)) return std::string("line ") + std::to_string(__LINE__) + ": " #cond; \
  } while (0)

TEST(SqlitePreferenceStorage, UnwritableStoreKeepsItsFileAndItsCupAndSavesOnceItCan) {
  // By default this signal kills a process that writes past its size limit. Ignored, the write
  // fails with an error the store can handle. The forked children inherit the setting.
  signal(SIGXFSZ, SIG_IGN);
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    TestDir dir;
    const fs::path file = dir.path() / SqlitePreferenceStorage::kFileName;
    {
      PreferenceStore store = OpenStore(dir.path());
      store.SetInt("HasPendingCup", 1);
      store.SetInt("matchNumber", 3);
      store.SetString("message", "group A");
      ASSERT_TRUE(store.Save());
    }
    // The snapshot is taken once the store is gone, and is what the file must still equal after
    // the failed saves.
    const std::string bytes = ReadFile(file);
    // The fault is applied inside the child, so a lowered size limit ends with that process and
    // does not hinder the test program or the next fault.
    const std::string failure = InChild(dir.path(), [&]() -> std::string {
      if (fault.beforeOpen) fault.apply(dir.path(), file);
      ScopedLogCapture log;
      PreferenceStore store = OpenStore(dir.path());
      // For a fault that arises during play the store opens normally and the trouble starts here,
      // before the first save.
      if (!fault.beforeOpen) fault.apply(dir.path(), file);
      CHILD_EXPECT(store.GetInt("HasPendingCup") == 1);
      CHILD_EXPECT(store.GetInt("matchNumber") == 3);
      CHILD_EXPECT(store.GetString("message") == "group A");
      store.SetInt("matchNumber", 4);
      for (int frame = 0; frame < 5; ++frame) CHILD_EXPECT(!store.Save());
      CHILD_EXPECT(store.problem().has_value());
      CHILD_EXPECT(ErrorCount(log) == 1);
      CHILD_EXPECT(LoggedError(log, {file.string(), "will not be saved"}));
      CHILD_EXPECT(!log.Contains("damaged"));
      // A save that fails must leave the database file byte for byte as it was, not half
      // rewritten.
      CHILD_EXPECT(ReadFile(file) == bytes);
      fault.lift(dir.path(), file);
      WaitForRetry();
      CHILD_EXPECT(store.Save());
      CHILD_EXPECT(!store.problem());
      return "";
    });
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(BrokenFiles(dir.path()).empty());
    // The parent opens the file after the child has ended, so this checks that the late save is
    // really on disk, together with the values the child did not touch.
    PreferenceStore store = OpenStore(dir.path());
    ExpectHolds(store, "matchNumber", 4);
    ExpectHolds(store, "HasPendingCup", 1);
    ExpectHolds(store, "message", std::string("group A"));
  }
}

TEST(SqlitePreferenceStorage, SavingWhatTheFileAlreadyHoldsLeavesTheDiskAlone) {
  TestDir dir;
  const fs::path file = dir.path() / SqlitePreferenceStorage::kFileName;
  PreferenceStore store = OpenStore(dir.path());
  // NaN compares unequal to itself, so a store that looked for changes with == would write it
  // again on every frame.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  store.SetInt("lost", 0);
  store.SetFloat("volume", nan);
  store.SetFloat("zero", 0.0f);
  store.SetString("message", "Sorry!");
  ASSERT_TRUE(store.Save());

  // Another connection sees a new data version after every commit it did not make itself.
  sqlite3* watcher = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &watcher), SQLITE_OK);
  // The number means something only when compared with another one from the same connection, which
  // is why watcher stays open for the whole test. A query that yields no row gives -1.
  const auto version = [&] {
    sqlite3_int64 v = -1;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(watcher, "PRAGMA data_version", -1, &stmt, nullptr);
    if (sqlite3_step(stmt) == SQLITE_ROW) v = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return v;
  };
  const fs::path wal = file.string() + "-wal";
  const sqlite3_int64 before = version();
  // The log can be reused from its start after a checkpoint without growing, so the size alone
  // could miss a write; the time is compared as well.
  const auto walSize = fs::file_size(wal);
  const auto walTime = fs::last_write_time(wal);
  // A dialog up for a second: every frame writes what the store holds and saves.
  for (int frame = 0; frame < 60; ++frame) {
    store.SetInt("lost", 0);
    store.SetFloat("volume", nan);
    store.SetFloat("zero", 0.0f);
    store.SetString("message", "Sorry!");
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(version(), before);
  EXPECT_EQ(fs::file_size(wal), walSize);
  EXPECT_EQ(fs::last_write_time(wal), walTime);

  // Each of these is a change and is written.
  for (auto change : std::initializer_list<std::function<void()>>{
           [&] { store.SetFloat("zero", -0.0f); },
           [&] { store.SetInt("message", 0); },
           [&] { store.DeleteKey("lost"); },
       }) {
    // The version is read anew for each change, since the one before has already moved it. The
    // first change is visible only if floats are compared by their bits, as -0.0f == 0.0f; the
    // second puts an integer where a string was, under the same key.
    const sqlite3_int64 was = version();
    change();
    ASSERT_TRUE(store.Save());
    EXPECT_NE(version(), was);
  }
  sqlite3_close(watcher);
}

TEST(SqlitePreferenceStorage, CopyTakesTheFileAsSavedEvenWhileItIsOpen) {
  TestDir dir;
  const fs::path from = dir.path() / "game";
  const fs::path to = dir.path() / "copy";
  // No file yet: the copy is an empty folder, and an older copy there is gone.
  fs::create_directories(to);
  // The older copy is not even a database, so it has to be removed, not read or updated.
  WriteFile(to / SqlitePreferenceStorage::kFileName, "an older copy");
  ASSERT_EQ(SqlitePreferenceStorage::CopyFile(from, to), std::nullopt);
  EXPECT_TRUE(fs::is_directory(to));
  EXPECT_FALSE(fs::exists(to / SqlitePreferenceStorage::kFileName));

  PreferenceStore store = OpenStore(from);
  store.SetInt("matchNumber", 5);
  ASSERT_TRUE(store.Save());
  store.SetInt("matchNumber", 6);  // not saved: not on disk, not in the copy
  ASSERT_EQ(SqlitePreferenceStorage::CopyFile(from, to), std::nullopt);
  ExpectHolds(OpenStore(to), "matchNumber", 5);
  // The store being copied must come through unharmed: it can still save its pending 6 after the
  // copy was made.
  EXPECT_TRUE(store.Save());
}

// A kill while SQLite was setting the file up leaves part of it written and its rollback journal
// beside it. The copy still takes it, and leaves it as it was for the game to roll back.
TEST(SqlitePreferenceStorage, CopyTakesAFileWhoseSetUpWasCutShort) {
  TestDir dir;
  const fs::path held = dir.path() / "held";
  const fs::path from = dir.path() / "game";
  const fs::path to = dir.path() / "copy";
  {
    PreferenceStore store = OpenStore(held);
    store.SetInt("matchNumber", 5);
    ASSERT_TRUE(store.Save());
  }
  // The file and its journal as a connection that has spilled pages of a transaction into the
  // file has them: copied while it holds them, so that the copies hold what a kill would leave.
  const fs::path heldFile = held / SqlitePreferenceStorage::kFileName;
  const fs::path file = from / SqlitePreferenceStorage::kFileName;
  const fs::path journal = file.string() + "-journal";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(heldFile.c_str(), &db), SQLITE_OK);
  // Leaving WAL mode makes SQLite use a rollback journal. The 300 rows of 3000 bytes come to
  // 900000 bytes, far more than a cache of 2 pages can hold, so SQLite has to write uncommitted
  // pages into the file before any commit.
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 2; BEGIN;"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                         " WHERE i < 300) INSERT INTO prefs SELECT 'pad' || i, zeroblob(3000)"
                         " FROM n;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Both copies have to be made between BEGIN and ROLLBACK, because the rollback restores the held
  // file and removes its journal.
  fs::create_directories(from);
  fs::copy_file(heldFile, file);
  fs::copy_file(heldFile.string() + "-journal", journal);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  const std::string bytes = ReadFile(file);
  const std::string journalBytes = ReadFile(journal);

  ASSERT_EQ(SqlitePreferenceStorage::CopyFile(from, to), std::nullopt);
  // Taking the copy must not roll back the source: file and journal both stay as they were.
  EXPECT_EQ(ReadFile(file), bytes);
  EXPECT_EQ(ReadFile(journal), journalBytes);
  ScopedLogCapture log;
  PreferenceStore copy = OpenStore(to);
  EXPECT_FALSE(LoggedAnyError(log));
  ExpectHolds(copy, "matchNumber", 5);
  // The pad rows belong to the transaction that never committed, so seeing one would mean the
  // journal was not applied to the copy.
  EXPECT_FALSE(copy.HasKey("pad1"));
  // Opening the source lets SQLite roll it back and so changes its files, which is why this comes
  // after the byte comparisons.
  ExpectHolds(OpenStore(from), "matchNumber", 5);
}

TEST(SqlitePreferenceStorage, UnusableDataDirectoryNeverThrows) {
  TestDir dir;
  // A plain file stands where the data folder should be, so no database can be created under this
  // path. The store must still work in memory, and the file must keep its text.
  const fs::path notADir = dir.path() / "file";
  WriteFile(notADir, "player notes");
  ScopedLogCapture log;
  PreferenceStore store = OpenStore(notADir);
  EXPECT_TRUE(LoggedError(log, {notADir.string()}));
  store.SetInt("n", 1);
  ExpectHolds(store, "n", 1);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(ReadFile(notADir), "player notes");
}

// A store big enough to span many pages, so that damage in its middle hits real data.
void FillStore(const fs::path& dir) {
  PreferenceStore store = OpenStore(dir);
  // Clears what an earlier round saved, such as the key "after", so the damaged store holds just
  // these 200 keys. Their values alone are 100000 bytes, more than 24 pages of 4096.
  store.DeleteAll();
  for (int i = 0; i < 200; ++i)
    store.SetString("key" + std::to_string(i), std::string(500, 'a' + i % 26));
  ASSERT_TRUE(store.Save());
}

void ExecOn(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // The connection is closed before the caller opens a store, so it leaves no lock behind.
  sqlite3_close(db);
}

struct Damage {
  const char* name;
  void (*apply)(const fs::path& dir, const fs::path& file);
  bool withLog;  // also leave a -wal beside the file, which must move along with it
};

const Damage kDamages[] = {
    {"garbage",
     [](const fs::path&, const fs::path& file) {
       // The fixed seed gives the same bytes on every run, so a failure can be repeated.
       std::mt19937 random(7);
       std::string bytes(8192, '\0');
       for (char& c : bytes) c = static_cast<char>(random());
       WriteFile(file, bytes);
     },
     true},
    {"truncated in the middle",
     [](const fs::path& dir, const fs::path& file) {
       FillStore(dir);
       // The extra 100 bytes put the cut inside a page. A file of 40 pages, 163840 bytes, is cut
       // to 82020, which is 20 whole pages and a piece of the next.
       fs::resize_file(file, fs::file_size(file) / 2 + 100);
     },
     false},
    {"zeroed page",
     [](const fs::path& dir, const fs::path& file) {
       FillStore(dir);
       const std::uintmax_t pages = fs::file_size(file) / 4096;
       ASSERT_GT(pages, 8u);
       // Opening for both input and output keeps the contents; output alone would truncate the
       // file to nothing.
       std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
       // Dividing before multiplying lands on a page boundary: with 41 pages the offset is 20 *
       // 4096 = 81920, so exactly one page in the middle is blanked.
       out.seekp(static_cast<std::streamoff>(pages / 2 * 4096));
       out << std::string(4096, '\0');
     },
     false},
    {"foreign database",
     [](const fs::path&, const fs::path& file) {
       // The result is a sound SQLite database without the prefs table, so the store has to look
       // at the contents, not just at whether the file opens.
       fs::remove(file);
       ExecOn(file, "CREATE TABLE scores(name TEXT, points INTEGER)");
     },
     false},
    {"blob value",
     [](const fs::path& dir, const fs::path& file) {
       FillStore(dir);
       // The database stays intact, but a blob is neither of the integer, float or string kinds a
       // preference can have.
       ExecOn(file, "INSERT INTO prefs VALUES('odd', x'00ff')");
     },
     false},
    {"directory in the way",
     [](const fs::path&, const fs::path& file) {
       fs::remove(file);
       // The subfolder keeps the directory from being empty, so a plain remove would fail on it;
       // it has to be renamed.
       fs::create_directories(file / "inside");
     },
     false},
};

TEST(SqlitePreferenceStorage, DamagedFileIsMovedAsideAndStoreStartsEmpty) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    TestDir dir;
    const fs::path file = dir.path() / SqlitePreferenceStorage::kFileName;
    const std::string wal = "not a log";
    std::set<fs::path> broken;
    // Twice, so the second broken file needs a name of its own within the same second.
    for (int round = 1; round <= 2; ++round) {
      // In the second round the damage hits the file that the first round's store had made and
      // saved to.
      damage.apply(dir.path(), file);
      if (damage.withLog) WriteFile(fs::path(file.string() + "-wal"), wal);
      ScopedLogCapture log;
      PreferenceStore store = OpenStore(dir.path());
      EXPECT_FALSE(store.HasKey("key0"));
      EXPECT_FALSE(store.HasKey("after"));

      const std::vector<fs::path> found = BrokenFiles(dir.path());
      // One broken file per round: the one from the first round must still be there after the
      // second.
      ASSERT_EQ(found.size(), static_cast<size_t>(round));
      fs::path moved;
      // The listing has no fixed order, so the new file is recognised as the one not seen in an
      // earlier round.
      for (const fs::path& path : found) {
        if (!broken.count(path)) moved = path;
      }
      broken.insert(moved);
      EXPECT_TRUE(LoggedError(log, {file.string(), moved.string()}));
      ASSERT_TRUE(store.movedAside());
      EXPECT_EQ(store.movedAside()->to, moved.string());
      EXPECT_FALSE(store.movedAside()->why.empty());
      if (damage.withLog) {
        // The log must keep its contents and take the moved file's name with "-wal" added. Left
        // behind, it would lie beside the new database under the name SQLite expects for that
        // one's own log.
        EXPECT_EQ(ReadFile(fs::path(moved.string() + "-wal")), wal);
      }

      store.SetString("after", "repair");
      ASSERT_TRUE(store.Save());
    }
    ScopedLogCapture log;
    PreferenceStore store = OpenStore(dir.path());
    EXPECT_FALSE(LoggedAnyError(log));
    ExpectHolds(store, "after", std::string("repair"));
  }
}

// The key that makes a file damaged came from the file: the report quotes it as one line of
// plain text.
TEST(SqlitePreferenceStorage, TheKeyNamedInADamageReportCannotForgeALogLine) {
  // The control characters must come out escaped: char(10) as \x0a and char(27) as \x1b. The
  // second key also holds 3000000000, above the largest 32-bit int, 2147483647, so it is the value
  // and not the key that makes the file damaged.
  const struct {
    const char* sql;
    const char* quoted;
  } cases[] = {
      {"INSERT INTO prefs VALUES('odd' || char(10) || '[error] forged', x'00ff')",
       "key 'odd\\x0a[error] forged' holds a blob"},
      {"INSERT INTO prefs VALUES(char(27) || '[2Jwipe', 3000000000)",
       "key '\\x1b[2Jwipe' holds an integer out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quoted);
    TestDir dir;
    FillStore(dir.path());
    ExecOn(dir.path() / SqlitePreferenceStorage::kFileName, c.sql);
    ScopedLogCapture log;
    PreferenceStore store = OpenStore(dir.path());
    EXPECT_TRUE(LoggedError(log, {c.quoted}));
    // Every record is searched, not just the one that matched, so a raw newline or escape
    // character is caught in whichever message quotes the key.
    for (const LogRecord& record : log.sink().Records()) {
      EXPECT_EQ(record.text.find_first_of("\n\x1b"), std::string::npos) << record.text;
    }
  }
}

// A launch killed while SQLite was making the file leaves a database with nothing in it, or an
// empty file: nothing was ever saved there, so it is a new store, neither damaged nor moved aside.
TEST(SqlitePreferenceStorage, AFileKilledWhileItWasBeingMadeBecomesANewStore) {
  const struct {
    const char* name;
    void (*make)(const fs::path& file);
  } cases[] = {
      {"an empty database in WAL mode",
       [](const fs::path& file) { ExecOn(file, "PRAGMA journal_mode = WAL"); }},
      {"an empty file", [](const fs::path& file) { WriteFile(file, ""); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestDir dir;
    const fs::path file = dir.path() / SqlitePreferenceStorage::kFileName;
    // The file is made before the store opens, so the store finds something at its path and has to
    // tell an unfinished start from damage.
    c.make(file);
    {
      ScopedLogCapture log;
      PreferenceStore store = OpenStore(dir.path());
      EXPECT_FALSE(LoggedAnyError(log));
      EXPECT_TRUE(BrokenFiles(dir.path()).empty());
      store.SetInt("matchNumber", 3);
      ASSERT_TRUE(store.Save());
    }
    PreferenceStore store = OpenStore(dir.path());
    ExpectHolds(store, "matchNumber", 3);
  }
}

}  // namespace
}  // namespace sevens
