// The local push service's ids and reminders in an SQLite file, push.sqlite in the data
// directory, in WAL mode, so that a delivery run of its own can show what is due and record a tap
// while the game runs. A file that cannot be used leaves the queue in memory for the run, with a
// warning.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/services/reminder_storage.h"
#include "platform/native/sqlite/sqlite_statement.h"

namespace sevens {

class SqliteReminderStorage : public ReminderStorage {
 public:
  static constexpr std::string_view kFileName = "push.sqlite";

  // Opens <dataDir>/push.sqlite, making the directory and the file when missing.
  explicit SqliteReminderStorage(const std::filesystem::path& dataDir);

  bool persistent() const override { return persistent_; }
  DeviceIds ReadDeviceIds() override;
  std::optional<std::string> WriteDeviceIds(const DeviceIds& ids) override;
  std::optional<std::string> Add(const StoredReminder& reminder) override;
  // Read through the statements prepared at the start.
  std::vector<StoredReminder> Due(int64_t utcNow) override;
  std::vector<StoredReminder> Opened() override;
  std::optional<std::string> SetState(const std::string& id, ReminderState state) override;
  QueuedReminders Queued() const override;

 private:
  bool Exec(const char* sql);

  // Closed after the statements below, which belong to it.
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_;
  bool persistent_ = false;
  // The two queries of every check, kept prepared: they run for as long as the game does.
  sqlite::Statement dueQuery_;
  sqlite::Statement openedQuery_;
};

}  // namespace sevens
