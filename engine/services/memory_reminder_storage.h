// The local push service's ids and reminders kept in memory for as long as the service lives:
// for tests, and for runs that must leave nothing behind.
#pragma once

#include <utility>
#include <vector>

#include "engine/services/reminder_storage.h"

namespace sevens {

class MemoryReminderStorage : public ReminderStorage {
 public:
  struct Row {
    StoredReminder reminder;
    ReminderState state = ReminderState::Queued;
  };

  MemoryReminderStorage() = default;
  // A queue as a storage that keeps it elsewhere as a whole has read it.
  MemoryReminderStorage(DeviceIds ids, std::vector<Row> rows)
      : ids_(std::move(ids)), rows_(std::move(rows)) {}

  bool persistent() const override { return false; }
  DeviceIds ReadDeviceIds() override { return ids_; }
  std::optional<std::string> WriteDeviceIds(const DeviceIds& ids) override {
    ids_ = ids;
    return std::nullopt;
  }
  // Refuses an id queued already, as a table keyed by the id does.
  std::optional<std::string> Add(const StoredReminder& reminder) override;
  std::vector<StoredReminder> Due(int64_t utcNow) override;
  std::vector<StoredReminder> Opened() override;
  std::optional<std::string> SetState(const std::string& id, ReminderState state) override {
    for (Row& row : rows_) {
      if (row.reminder.id == id) row.state = state;
    }
    return std::nullopt;
  }
  QueuedReminders Queued() const override;

  // Everything held, in the order it was added, for such a storage to write back.
  const DeviceIds& ids() const { return ids_; }
  const std::vector<Row>& rows() const { return rows_; }

 private:
  DeviceIds ids_;
  std::vector<Row> rows_;  // in the order they were added
};

}  // namespace sevens
