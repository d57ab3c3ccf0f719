/*
 * Keeps reminders as rows in the order they were added and answers each query by scanning them
 * all. Due and Opened return copies and change no state, so a reminder keeps coming back until
 * SetState moves it on.
 */
#include "engine/services/memory_reminder_storage.h"

#include <algorithm>

namespace sevens {

std::optional<std::string> MemoryReminderStorage::Add(const StoredReminder& reminder) {
  // The state is not looked at, so the id of a reminder already Done is refused too.
  const bool taken = std::any_of(rows_.begin(), rows_.end(),
                                 [&](const Row& row) { return row.reminder.id == reminder.id; });
  if (taken) return "a reminder with the id " + reminder.id + " is queued already";
  rows_.push_back({reminder});
  return std::nullopt;
}

std::vector<StoredReminder> MemoryReminderStorage::Due(int64_t utcNow) {
  std::vector<StoredReminder> due;
  for (const Row& row : rows_) {
    if (row.state == ReminderState::Queued && row.reminder.sendAfter <= utcNow)
      due.push_back(row.reminder);
  }
  // Stable, so equal times keep the order they were added: times 20, 10, 10 come out as the first
  // 10, the second 10, then 20.
  std::stable_sort(due.begin(), due.end(), [](const StoredReminder& a, const StoredReminder& b) {
    return a.sendAfter < b.sendAfter;
  });
  return due;
}

std::vector<StoredReminder> MemoryReminderStorage::Opened() {
  std::vector<StoredReminder> opened;
  for (const Row& row : rows_) {
    if (row.state == ReminderState::Opened) opened.push_back(row.reminder);
  }
  return opened;
}

QueuedReminders MemoryReminderStorage::Queued() const {
  QueuedReminders queued;
  for (const Row& row : rows_) {
    if (row.state != ReminderState::Queued) continue;
    ++queued.count;
    if (!queued.first || row.reminder.sendAfter < *queued.first)
      queued.first = row.reminder.sendAfter;
  }
  return queued;
}

}  // namespace sevens
