/*
 * Keeps the push queue as one JSON document in localStorage and leaves the queue's own rules to
 * MemoryReminderStorage. The constructor tries a read once: if it fails, memory_ is made and
 * serves the calls from then on. Otherwise a call loads the document into a temporary queue and
 * asks that, and the calls that change something go through Rewrite, which stores the result.
 * Nothing is cached between calls, so each works on what the browser holds at that moment.
 */
#include "platform/web/browser_reminder_storage.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "platform/web/local_storage.h"

namespace sevens::web {
namespace {

using nlohmann::json;

constexpr char kFormat[] = "sevens-reminders";
// Load treats a document with another number as an empty queue.
constexpr int kVersion = 1;

// A member that is missing or not a string reads as empty, where a plain get would throw on the
// wrong type.
std::string Text(const json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

BrowserReminderStorage::BrowserReminderStorage(std::string key) : key_(std::move(key)) {
  const StoredText stored = ReadLocalStorage(key_);
  if (!stored.error) return;
  Log::Warning("the push queue in the browser's local storage cannot be used (" + *stored.error +
               "); reminders are kept for this run only");
  memory_ = std::make_unique<MemoryReminderStorage>();
}

// Builds the queue from the stored text. No text, text that is not ours or another version gives
// an empty queue, not an error.
MemoryReminderStorage BrowserReminderStorage::Load() const {
  const StoredText stored = ReadLocalStorage(key_);
  if (!stored.text) return {};
  const json document = json::parse(*stored.text, nullptr, false);
  // Covers text that did not parse as well: the discarded value is not an object.
  if (!document.is_object()) return {};
  const auto format = document.find("format");
  const auto version = document.find("version");
  if (format == document.end() || *format != kFormat || version == document.end() ||
      *version != kVersion) {
    return {};
  }
  DeviceIds ids;
  if (const auto found = document.find("ids"); found != document.end() && found->is_object()) {
    ids = {Text(*found, "userId"), Text(*found, "pushToken")};
  }
  std::vector<MemoryReminderStorage::Row> queue;
  const auto rows = document.find("reminders");
  if (rows != document.end() && rows->is_array()) {
    for (const json& row : *rows) {
      // A damaged row is skipped by itself and the rest of the queue is kept.
      if (!row.is_object()) continue;
      const auto sendAfter = row.find("sendAfter");
      const auto state = row.find("state");
      // The checks run in order, so a state is compared only once it is known to be an integer.
      // The range keeps the cast to ReminderState within 0 to 3: a row with state 4 is dropped.
      // Missing texts do not drop a row, they read as empty.
      if (sendAfter == row.end() || !sendAfter->is_number_integer() || state == row.end() ||
          !state->is_number_integer() || *state < 0 || *state > 3) {
        continue;
      }
      queue.push_back({{Text(row, "id"), Text(row, "appId"), Text(row, "body"), Text(row, "data"),
                        sendAfter->get<int64_t>()},
                       static_cast<ReminderState>(state->get<int>())});
    }
  }
  return MemoryReminderStorage(std::move(ids), std::move(queue));
}

// Writes the ids and all rows as one text, so a change to one reminder rewrites the whole
// document. The member names must match those Load looks for.
std::optional<std::string> BrowserReminderStorage::Store(const MemoryReminderStorage& queue) {
  json rows = json::array();
  for (const MemoryReminderStorage::Row& row : queue.rows()) {
    rows.push_back({{"id", row.reminder.id},
                    {"appId", row.reminder.appId},
                    {"body", row.reminder.body},
                    {"data", row.reminder.data},
                    {"sendAfter", row.reminder.sendAfter},
                    {"state", static_cast<int>(row.state)}});
  }
  const DeviceIds& ids = queue.ids();
  const json document = {{"format", kFormat},
                         {"version", kVersion},
                         {"ids", {{"userId", ids.userId}, {"pushToken", ids.pushToken}}},
                         {"reminders", rows}};
  // Bytes that are not UTF-8 are replaced; the default handler would throw.
  return WriteLocalStorage(key_, document.dump(-1, ' ', false, json::error_handler_t::replace));
}

// `change` works on a loaded copy and returns a reason to refuse. A refusal returns before Store,
// so the stored text stays as it was; otherwise the result is that of the write.
template <class Change>
std::optional<std::string> BrowserReminderStorage::Rewrite(Change change) {
  MemoryReminderStorage queue = Load();
  if (std::optional<std::string> refused = change(queue)) return refused;
  return Store(queue);
}

DeviceIds BrowserReminderStorage::ReadDeviceIds() {
  return memory_ ? memory_->ReadDeviceIds() : Load().ReadDeviceIds();
}

std::optional<std::string> BrowserReminderStorage::WriteDeviceIds(const DeviceIds& ids) {
  if (memory_) return memory_->WriteDeviceIds(ids);
  // The queue's own answer is passed on, so a refusal from it reaches the caller just as a failed
  // write does.
  return Rewrite([&](MemoryReminderStorage& queue) { return queue.WriteDeviceIds(ids); });
}

std::optional<std::string> BrowserReminderStorage::Add(const StoredReminder& reminder) {
  if (memory_) return memory_->Add(reminder);
  return Rewrite([&](MemoryReminderStorage& queue) { return queue.Add(reminder); });
}

std::vector<StoredReminder> BrowserReminderStorage::Due(int64_t utcNow) {
  // Reading calls load the document but do not write it back.
  return memory_ ? memory_->Due(utcNow) : Load().Due(utcNow);
}

std::vector<StoredReminder> BrowserReminderStorage::Opened() {
  return memory_ ? memory_->Opened() : Load().Opened();
}

std::optional<std::string> BrowserReminderStorage::SetState(const std::string& id,
                                                            ReminderState state) {
  // The choice between memory_ and the document was made in the constructor and is not made again,
  // so changes kept in memory are not copied to the browser later.
  if (memory_) return memory_->SetState(id, state);
  return Rewrite([&](MemoryReminderStorage& queue) { return queue.SetState(id, state); });
}

QueuedReminders BrowserReminderStorage::Queued() const {
  return memory_ ? memory_->Queued() : Load().Queued();
}

}  // namespace sevens::web
