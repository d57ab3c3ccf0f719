// Where the local push service keeps this device's ids and its queue of reminders between runs:
// a file on the desktop, the browser's own storage in a page, memory in a throwaway run. The
// service holds the rules (which requests it takes, what is due, what a tap hands over, where
// ids come from); a storage keeps rows, and says why when it cannot.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sevens {

struct StoredReminder {
  std::string id;
  std::string appId;
  std::string body;
  std::string data;       // JSON text, empty without data
  int64_t sendAfter = 0;  // UTC seconds
};

// What became of a stored reminder.
enum class ReminderState { Queued = 0, Shown = 1, Opened = 2, Done = 3 };

struct DeviceIds {
  std::string userId;
  std::string pushToken;
};

// The reminders waiting for their time: how many, and the time of the first.
struct QueuedReminders {
  int count = 0;
  std::optional<int64_t> first;
};

class ReminderStorage {
 public:
  virtual ~ReminderStorage() = default;

  // Whether what is kept outlives the run (false: in memory, after an error or by choice).
  virtual bool persistent() const = 0;

  // This device's ids as stored; empty texts where there are none.
  virtual DeviceIds ReadDeviceIds() = 0;
  virtual std::optional<std::string> WriteDeviceIds(const DeviceIds& ids) = 0;

  // Queues `reminder` whole or not at all; why not, on failure (such as an id stored already).
  virtual std::optional<std::string> Add(const StoredReminder& reminder) = 0;
  // The queued reminders due at `utcNow`, by their times and then in the order they were added.
  virtual std::vector<StoredReminder> Due(int64_t utcNow) = 0;
  // The reminders in the Opened state, in the order they were added.
  virtual std::vector<StoredReminder> Opened() = 0;
  // Another process may change a state too: a reminder shown and tapped by a delivery run.
  virtual std::optional<std::string> SetState(const std::string& id, ReminderState state) = 0;

  virtual QueuedReminders Queued() const = 0;
};

}  // namespace sevens
