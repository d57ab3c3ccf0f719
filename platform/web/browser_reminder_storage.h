// The local push service's ids and reminders in the browser's localStorage, as one JSON document
// under one key, read afresh for every question and written whole for every change: a second tab
// of the game sees what the first one queued or showed, as a second process sees push.sqlite on
// the desktop. Where the browser keeps nothing, the queue lives in memory for the run, with a
// warning.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/memory_reminder_storage.h"
#include "engine/services/reminder_storage.h"

namespace sevens::web {

class BrowserReminderStorage : public ReminderStorage {
 public:
  static constexpr std::string_view kKey = "sevens.push";

  explicit BrowserReminderStorage(std::string key = std::string(kKey));

  bool persistent() const override { return !memory_; }
  DeviceIds ReadDeviceIds() override;
  std::optional<std::string> WriteDeviceIds(const DeviceIds& ids) override;
  std::optional<std::string> Add(const StoredReminder& reminder) override;
  std::vector<StoredReminder> Due(int64_t utcNow) override;
  std::vector<StoredReminder> Opened() override;
  std::optional<std::string> SetState(const std::string& id, ReminderState state) override;
  QueuedReminders Queued() const override;

 private:
  struct Row {
    StoredReminder reminder;
    ReminderState state = ReminderState::Queued;
  };
  struct Queue {
    DeviceIds ids;
    std::vector<Row> rows;  // in the order they were added
  };

  // What the browser holds now; an empty queue for nothing kept or a document not ours.
  Queue Load() const;
  std::optional<std::string> Store(const Queue& queue);
  // The queue's questions are answered as the memory storage answers them.
  static MemoryReminderStorage Answering(const Queue& queue);

  std::string key_;
  // The run's queue when the browser keeps nothing.
  std::unique_ptr<MemoryReminderStorage> memory_;
};

}  // namespace sevens::web
