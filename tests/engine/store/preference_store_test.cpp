#include "engine/store/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <regex>
#include <set>
#include <variant>

#include "engine/core/log.h"
#include "tests/engine/store/test_dir.h"

namespace sevens {
namespace {

namespace fs = std::filesystem;
using Value = std::variant<int, float, std::string>;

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
  EXPECT_EQ(store.GetInt(key, -7), i ? *i : -7);
  if (f) {
    const float got = store.GetFloat(key, -7.0f);
    EXPECT_TRUE(std::memcmp(&got, f, sizeof got) == 0 || (std::isnan(got) && std::isnan(*f)))
        << got << " != " << *f;
  } else {
    EXPECT_EQ(store.GetFloat(key, -7.0f), -7.0f);
  }
  EXPECT_EQ(store.GetString(key, "none"), s ? *s : "none");
}

std::vector<fs::path> BrokenFiles(const fs::path& dir) {
  static const std::regex name(R"(prefs\.sqlite\.broken-\d{8}T\d{6}Z(-\d+)?)");
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
  }
  return found;
}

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
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PreferenceStore, ValuesSurviveReopenWithTheirTypes) {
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
  const fs::path dataDir = dir.path() / "nested" / "sevens";
  {
    PreferenceStore store = PreferenceStore::Open(dataDir);
    for (const auto& [key, value] : cases) Put(store, key, value);
    ASSERT_TRUE(store.Save());
  }
  ScopedLogCapture log;
  PreferenceStore store = PreferenceStore::Open(dataDir);
  EXPECT_FALSE(LoggedAnyError(log));
  for (const auto& [key, value] : cases) ExpectHolds(store, key, value);
  EXPECT_FALSE(store.HasKey("absent"));
  EXPECT_EQ(store.GetInt("absent"), 0);
  EXPECT_EQ(store.GetFloat("absent"), 0.0f);
  EXPECT_EQ(store.GetString("absent"), "");
  EXPECT_TRUE(BrokenFiles(dataDir).empty());
}

TEST(PreferenceStore, ReplacementsAndDeletionsPersistOnlyOnceSaved) {
  TestDir dir;
  {
    PreferenceStore store = PreferenceStore::Open(dir.path());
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
    PreferenceStore store = PreferenceStore::Open(dir.path());
    ExpectHolds(store, "volume", std::string("loud"));
    ExpectHolds(store, "team", std::string("Porto"));
    ExpectHolds(store, "sensitivity", 1.5f);
    ExpectHolds(store, "fresh", 3);
    EXPECT_FALSE(store.HasKey("doomed"));
    EXPECT_FALSE(store.HasKey("unsaved"));

    store.DeleteAll();
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore store = PreferenceStore::Open(dir.path());
  for (const char* key : {"volume", "team", "sensitivity", "fresh"})
    EXPECT_FALSE(store.HasKey(key));
}

TEST(PreferenceStore, FailedSaveKeepsValuesAndSucceedsLater) {
  TestDir dir;
  const fs::path file = dir.path() / PreferenceStore::kFileName;
  PreferenceStore store = PreferenceStore::Open(dir.path());
  store.SetInt("goals", 7);
  ASSERT_TRUE(store.Save());

  // Another copy of the game holding the write lock for longer than the store waits.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.SetInt("goals", 8);
  store.SetString("keeper", "Rui");
  {
    ScopedLogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(LoggedError(log, {file.string(), "locked"}));
  }
  ExpectHolds(store, "goals", 8);
  ExpectHolds(store, "keeper", std::string("Rui"));
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  ASSERT_TRUE(store.Save());
  store = PreferenceStore::Open(dir.path());
  ExpectHolds(store, "goals", 8);
  ExpectHolds(store, "keeper", std::string("Rui"));
}

TEST(PreferenceStore, StoreLockedByAnotherProcessIsLeftAlone) {
  TestDir dir;
  const fs::path file = dir.path() / PreferenceStore::kFileName;
  {
    PreferenceStore store = PreferenceStore::Open(dir.path());
    store.SetInt("goals", 7);
    ASSERT_TRUE(store.Save());
  }
  // An exclusive lock shuts out readers too, even in WAL mode.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  {
    ScopedLogCapture log;
    PreferenceStore store = PreferenceStore::Open(dir.path());
    EXPECT_TRUE(LoggedError(log, {file.string(), "in use"}));
    EXPECT_FALSE(store.HasKey("goals"));
    store.SetInt("goals", 1);
    EXPECT_FALSE(store.Save());
  }
  sqlite3_close(other);

  EXPECT_TRUE(BrokenFiles(dir.path()).empty());
  ExpectHolds(PreferenceStore::Open(dir.path()), "goals", 7);
}

