// The local push service's ids and reminders kept in memory for as long as the service lives:
// for tests, and for runs that must leave nothing behind.
#pragma once

#include "engine/services/reminder_storage.h"

namespace sevens {

class MemoryReminderStorage : public ReminderStorage {
 public:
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

 private:
  struct Row {
    StoredReminder reminder;
    ReminderState state = ReminderState::Queued;
  };

  DeviceIds ids_;
  std::vector<Row> rows_;  // in the order they were added
};

}  // namespace sevens
