#include "engine/services/local_push_service.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/net/json.h"
#include "engine/services/calendar.h"
#include "engine/services/memory_reminder_storage.h"

namespace sevens {
namespace {

// The device's ids and every reminder's id must differ from launch to launch and from device to
// device whatever the game's seed (every desktop launch plays seed 1), so they come from the
// system's random source and never from a seeded generator.
uint64_t IdentityBits() {
  uint64_t bits = 0;
  if (getentropy(&bits, sizeof bits) == 0) return bits;
  // A system without the source still keeps the ids of one device apart: the time and a count.
  static std::atomic<uint64_t> drawn{0};
  uint64_t z = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
               (static_cast<uint64_t>(getpid()) << 40) ^ (++drawn * 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// An empty object passes, so a caller that needs a certain key has to test for it separately.
bool AllStrings(const nlohmann::json& object) {
  for (const auto& [key, value] : object.items()) {
    if (!value.is_string()) return false;
  }
  return true;
}

}  // namespace

LocalPushService::LocalPushService(LocalPushSettings settings,
                                   std::unique_ptr<ReminderStorage> storage, UtcClock utcNow,
                                   NotificationPresenter& presenter)
    : settings_(std::move(settings)),
      storage_(storage ? std::move(storage) : std::make_unique<MemoryReminderStorage>()),
      utcNow_(std::move(utcNow)),
      presenter_(presenter) {
  LoadOrMakeIds();
}

LocalPushService::~LocalPushService() = default;

std::string LocalPushService::MakeId() {
  // A version-4 UUID, as push services hand out.
  const uint64_t hi = IdentityBits(), lo = IdentityBits();
  char text[40];
  std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFF),
                static_cast<unsigned>(0x8000 | ((lo >> 48) & 0x3FFF)),
                static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
  return text;
}

void LocalPushService::LoadOrMakeIds() {
  const DeviceIds stored = storage_->ReadDeviceIds();
  userId_ = stored.userId;
  pushToken_ = stored.pushToken;
  // Ids go out in requests and log lines as JSON text, which must be UTF-8: a damaged pair is
  // replaced like a missing one.
  if (!IsUtf8(userId_) || !IsUtf8(pushToken_)) {
    Log::Warning("push queue: the stored device ids are not text (user id " + OutsideText(userId_) +
                 "); new ones are made");
    userId_.clear();
  }
  if (userId_.empty()) {
    userId_ = MakeId();
    pushToken_.clear();
    for (int i = 0; i < 4; ++i) {
      char part[17];
      std::snprintf(part, sizeof part, "%016llx", static_cast<unsigned long long>(IdentityBits()));
      pushToken_ += part;
    }
    if (auto failure = storage_->WriteDeviceIds({userId_, pushToken_}))
      Log::Warning("push queue: " + *failure);
  }
  if (!settings_.hasPushChannel) pushToken_.clear();
}

// Callbacks may capture this, because the deque belongs to the service and goes away with it.
void LocalPushService::Queue(std::function<void()> callback) {
  callbacks_.push_back(std::move(callback));
}

void LocalPushService::Pump(double unscaledTime) {
  presenter_.Poll();
  for (const std::string& id : presenter_.TakeClicks()) Opened(id);
  const bool check = !nextDueCheck_ || unscaledTime >= *nextDueCheck_;
  // Another process (a delivery run) may have recorded a tap since the last check.
  if (check) openedMayWait_ = true;
  if (opened_ && openedMayWait_) {
    openedMayWait_ = false;
    HandOverOpened();
  }
  // Callbacks queued while these run wait for the next pump, as the service's replies would.
  for (std::size_t n = callbacks_.size(); n > 0 && !callbacks_.empty(); --n) {
    std::function<void()> callback = std::move(callbacks_.front());
    callbacks_.pop_front();
    callback();
  }
  if (check) {
    nextDueCheck_ = unscaledTime + 1.0;
    DeliverDue();
  }
}

void LocalPushService::DeliverDue() {
  std::vector<StoredReminder> due = storage_->Due(utcNow_());
  if (due.empty()) return;
  // What fell due while nobody was here is one reminder, not one for every gap missed.
  if (!firstCheckDone_ && due.size() > 1) {
    for (std::size_t i = 0; i + 1 < due.size(); ++i) SetState(due[i].id, ReminderState::Done);
    due.erase(due.begin(), due.end() - 1);
  }
  firstCheckDone_ = true;
  for (const StoredReminder& row : due) Present(row);
}

void LocalPushService::Present(const StoredReminder& row) {
  // Marked before it is shown: a crash in between loses one reminder rather than repeating it.
  SetState(row.id, ReminderState::Shown);
  presenter_.Show(row.id, settings_.title, row.body);
  ++delivered_;
  if (!received_) return;
  Queue([this, notification = NotificationOf(row)] {
    if (received_) received_(notification);
  });
}

void LocalPushService::Opened(const std::string& notificationId) {
  SetState(notificationId, ReminderState::Opened);
  openedMayWait_ = true;
}

PushNotification LocalPushService::NotificationOf(const StoredReminder& row) const {
  PushNotification notification;
  notification.notificationId = row.id;
  notification.body = row.body;
  notification.displayType = inFocusDisplay_;
  if (!row.data.empty()) {
    // The file may hold anything by now; what is not a document of bounded depth is left out.
    std::optional<nlohmann::json> data = ParseJson(row.data, "the data of reminder " + row.id);
    if (data) notification.additionalData = std::move(*data);
  }
  return notification;
}

void LocalPushService::HandOverOpened() {
  for (const StoredReminder& row : storage_->Opened()) {
    SetState(row.id, ReminderState::Done);
    PushOpenedResult result;
    result.notification = NotificationOf(row);
    Queue([this, result] {
      if (opened_) opened_(result);
    });
  }
}

void LocalPushService::SetState(const std::string& notificationId, ReminderState state) {
  if (auto failure = storage_->SetState(notificationId, state))
    Log::Warning("push queue: " + *failure);
}

void LocalPushService::SetLogLevel(PushLogLevel, PushLogLevel) {}

// An empty app id is ignored and leaves earlier handlers in place. The observer lists are read
// when the callback runs, so observers added after Init but before the next pump are told too.
void LocalPushService::Init(const std::string& appId, ReceivedHandler received,
                            OpenedHandler opened) {
  if (appId.empty()) return;
  const PushSubscriptionState before;
  appId_ = appId;
  received_ = std::move(received);
  opened_ = std::move(opened);
  // Registration completes a moment later, as with a server: the observers hear of it then.
  Queue([this, before] {
    PushPermissionChanges permission;
    permission.to = {true, "Authorized"};
    for (auto& observer : permissionObservers_) observer(permission);
    const PushSubscriptionChanges subscription{before, GetPermissionSubscriptionState()};
    for (auto& observer : subscriptionObservers_) observer(subscription);
  });
}

// Applies to notifications built from now on; those already waiting in callbacks_ keep their
// display type.
void LocalPushService::SetInFocusDisplaying(PushDisplay display) { inFocusDisplay_ = display; }

void LocalPushService::AddPermissionObserver(std::function<void(const PushPermissionChanges&)> o) {
  permissionObservers_.push_back(std::move(o));
}

void LocalPushService::AddSubscriptionObserver(
    std::function<void(const PushSubscriptionChanges&)> o) {
  subscriptionObservers_.push_back(std::move(o));
}

void LocalPushService::AddEmailSubscriptionObserver(
    std::function<void(const PushEmailChanges&)> o) {
  emailObservers_.push_back(std::move(o));
}

// Before Init both ids read as empty. Without a push channel the user id is given, but subscribed
// stays false because there is no token.
PushSubscriptionState LocalPushService::GetPermissionSubscriptionState() const {
  PushSubscriptionState state;
  state.subscribed = !appId_.empty() && !pushToken_.empty();
  state.userId = appId_.empty() ? "" : userId_;
  state.pushToken = appId_.empty() ? "" : pushToken_;
  return state;
}

// The state is read when the callback runs, so an Init made in between already counts.
void LocalPushService::IdsAvailable(IdsHandler handler) {
  Queue([this, handler = std::move(handler)] {
    const PushSubscriptionState state = GetPermissionSubscriptionState();
    handler(state.userId, state.pushToken);
  });
}

// Returns the first problem found. The order protects the later steps: fields are looked up only
// in an object, and values are read as text only after their type is known.
std::optional<std::string> LocalPushService::CheckRequest(const nlohmann::json& request) const {
  if (appId_.empty()) return "the service has not been initialised with an app id";
  if (!request.is_object()) return "the request is not an object";
  for (const auto& [key, value] : request.items()) {
    if (key != "contents" && key != "include_player_ids" && key != "send_after" && key != "data") {
      return "unknown field \"" + key + "\"";
    }
  }
  const auto contents = request.find("contents");
  // The presence of "en" is tested before it is indexed, because indexing a const object with a
  // missing key is undefined behaviour.
  if (contents == request.end() || !contents->is_object() || !contents->contains("en") ||
      !AllStrings(*contents) || (*contents)["en"].get<std::string>().empty()) {
    return "\"contents\" must map \"en\" to a text";
  }
  const auto players = request.find("include_player_ids");
  if (players == request.end() || !players->is_array() || players->empty()) {
    return "\"include_player_ids\" must list at least one player id";
  }
  for (const auto& player : *players) {
    if (!player.is_string() || player.get<std::string>() != userId_) {
      return "\"include_player_ids\" names an unknown player id";
    }
  }
  const auto sendAfter = request.find("send_after");
  if (sendAfter == request.end() || !sendAfter->is_string()) return "\"send_after\" is missing";
  const std::optional<int64_t> when = ParseLongDateTime(sendAfter->get<std::string>());
  if (!when) return "\"send_after\" is not a time of the form \"Monday, 15 June 2009 20:45:30\"";
  // The current second is refused too: at 1000, a time of 1000 fails and 1001 passes.
  if (*when <= utcNow_()) return "\"send_after\" is not in the future";
  const auto data = request.find("data");
  if (data != request.end() && (!data->is_object() || !AllStrings(*data))) {
    return "\"data\" must map names to texts";
  }
  return std::nullopt;
}

void LocalPushService::PostNotification(const nlohmann::json& request, PostHandler onSuccess,
                                        PostHandler onFailure) {
  std::optional<std::string> refusal = CheckRequest(request);
  std::string id;
  if (!refusal) {
    id = MakeId();
    StoredReminder reminder;
    reminder.id = id;
    reminder.appId = appId_;
    reminder.body = request["contents"]["en"].get<std::string>();
    if (request.contains("data")) reminder.data = DumpJson(request["data"]);
    reminder.sendAfter = *ParseLongDateTime(request["send_after"].get<std::string>());
    if (auto failure = storage_->Add(reminder)) {
      refusal = "the queue could not store it: " + *failure;
    }
  }
  if (refusal) {
    Queue([onFailure = std::move(onFailure), reason = *refusal] {
      if (onFailure) onFailure({{"errors", {reason}}});
    });
    return;
  }
  Queue([onSuccess = std::move(onSuccess), id] {
    if (onSuccess) onSuccess({{"id", id}, {"recipients", 1}});
  });
}

// Affects only what is on screen; queued reminders stay in the table and still arrive.
void LocalPushService::ClearOneSignalNotifications() { presenter_.CloseAll(); }

int LocalPushService::pendingCount() const { return storage_->Queued().count; }

std::optional<int64_t> LocalPushService::nextDelivery() const { return storage_->Queued().first; }

std::string ToText(const PushSubscriptionChanges& changes) {
  // The push token stays out: it is what lets anyone send to this device.
  auto state = [](const PushSubscriptionState& s) {
    return nlohmann::json{{"subscribed", s.subscribed}, {"userId", s.userId}};
  };
  return DumpJson({{"from", state(changes.from)}, {"to", state(changes.to)}});
}

}  // namespace sevens