TEST(PreferenceStore, UnusableDataDirectoryNeverThrows) {
  TestDir dir;
  const fs::path notADir = dir.path() / "file";
  WriteFile(notADir, "player notes");
  ScopedLogCapture log;
  PreferenceStore store = PreferenceStore::Open(notADir);
  EXPECT_TRUE(LoggedError(log, {notADir.string()}));
  store.SetInt("n", 1);
  ExpectHolds(store, "n", 1);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(ReadFile(notADir), "player notes");
}

// A store big enough to span many pages, so that damage in its middle hits real data.
void FillStore(const fs::path& dir) {
  PreferenceStore store = PreferenceStore::Open(dir);
  store.DeleteAll();
  for (int i = 0; i < 200; ++i)
    store.SetString("key" + std::to_string(i), std::string(500, 'a' + i % 26));
  ASSERT_TRUE(store.Save());
}

void ExecOn(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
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
       std::mt19937 random(7);
       std::string bytes(8192, '\0');
       for (char& c : bytes) c = static_cast<char>(random());
       WriteFile(file, bytes);
     },
     true},
    {"truncated in the middle",
     [](const fs::path& dir, const fs::path& file) {
       FillStore(dir);
       fs::resize_file(file, fs::file_size(file) / 2 + 100);
     },
     false},
    {"zeroed page",
     [](const fs::path& dir, const fs::path& file) {
       FillStore(dir);
       const std::uintmax_t pages = fs::file_size(file) / 4096;
       ASSERT_GT(pages, 8u);
       std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
       out.seekp(static_cast<std::streamoff>(pages / 2 * 4096));
       out << std::string(4096, '\0');
     },
     false},
    {"foreign database",
     [](const fs::path&, const fs::path& file) {
       fs::remove(file);
       ExecOn(file, "CREATE TABLE scores(name TEXT, points INTEGER)");
     },
     false},
    {"blob value",
     [](const fs::path& dir, const fs::path& file) {
       FillStore(dir);
       ExecOn(file, "INSERT INTO prefs VALUES('odd', x'00ff')");
     },
     false},
    {"directory in the way",
     [](const fs::path&, const fs::path& file) {
       fs::remove(file);
       fs::create_directories(file / "inside");
     },
     false},
};

TEST(PreferenceStore, DamagedFileIsMovedAsideAndStoreStartsEmpty) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    TestDir dir;
    const fs::path file = dir.path() / PreferenceStore::kFileName;
    const std::string wal = "not a log";
    std::set<fs::path> broken;
    // Twice, so the second broken file needs a name of its own within the same second.
    for (int round = 1; round <= 2; ++round) {
      damage.apply(dir.path(), file);
      if (damage.withLog) WriteFile(fs::path(file.string() + "-wal"), wal);
      ScopedLogCapture log;
      PreferenceStore store = PreferenceStore::Open(dir.path());
      EXPECT_FALSE(store.HasKey("key0"));
      EXPECT_FALSE(store.HasKey("after"));

      const std::vector<fs::path> found = BrokenFiles(dir.path());
      ASSERT_EQ(found.size(), static_cast<size_t>(round));
      fs::path moved;
      for (const fs::path& path : found) {
        if (!broken.count(path)) moved = path;
      }
      broken.insert(moved);
      EXPECT_TRUE(LoggedError(log, {file.string(), moved.string()}));
      if (damage.withLog) {
        EXPECT_EQ(ReadFile(fs::path(moved.string() + "-wal")), wal);
      }

      store.SetString("after", "repair");
      ASSERT_TRUE(store.Save());
    }
    ScopedLogCapture log;
    PreferenceStore store = PreferenceStore::Open(dir.path());
    EXPECT_FALSE(LoggedAnyError(log));
    ExpectHolds(store, "after", std::string("repair"));
  }
}

}  // namespace
}  // namespace sevens
