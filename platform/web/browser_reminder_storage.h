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
  // What the browser holds now, to be asked and changed as the memory storage is; an empty queue
  // for nothing kept or a document not ours.
  MemoryReminderStorage Load() const;
  std::optional<std::string> Store(const MemoryReminderStorage& queue);
  // Reads the queue, applies `change` to it and writes it back, unless the change refused.
  template <class Change>
  std::optional<std::string> Rewrite(Change change);

  std::string key_;
  // The run's queue when the browser keeps nothing.
  std::unique_ptr<MemoryReminderStorage> memory_;
};

}  // namespace sevens::web
