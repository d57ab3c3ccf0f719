#include "platform/web/browser_reminder_storage.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "platform/web/local_storage.h"

namespace sevens::web {
namespace {

using nlohmann::json;

constexpr char kFormat[] = "sevens-reminders";
constexpr int kVersion = 1;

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

BrowserReminderStorage::Queue BrowserReminderStorage::Load() const {
  Queue queue;
  const StoredText stored = ReadLocalStorage(key_);
  if (!stored.text) return queue;
  const json document = json::parse(*stored.text, nullptr, false);
  if (!document.is_object()) return queue;
  const auto format = document.find("format");
  const auto version = document.find("version");
  if (format == document.end() || *format != kFormat || version == document.end() ||
      *version != kVersion) {
    return queue;
  }
  if (const auto ids = document.find("ids"); ids != document.end() && ids->is_object()) {
    queue.ids = {Text(*ids, "userId"), Text(*ids, "pushToken")};
  }
  const auto rows = document.find("reminders");
  if (rows == document.end() || !rows->is_array()) return queue;
  for (const json& row : *rows) {
    if (!row.is_object()) continue;
    const auto sendAfter = row.find("sendAfter");
    const auto state = row.find("state");
    if (sendAfter == row.end() || !sendAfter->is_number_integer() || state == row.end() ||
        !state->is_number_integer() || *state < 0 || *state > 3) {
      continue;
    }
    Row read;
    read.reminder = {Text(row, "id"), Text(row, "appId"), Text(row, "body"), Text(row, "data"),
                     sendAfter->get<int64_t>()};
    read.state = static_cast<ReminderState>(state->get<int>());
    queue.rows.push_back(std::move(read));
  }
  return queue;
}

std::optional<std::string> BrowserReminderStorage::Store(const Queue& queue) {
  json rows = json::array();
  for (const Row& row : queue.rows) {
    rows.push_back({{"id", row.reminder.id},
                    {"appId", row.reminder.appId},
                    {"body", row.reminder.body},
                    {"data", row.reminder.data},
                    {"sendAfter", row.reminder.sendAfter},
                    {"state", static_cast<int>(row.state)}});
  }
  const json document = {
      {"format", kFormat},
      {"version", kVersion},
      {"ids", {{"userId", queue.ids.userId}, {"pushToken", queue.ids.pushToken}}},
      {"reminders", rows}};
  return WriteLocalStorage(key_, document.dump(-1, ' ', false, json::error_handler_t::replace));
}

MemoryReminderStorage BrowserReminderStorage::Answering(const Queue& queue) {
  MemoryReminderStorage answering;
  for (const Row& row : queue.rows) {
    answering.Add(row.reminder);
    answering.SetState(row.reminder.id, row.state);
  }
  return answering;
}

DeviceIds BrowserReminderStorage::ReadDeviceIds() {
  return memory_ ? memory_->ReadDeviceIds() : Load().ids;
}

std::optional<std::string> BrowserReminderStorage::WriteDeviceIds(const DeviceIds& ids) {
  if (memory_) return memory_->WriteDeviceIds(ids);
  Queue queue = Load();
  queue.ids = ids;
  return Store(queue);
}

std::optional<std::string> BrowserReminderStorage::Add(const StoredReminder& reminder) {
  if (memory_) return memory_->Add(reminder);
  Queue queue = Load();
  const bool taken = std::any_of(queue.rows.begin(), queue.rows.end(),
                                 [&](const Row& row) { return row.reminder.id == reminder.id; });
  if (taken) return "a reminder with the id " + reminder.id + " is queued already";
  queue.rows.push_back({reminder});
  return Store(queue);
}

std::vector<StoredReminder> BrowserReminderStorage::Due(int64_t utcNow) {
  return memory_ ? memory_->Due(utcNow) : Answering(Load()).Due(utcNow);
}

std::vector<StoredReminder> BrowserReminderStorage::Opened() {
  return memory_ ? memory_->Opened() : Answering(Load()).Opened();
}

std::optional<std::string> BrowserReminderStorage::SetState(const std::string& id,
                                                            ReminderState state) {
  if (memory_) return memory_->SetState(id, state);
  Queue queue = Load();
  for (Row& row : queue.rows) {
    if (row.reminder.id == id) row.state = state;
  }
  return Store(queue);
}

QueuedReminders BrowserReminderStorage::Queued() const {
  return memory_ ? memory_->Queued() : Answering(Load()).Queued();
}

}  // namespace sevens::web
