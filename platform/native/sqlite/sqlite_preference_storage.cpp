#include "platform/native/sqlite/sqlite_preference_storage.h"

#include <sqlite3.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "platform/native/sqlite/sqlite_statement.h"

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

using Table = PreferenceTable;
using sqlite::Exec;
using sqlite::Failure;
using sqlite::Statement;

// Runs a statement that answers with one value in one row.
Failure QueryOne(sqlite3* db, std::string_view sql, std::string& text) {
  Statement query(db, sql);
  if (!query || sqlite3_step(query.get()) != SQLITE_ROW) return sqlite3_errmsg(db);
  text = query.Text(0);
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

// What stopped a file from being loaded. Only a file whose bytes are wrong is damaged and may be
// moved aside; a file that cannot be written or reached now (a full disk, a read-only file or
// folder, a lock held by another process) is healthy and must be left exactly as it is.
enum class Trouble { Damaged, InUse, Unreachable };

struct LoadFailure {
  std::string why;
  Trouble trouble;
};

using LoadResult = std::optional<LoadFailure>;

// SQLite's "disk I/O error" says little; the system's reason ("No space left on device") says
// what a player can do about it.
std::string WithSystemError(sqlite3* db, std::string why) {
  const int code = db ? sqlite3_extended_errcode(db) & 0xff : SQLITE_OK;
  const int error = db ? sqlite3_system_errno(db) : 0;
  if (error != 0 && (code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_FULL ||
                     code == SQLITE_READONLY || code == SQLITE_PERM)) {
    why += " (" + std::error_code(error, std::generic_category()).message() + ")";
  }
  return why;
}

// Sorts an SQLite failure: damage is what SQLite itself calls damage.
LoadFailure Classify(sqlite3* db, std::string why) {
  why = WithSystemError(db, std::move(why));
  const int code = db ? sqlite3_extended_errcode(db) & 0xff : SQLITE_CANTOPEN;
  if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) return {std::move(why), Trouble::Damaged};
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return {std::move(why), Trouble::InUse};
  return {std::move(why), Trouble::Unreachable};
}

LoadResult SqliteFailure(sqlite3* db, const Failure& failure) {
  if (!failure) return std::nullopt;
  return Classify(db, *failure);
}

// Contents that SQLite reads without complaint but that are not a store of ours are damage too.
LoadResult ContentFailure(const Failure& failure) {
  if (!failure) return std::nullopt;
  return LoadFailure{*failure, Trouble::Damaged};
}

LoadResult ReadValues(sqlite3* db, Table& values) {
  Statement select(db, "SELECT key, value FROM prefs");
  // A store of ours without its table.
  if (!select && (sqlite3_errcode(db) & 0xff) == SQLITE_ERROR)
    return ContentFailure(sqlite3_errmsg(db));
  if (!select) return Classify(db, sqlite3_errmsg(db));
  sqlite3_stmt* row = select.get();
  int rc;
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return ContentFailure("a key that is not text");
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    std::string key(keyText, sqlite3_column_bytes(row, 0));
    switch (sqlite3_column_type(row, 1)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 number = sqlite3_column_int64(row, 1);
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
          return ContentFailure("key '" + OutsideText(key) + "' holds an integer out of range");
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
      default: return ContentFailure("key '" + OutsideText(key) + "' holds a blob");
    }
  }
  if (rc != SQLITE_DONE) return Classify(db, sqlite3_errmsg(db));
  return std::nullopt;
}

// Checks that the open file is a whole preference store of ours and reads it.
LoadResult ReadStore(sqlite3* raw, bool writable, Table& values) {
  // The table is a few pages, so a full check on every start is cheap.
  std::string integrity;
  if (Failure f = QueryOne(raw, "PRAGMA integrity_check(1)", integrity))
    return SqliteFailure(raw, f);
  if (integrity != "ok") {
    // SQLite reports over several lines; the log wants one.
    std::replace(integrity.begin(), integrity.end(), '\n', ' ');
    return LoadFailure{"integrity check failed: " + integrity, Trouble::Damaged};
  }

  sqlite3_int64 applicationId = 0;
  sqlite3_int64 version = 0;
  sqlite3_int64 objects = 0;
  if (Failure f = QueryOne(raw, "PRAGMA application_id", applicationId))
    return SqliteFailure(raw, f);
  if (Failure f = QueryOne(raw, "PRAGMA user_version", version)) return SqliteFailure(raw, f);
  if (Failure f = QueryOne(raw, "SELECT count(*) FROM sqlite_schema", objects))
    return SqliteFailure(raw, f);
  if (applicationId == 0 && version == 0 && objects == 0) {
    return writable ? SqliteFailure(raw, CreateSchema(raw)) : std::nullopt;
  }
  if (applicationId != kApplicationId) return ContentFailure("not a Sevens preference store");
  if (version != kSchemaVersion)
    return ContentFailure("unknown schema version " + std::to_string(version));
  return ReadValues(raw, values);
}

