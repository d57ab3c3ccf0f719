// The push service of this machine: instead of a server far away, a queue in the platform's
// storage (push.sqlite in the data directory on the desktop). It keeps this device's push user id
// and token for good, checks each posted request as a push server would, stores it, and once a
// second of unscaled time hands the reminders that have fallen due to a presenter (a desktop
// notification, say) — each exactly once, even across restarts. Reminders that fell due while the
// game was closed arrive at the next start as one notification, not one per missed gap.
//
// Requests: {"contents": {"en": text}, "include_player_ids": [this device's id],
// "send_after": "Monday, 15 June 2009 20:45:30" (UTC, in the future), optional "data": {k: text}}.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/notification_presenter.h"
#include "engine/services/push_service.h"
#include "engine/services/reminder_storage.h"

namespace sevens {

struct LocalPushSettings {
  // A device with no push channel gets a user id but no token, as a phone without the
  // platform's push services does.
  bool hasPushChannel = true;
  // The title of every notification shown.
  std::string title = "Sevens";
};

class LocalPushService : public PushService {
 public:
  using UtcClock = std::function<int64_t()>;

  // `storage` none keeps the queue in memory for this run only; `utcNow` gives the wall clock's
  // UTC seconds; `presenter` outlives the service.
  LocalPushService(LocalPushSettings settings, std::unique_ptr<ReminderStorage> storage,
                   UtcClock utcNow, NotificationPresenter& presenter);
  ~LocalPushService() override;
  LocalPushService(const LocalPushService&) = delete;
  LocalPushService& operator=(const LocalPushService&) = delete;

  // Also hands over the taps the presenter saw and checks for due reminders once a second of
  // `unscaledTime`.
  void Pump(double unscaledTime) override;
  // Presents whatever is due now, whatever the time since the last check.
  void DeliverDue();
  // The person tapped that notification: the game's opened handler hears of it at the next pump
  // after it registered, in this run or the next.
  void Opened(const std::string& notificationId);

  void SetLogLevel(PushLogLevel logLevel, PushLogLevel visualLevel) override;
  void Init(const std::string& appId, ReceivedHandler received, OpenedHandler opened) override;
  void SetInFocusDisplaying(PushDisplay display) override;
  void AddPermissionObserver(std::function<void(const PushPermissionChanges&)> o) override;
  void AddSubscriptionObserver(std::function<void(const PushSubscriptionChanges&)> o) override;
  void AddEmailSubscriptionObserver(std::function<void(const PushEmailChanges&)> o) override;
  PushSubscriptionState GetPermissionSubscriptionState() const override;
  void IdsAvailable(IdsHandler handler) override;
  void PostNotification(const nlohmann::json& request, PostHandler onSuccess,
                        PostHandler onFailure) override;
  void ClearOneSignalNotifications() override;

  // Why `request` would be refused, or nothing when it would be accepted.
  std::optional<std::string> CheckRequest(const nlohmann::json& request) const;

  // Reminders stored and not yet delivered, and the UTC time of the first of them.
  int pendingCount() const;
  std::optional<int64_t> nextDelivery() const;
  // Reminders delivered in this run.
  int deliveredCount() const { return delivered_; }
  const std::string& userId() const { return userId_; }
  const std::string& pushToken() const { return pushToken_; }
  // Whether the queue outlives the run (false: in memory, after an error or by choice).
  bool persistent() const { return storage_->persistent(); }

 private:
  void LoadOrMakeIds();
  std::string MakeId();
  void Queue(std::function<void()> callback);
  void Present(const StoredReminder& row);
  PushNotification NotificationOf(const StoredReminder& row) const;
  void HandOverOpened();
  void SetState(const std::string& notificationId, ReminderState state);

  LocalPushSettings settings_;
  std::unique_ptr<ReminderStorage> storage_;
  UtcClock utcNow_;
  NotificationPresenter& presenter_;
  std::string userId_;
  std::string pushToken_;
  std::string appId_;
  ReceivedHandler received_;
  OpenedHandler opened_;
  PushDisplay inFocusDisplay_ = PushDisplay::InAppAlert;
  std::vector<std::function<void(const PushPermissionChanges&)>> permissionObservers_;
  std::vector<std::function<void(const PushSubscriptionChanges&)>> subscriptionObservers_;
  std::vector<std::function<void(const PushEmailChanges&)>> emailObservers_;
  std::deque<std::function<void()>> callbacks_;
  std::optional<double> nextDueCheck_;
  // Whether the queue may hold a tap the opened handler has not heard of: an earlier run's at
  // the start, one seen here, or one another process recorded since the last check.
  bool openedMayWait_ = true;
  bool firstCheckDone_ = false;
  int delivered_ = 0;
};

}  // namespace sevens
