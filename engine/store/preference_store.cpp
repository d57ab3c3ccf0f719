#include "engine/store/preference_store.h"

#include <sqlite3.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/core/log.h"

namespace sevens {
namespace {

namespace fs = std::filesystem;

// Marks the file as ours in the SQLite header ("Sevs"), so a foreign database that happens to
// sit at our path is recognised instead of being written into.
constexpr int kApplicationId = 0x53657673;
constexpr int kSchemaVersion = 1;
// A second copy of the game on the same data directory holds the write lock only for the length
// of its own save; waiting that long is better than failing ours.
constexpr int kBusyTimeoutMs = 500;

using Table = std::map<std::string, std::variant<int, float, std::string>, std::less<>>;

// Why an SQLite step failed; empty optional on success.
using Failure = std::optional<std::string>;

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql) {
    sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

Failure Exec(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return std::nullopt;
  std::string failure = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return failure;
}

// Runs a statement that answers with one value in one row.
Failure QueryOne(sqlite3* db, std::string_view sql, std::string& text) {
  Statement query(db, sql);
  if (!query || sqlite3_step(query.get()) != SQLITE_ROW) return sqlite3_errmsg(db);
  const unsigned char* value = sqlite3_column_text(query.get(), 0);
  text = value ? reinterpret_cast<const char*>(value) : "";
  return std::nullopt;
}

Failure QueryOne(sqlite3* db, std::string_view sql, sqlite3_int64& number) {
  Statement query(db, sql);
  if (!query || sqlite3_step(query.get()) != SQLITE_ROW) return sqlite3_errmsg(db);
  number = sqlite3_column_int64(query.get(), 0);
  return std::nullopt;
}

// STRICT with an ANY column keeps each value's storage class exactly as bound, so 3.0f stays a
// float and "42" stays a string across a reload. SQLite stores a NaN as NULL, hence no NOT NULL.
Failure CreateSchema(sqlite3* db) {
  return Exec(db,
              "BEGIN IMMEDIATE;"
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value ANY)"
              " STRICT, WITHOUT ROWID;"
              "PRAGMA application_id = " +
                  std::to_string(kApplicationId) +
                  ";"
                  "PRAGMA user_version = " +
                  std::to_string(kSchemaVersion) +
                  ";"
                  "COMMIT;");
}

Failure ReadValues(sqlite3* db, Table& values) {
  Statement select(db, "SELECT key, value FROM prefs");
  if (!select) return sqlite3_errmsg(db);
  sqlite3_stmt* row = select.get();
  int rc;
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return "a key that is not text";
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    std::string key(keyText, sqlite3_column_bytes(row, 0));
    switch (sqlite3_column_type(row, 1)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 number = sqlite3_column_int64(row, 1);
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
          return "key '" + key + "' holds an integer out of range";
        values.emplace(std::move(key), static_cast<int>(number));
        break;
      }
      case SQLITE_FLOAT:
        values.emplace(std::move(key), static_cast<float>(sqlite3_column_double(row, 1)));
        break;
      case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
        values.emplace(std::move(key), std::string(text, sqlite3_column_bytes(row, 1)));
        break;
      }
      case SQLITE_NULL:
        values.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
        break;
      default: return "key '" + key + "' holds a blob";
    }
  }
  if (rc != SQLITE_DONE) return sqlite3_errmsg(db);
  return std::nullopt;
}