// Opens the file for reading and writing, sets it up for safe saves and reads it.
LoadResult Load(const fs::path& file, sqlite3*& raw, Table& values) {
  const int rc =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Classify(raw, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(raw, 1);
  // SQLite quietly falls back to read-only when it may not write; every Save would then fail.
  if (sqlite3_db_readonly(raw, "main") == 1)
    return LoadFailure{"the file is not writable", Trouble::Unreachable};
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);

  std::string journal;
  if (Failure f = QueryOne(raw, "PRAGMA journal_mode = WAL", journal)) return SqliteFailure(raw, f);
  if (journal != "wal") {
    Log::Warning("preference store " + file.string() + " runs in journal mode " + journal +
                 " instead of WAL");
  }
  // FULL syncs the log on every commit, so a save also survives a power loss (a console or
  // laptop running flat), not only a killed process. Saves are rare; the sync costs nothing.
  if (Failure f = Exec(raw, "PRAGMA synchronous = FULL")) return SqliteFailure(raw, f);
  return ReadStore(raw, /*writable=*/true, values);
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  return fs::path(path.string() + std::string(suffix));
}

// The file as an SQLite URI; the characters that URIs give a meaning are escaped.
std::string FileUri(const fs::path& file) {
  std::string uri = "file:";
  for (const char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[static_cast<unsigned char>(c) & 15];
    } else {
      uri += c;
    }
  }
  return uri;
}

// Reads what can be read of a file that cannot be written, and closes it again: saving later
// opens the file afresh. With no log beside the file every save is in the file itself, and it is
// read as an immutable file, which leaves no trace (SQLite's read-only mode would create a shared
// index with the file's read-only permissions, and that would stop saves once the file is
// writable again). A log is read through the read-only mode, or, where that needs to write (a
// read-only folder, a full disk), skipped: the file then gives the last saves that reached it.
LoadResult ReadOnly(const fs::path& file, Table& values) {
  std::vector<std::string> uris;
  if (Exists(WithSuffix(file, "-wal"))) uris.push_back(FileUri(file));
  uris.push_back(FileUri(file) + "?immutable=1");
  LoadResult result;
  for (const std::string& uri : uris) {
    values.clear();
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(raw, 1);
      sqlite3_busy_timeout(raw, kBusyTimeoutMs);
      result = ReadStore(raw, /*writable=*/false, values);
    } else {
      result = Classify(raw, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    }
    sqlite3_close_v2(raw);
    if (!result || result->trouble == Trouble::Damaged) return result;
  }
  values.clear();
  return result;
}

// Closes a connection to a file that is about to be moved aside. No checkpoint: the damaged
// file and its log must reach the broken-* names exactly as they were found.
void Abandon(sqlite3* raw) {
  if (!raw) return;
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(raw);
}

// A rollback journal is beside the file only while SQLite sets the file up (before the store
// switches to its log) or when that was cut short.
constexpr std::string_view kJournal = "-journal";
constexpr std::string_view kCompanions[] = {"-wal", "-shm", kJournal};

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

// Moves the file and its -wal, -shm and -journal aside under matching names, so SQLite can still
// open the broken copy together with its log when someone looks into it.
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

Failure Bind(sqlite3_stmt* insert, const std::string& key, const PreferenceValue& value) {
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

// Writes `values` in one transaction: in place of everything the table held (`whole`), or over
// it as it stands. A save rewrites the whole table rather than tracking changed and deleted keys:
// the table is a few dozen rows, so the cost is the same one log sync either way, and the file
// can never drift from memory through a missed change.
Failure Write(sqlite3* db, const Table& values, bool whole) {
  if (!whole && values.empty()) return std::nullopt;
  if (Failure f = Exec(db, "BEGIN IMMEDIATE")) return WithSystemError(db, *f);
  Failure failure = whole ? Exec(db, "DELETE FROM prefs") : std::nullopt;
  if (!failure) {
    Statement insert(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)");
    if (!insert) failure = sqlite3_errmsg(db);
    for (auto it = values.begin(); !failure && it != values.end(); ++it)
      failure = Bind(insert.get(), it->first, it->second);
  }
  if (!failure) failure = Exec(db, "COMMIT");
  if (failure) failure = WithSystemError(db, *failure);
  if (failure && !sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
  return failure;
}

}  // namespace

SqlitePreferenceStorage::SqlitePreferenceStorage(const std::filesystem::path& dataDir)
    : db_(nullptr, &sqlite3_close_v2) {
  std::error_code ec;
  dir_ = fs::absolute(dataDir, ec);
  if (ec) dir_ = dataDir;
  file_ = dir_ / kFileName;
}

PreferenceOpening SqlitePreferenceStorage::Open() {
  using State = PreferenceOpening::State;
  PreferenceOpening opening;
  const auto fail = [&](State state, std::string why, std::string detail = {}) {
    opening.state = state;
    opening.values.clear();
    opening.why = std::move(why);
    opening.detail = std::move(detail);
    return opening;
  };

  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) {
    return fail(State::NoFolder,
                "cannot create the data directory " + dir_.string() + ": " + ec.message());
  }

  sqlite3* raw = nullptr;
  LoadResult failure;
  // SQLite cannot open a folder or a socket; what sits there is in the way of the store.
  if (Exists(file_) && !fs::is_regular_file(file_, ec)) {
    failure = LoadFailure{"not a regular file", Trouble::Damaged};
  } else {
    failure = Load(file_, raw, opening.values);
  }
  if (!failure) {
    db_.reset(raw);
    return opening;
  }
  Abandon(raw);
  raw = nullptr;
  opening.values.clear();

  if (failure->trouble == Trouble::InUse) return fail(State::InUse, failure->why);
  if (failure->trouble == Trouble::Unreachable) {
    if (!Exists(file_)) return fail(State::NotCreated, failure->why);
    const LoadResult read = ReadOnly(file_, opening.values);
    if (!read) {
      opening.state = State::ReadOnly;
      opening.why = failure->why;
      return opening;
    }
    if (read->trouble != Trouble::Damaged) {
      return fail(State::Unreadable, failure->why, read->why);
    }
    failure = read;
  }

  std::string moveError;
  const std::optional<fs::path> movedTo = MoveAside(file_, moveError);
  if (!movedTo) return fail(State::DamagedInPlace, failure->why, moveError);
  opening.movedAside = PreferenceOpening::MovedAside{movedTo->string(), failure->why};
  if (LoadResult fresh = Load(file_, raw, opening.values)) {
    Abandon(raw);
    return fail(State::NotCreated, fresh->why);
  }
  db_.reset(raw);
  return opening;
}

