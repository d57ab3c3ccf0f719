/*
 * Keeps the device ids and the reminders in two SQLite tables. The constructor settles on one
 * database, on disk or in memory, creates the tables and prepares two queries; the other methods
 * then work alike on either. Add inserts a row in state 0, SetState changes that number, and Due,
 * Queued and Opened pick their rows by it. The remaining statements are prepared, run and
 * finalized within one call.
 */
#include "platform/native/sqlite/sqlite_reminder_storage.h"

#include <sqlite3.h>

#include <system_error>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"

namespace sevens {
namespace {

using sqlite::Statement;

// How long a statement waits for another connection's lock before it fails as busy.
constexpr int kBusyTimeoutMs = 500;

// IF NOT EXISTS lets this run at each start. The index matches Due and Queued: equal on state,
// then ordered by send_after.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS device(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"
    " WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS reminders("
    " id TEXT PRIMARY KEY NOT NULL, app_id TEXT NOT NULL, body TEXT NOT NULL, data TEXT,"
    " send_after INTEGER NOT NULL, state INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS reminders_due ON reminders(state, send_after);";

// Runs `sql` once with `values` bound to ?1, ?2 and on; why not, when it fails.
template <class... Values>
std::optional<std::string> Run(sqlite3* db, const char* sql, const Values&... values) {
  // Finalized only after the return value is made, so the error text below is still that of this
  // statement.
  Statement statement(db, sql);
  // The comma fold runs left to right, so the first value gets ?1, the second ?2.
  int i = 0;
  (statement.Bind(++i, values), ...);
  if (statement && sqlite3_step(statement.get()) == SQLITE_DONE) return std::nullopt;
  return sqlite3_errmsg(db);
}

// Every row of `query`, which selects id, body, data and send_after.
std::vector<StoredReminder> Rows(const Statement& query) {
  std::vector<StoredReminder> rows;
  while (query && sqlite3_step(query.get()) == SQLITE_ROW) {
    StoredReminder row;
    row.id = query.Text(0);
    row.body = query.Text(1);
    row.data = query.Text(2);
    row.sendAfter = sqlite3_column_int64(query.get(), 3);
    rows.push_back(std::move(row));
  }
  // Ends the read and makes a kept query ready to be bound and run again.
  sqlite3_reset(query.get());
  return rows;
}

}  // namespace

SqliteReminderStorage::SqliteReminderStorage(const std::filesystem::path& dataDir)
    : db_(nullptr, &sqlite3_close) {
  // Taken so that a failure does not throw; it shows when the file is opened.
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  const std::string where = (dataDir / kFileName).string();
  sqlite3* db = nullptr;
  if (sqlite3_open(where.c_str(), &db) == SQLITE_OK) {
    db_.reset(db);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Opening hardly touches the file, so one that is not a database is first noticed by a
    // statement such as this.
    if (!Exec("PRAGMA journal_mode=WAL")) db_.reset();
    if (db_ && !Exec(kSchema)) db_.reset();
    persistent_ = db_ != nullptr;
  } else {
    // SQLite can hand back a handle even when opening fails, and it must still be closed.
    sqlite3_close(db);
  }
  if (!db_) {
    Log::Warning("the push queue " + OutsideText(where) +
                 " cannot be used; reminders are kept for this run only");
    sqlite3_open(":memory:", &db);
    db_.reset(db);
    Exec(kSchema);
  }
  // Prepared after the schema has run, since preparing needs the table to exist. Rows due at the
  // same time come in rowid order.
  dueQuery_ = Statement(db_.get(),
                        "SELECT id, body, data, send_after FROM reminders"
                        " WHERE state = 0 AND send_after <= ?1 ORDER BY send_after, rowid",
                        SQLITE_PREPARE_PERSISTENT);
  openedQuery_ = Statement(db_.get(),
                           "SELECT id, body, data, send_after FROM reminders WHERE state = 2"
                           " ORDER BY rowid",
                           SQLITE_PREPARE_PERSISTENT);
}

bool SqliteReminderStorage::Exec(const char* sql) {
  if (sqlite::Failure failure = sqlite::Exec(db_.get(), sql)) {
    Log::Warning("push queue: " + *failure);
    return false;
  }
  return true;
}

// A key with no row reads as an empty string.
DeviceIds SqliteReminderStorage::ReadDeviceIds() {
  auto read = [&](const std::string& key) {
    Statement query(db_.get(), "SELECT value FROM device WHERE key = ?1");
    query.Bind(1, key);
    return query && sqlite3_step(query.get()) == SQLITE_ROW ? query.Text(0) : std::string();
  };
  return {read("user_id"), read("push_token")};
}

// Both rows go in one statement, so either both ids change or neither does.
std::optional<std::string> SqliteReminderStorage::WriteDeviceIds(const DeviceIds& ids) {
  return Run(db_.get(),
             "INSERT OR REPLACE INTO device(key, value) VALUES ('user_id', ?1), ('push_token', ?2)",
             ids.userId, ids.pushToken);
}

std::optional<std::string> SqliteReminderStorage::Add(const StoredReminder& reminder) {
  // Empty data is stored as NULL, which Text reads back as an empty string.
  const std::optional<std::string> data =
      reminder.data.empty() ? std::nullopt : std::optional(reminder.data);
  // The state is left to its default, 0. An id already in the table breaks the primary key and
  // comes back as a failure.
  return Run(
      db_.get(),
      "INSERT INTO reminders(id, app_id, body, data, send_after) VALUES (?1, ?2, ?3, ?4, ?5)",
      reminder.id, reminder.appId, reminder.body, data, reminder.sendAfter);
}

// The limit is inclusive: at 1000, rows for 900 and 1000 are returned and one for 1001 is not.
std::vector<StoredReminder> SqliteReminderStorage::Due(int64_t utcNow) {
  sqlite3_bind_int64(dueQuery_.get(), 1, utcNow);
  return Rows(dueQuery_);
}

std::vector<StoredReminder> SqliteReminderStorage::Opened() { return Rows(openedQuery_); }

// An id that matches no row is still a success, as the UPDATE completes without changing anything.
std::optional<std::string> SqliteReminderStorage::SetState(const std::string& id,
                                                           ReminderState state) {
  return Run(db_.get(), "UPDATE reminders SET state = ?2 WHERE id = ?1", id,
             static_cast<int64_t>(state));
}

QueuedReminders SqliteReminderStorage::Queued() const {
  Statement query(db_.get(), "SELECT count(*), min(send_after) FROM reminders WHERE state = 0");
  QueuedReminders queued;
  if (!query || sqlite3_step(query.get()) != SQLITE_ROW) return queued;
  queued.count = sqlite3_column_int(query.get(), 0);
  // The query gives one row even when nothing waits; the minimum is then NULL and `first` keeps
  // its default.
  if (sqlite3_column_type(query.get(), 1) != SQLITE_NULL)
    queued.first = sqlite3_column_int64(query.get(), 1);
  return queued;
}

}  // namespace sevens