// Opens the file, checks that it is a whole preference store of ours and reads it. Anything
// that stops that is reported as a failure, and the caller treats the file as damaged.
Failure Load(const fs::path& file, sqlite3*& raw, Table& values) {
  const int rc =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
  // SQLite quietly falls back to read-only when it may not write; every Save would then fail.
  if (sqlite3_db_readonly(raw, "main") == 1) return "the file is not writable";
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);

  std::string journal;
  if (Failure f = QueryOne(raw, "PRAGMA journal_mode = WAL", journal)) return f;
  if (journal != "wal") {
    Log::Warning("preference store " + file.string() + " runs in journal mode " + journal +
                 " instead of WAL");
  }
  // FULL syncs the log on every commit, so a save also survives a power loss (a console or
  // laptop running flat), not only a killed process. Saves are rare; the sync costs nothing.
  if (Failure f = Exec(raw, "PRAGMA synchronous = FULL")) return f;

  // The table is a few pages, so a full check on every start is cheap.
  std::string integrity;
  if (Failure f = QueryOne(raw, "PRAGMA integrity_check(1)", integrity)) return f;
  if (integrity != "ok") {
    // SQLite reports over several lines; the log wants one.
    std::replace(integrity.begin(), integrity.end(), '\n', ' ');
    return "integrity check failed: " + integrity;
  }

  sqlite3_int64 applicationId = 0;
  sqlite3_int64 version = 0;
  sqlite3_int64 objects = 0;
  if (Failure f = QueryOne(raw, "PRAGMA application_id", applicationId)) return f;
  if (Failure f = QueryOne(raw, "PRAGMA user_version", version)) return f;
  if (Failure f = QueryOne(raw, "SELECT count(*) FROM sqlite_schema", objects)) return f;
  if (applicationId == 0 && version == 0 && objects == 0) return CreateSchema(raw);
  if (applicationId != kApplicationId) return "not a Sevens preference store";
  if (version != kSchemaVersion) return "unknown schema version " + std::to_string(version);
  return ReadValues(raw, values);
}

// Closes a connection to a file that is about to be moved aside. No checkpoint: the damaged
// file and its log must reach the broken-* names exactly as they were found.
void Abandon(sqlite3* raw) {
  if (!raw) return;
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(raw);
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  return fs::path(path.string() + std::string(suffix));
}

constexpr std::string_view kCompanions[] = {"-wal", "-shm"};

// Beside the original, stamped with the UTC time so a player or a bug report can tell when it
// happened, with a counter when that name is already taken.
fs::path BrokenName(const fs::path& file) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string base = file.string() + ".broken-" + stamp;
  for (int n = 1;; ++n) {
    const fs::path candidate = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    bool taken = Exists(candidate);
    for (std::string_view companion : kCompanions)
      taken = taken || Exists(WithSuffix(candidate, companion));
    if (!taken) return candidate;
  }
}

// Moves the file and its -wal and -shm aside under matching names, so SQLite can still open the
// broken copy together with its log when someone looks into it.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  const fs::path target = BrokenName(file);
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  for (std::string_view companion : kCompanions) {
    const fs::path from = WithSuffix(file, companion);
    if (!Exists(from)) continue;
    fs::rename(from, WithSuffix(target, companion), ec);
    if (!ec) continue;
    // A stale log left at the old name would be replayed into the fresh store.
    Log::Warning("cannot move " + from.string() + " aside (" + ec.message() + "); removing it");
    fs::remove(from, ec);
  }
  return target;
}