std::optional<std::string> SqlitePreferenceStorage::Reread(PreferenceTable& values) {
  db_.reset();
  sqlite3* raw = nullptr;
  values.clear();
  if (LoadResult failure = Load(file_, raw, values)) {
    Abandon(raw);
    values.clear();
    return failure->why;
  }
  db_.reset(raw);
  return std::nullopt;
}

std::optional<std::string> SqlitePreferenceStorage::Commit(const PreferenceTable& values,
                                                           Extent extent) {
  if (!db_) return "the file is not open";
  Failure failure = Write(db_.get(), values, extent == Extent::WholeTable);
  // After a failed write (a full disk, a file made read-only) a new connection is the surest way
  // to see the file as it is.
  if (failure) db_.reset();
  return failure;
}

std::optional<std::string> SqlitePreferenceStorage::CopyFile(const std::filesystem::path& fromDir,
                                                             const std::filesystem::path& toDir) {
  std::error_code ec;
  fs::create_directories(toDir, ec);
  if (ec) return "cannot create " + toDir.string() + ": " + ec.message();
  const fs::path from = fromDir / kFileName;
  const fs::path to = toDir / kFileName;
  fs::remove(to, ec);
  for (std::string_view companion : kCompanions) {
    if (!ec) fs::remove(WithSuffix(to, companion), ec);
  }
  if (ec) return "cannot replace " + to.string() + ": " + ec.message();
  if (!Exists(from)) return std::nullopt;
  sqlite3* raw = nullptr;
  std::optional<std::string> failure;
  if (sqlite3_open_v2(from.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    failure = raw ? sqlite3_errmsg(raw) : "out of memory";
  } else {
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // A consistent snapshot even while the game holds the file open, with its log folded in.
    Statement vacuum(raw, "VACUUM INTO ?1");
    const std::string target = to.string();
    if (vacuum) sqlite3_bind_text(vacuum.get(), 1, target.c_str(), -1, SQLITE_TRANSIENT);
    if (!vacuum || sqlite3_step(vacuum.get()) != SQLITE_DONE) failure = sqlite3_errmsg(raw);
  }
  const int code = raw ? sqlite3_errcode(raw) & 0xff : SQLITE_NOMEM;
  sqlite3_close_v2(raw);
  // SQLite takes no snapshot of a file whose set-up a kill cut short (the journal left beside it
  // must be rolled back first, which a reader that may not write cannot do) nor of a damaged
  // file. Those are copied byte for byte, with what lies beside them: whoever opens the copy finds
  // what the game finds in the original, which stays as it is. A file in use by another process
  // is not: it may be half written.
  if (failure && code != SQLITE_BUSY && code != SQLITE_LOCKED && code != SQLITE_NOMEM) {
    fs::remove(to, ec);
    failure.reset();
    for (std::string_view suffix : {std::string_view(), kCompanions[0], kJournal}) {
      const fs::path source = WithSuffix(from, suffix);
      if (!failure && Exists(source)) fs::copy_file(source, WithSuffix(to, suffix), ec);
      if (ec) failure = ec.message();
    }
  }
  if (failure) return "cannot copy " + from.string() + " to " + to.string() + ": " + *failure;
  return std::nullopt;
}

}  // namespace sevens