Failure Bind(sqlite3_stmt* insert, const std::string& key, const Table::mapped_type& value) {
  sqlite3_bind_text64(insert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  struct Binder {
    sqlite3_stmt* insert;
    void operator()(int number) const { sqlite3_bind_int(insert, 2, number); }
    void operator()(float number) const {
      if (std::isnan(number)) {
        sqlite3_bind_null(insert, 2);
      } else {
        sqlite3_bind_double(insert, 2, number);
      }
    }
    void operator()(const std::string& text) const {
      sqlite3_bind_text64(insert, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
  };
  std::visit(Binder{insert}, value);
  const int rc = sqlite3_step(insert);
  sqlite3_reset(insert);
  if (rc != SQLITE_DONE) return sqlite3_errmsg(sqlite3_db_handle(insert));
  return std::nullopt;
}

// Rewrites the whole table rather than tracking changed and deleted keys: the table is a few
// dozen rows, so the cost is the same one log sync either way, and the file can never drift
// from memory through a missed change.
Failure WriteAll(sqlite3* db, const Table& values) {
  if (Failure f = Exec(db, "BEGIN IMMEDIATE")) return f;
  Failure failure = Exec(db, "DELETE FROM prefs");
  if (!failure) {
    Statement insert(db, "INSERT INTO prefs(key, value) VALUES(?1, ?2)");
    if (!insert) failure = sqlite3_errmsg(db);
    for (auto it = values.begin(); !failure && it != values.end(); ++it)
      failure = Bind(insert.get(), it->first, it->second);
  }
  if (!failure) failure = Exec(db, "COMMIT");
  if (failure && !sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
  return failure;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file, Connection db, Table values)
    : file_(std::move(file)), db_(std::move(db)), values_(std::move(values)) {}

PreferenceStore PreferenceStore::InMemory() {
  return PreferenceStore({}, Connection(nullptr, &sqlite3_close_v2), {});
}

PreferenceStore PreferenceStore::Open(const std::filesystem::path& dataDir) {
  std::error_code ec;
  fs::path dir = fs::absolute(dataDir, ec);
  if (ec) dir = dataDir;
  const fs::path file = dir / kFileName;
  const auto withoutFile = [&] {
    return PreferenceStore(file, Connection(nullptr, &sqlite3_close_v2), {});
  };

  fs::create_directories(dir, ec);
  if (ec) {
    Log::Error("cannot create the data directory " + dir.string() + ": " + ec.message() +
               "; preferences will not be saved");
    return withoutFile();
  }

  Table values;
  sqlite3* raw = nullptr;
  Failure failure = Load(file, raw, values);
  if (!failure) {
    Log::Info("loaded " + std::to_string(values.size()) + " preferences from " + file.string());
    return PreferenceStore(file, Connection(raw, &sqlite3_close_v2), std::move(values));
  }
  // Another copy of the game holding the file past the busy timeout is no damage.
  const int code = raw ? sqlite3_extended_errcode(raw) & 0xff : SQLITE_OK;
  Abandon(raw);
  raw = nullptr;
  values.clear();
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
    Log::Error("preference store " + file.string() + " is in use by another process (" + *failure +
               "); preferences will not be saved");
    return withoutFile();
  }

  if (!Exists(file)) {
    Log::Error("cannot create preference store " + file.string() + ": " + *failure +
               "; preferences will not be saved");
    return withoutFile();
  }
  std::string moveError;
  const std::optional<fs::path> movedTo = MoveAside(file, moveError);
  if (!movedTo) {
    Log::Error("preference store " + file.string() + " is unusable (" + *failure +
               ") and cannot be moved aside (" + moveError + "); preferences will not be saved");
    return withoutFile();
  }
  Log::Error("preference store " + file.string() + " is damaged (" + *failure + "); moved it to " +
             movedTo->string() + " and starting with default preferences");

  failure = Load(file, raw, values);
  if (failure) {
    Abandon(raw);
    Log::Error("cannot create preference store " + file.string() + ": " + *failure +
               "; preferences will not be saved");
    return withoutFile();
  }
  return PreferenceStore(file, Connection(raw, &sqlite3_close_v2), {});
}

template <class T>
const T* PreferenceStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const int* value = Find<int>(key);
  return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* value = Find<float>(key);
  return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* value = Find<std::string>(key);
  return value ? *value : std::string(defaultValue);
}

void PreferenceStore::Set(std::string_view key, Value value) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  dirty_ = true;
}

void PreferenceStore::SetInt(std::string_view key, int value) { Set(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PreferenceStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool PreferenceStore::Save() {
  if (file_.empty()) return true;
  if (!db_) {
    Log::Error("cannot save preferences to " + file_.string() + ": the store could not be opened");
    return false;
  }
  if (!dirty_) return true;
  if (Failure failure = WriteAll(db_.get(), values_)) {
    Log::Error("cannot save preferences to " + file_.string() + ": " + *failure);
    return false;
  }
  dirty_ = false;
  return true;
}

}  // namespace sevens
