/*
 * Decides at launch whether a new reminder must be posted, posts it, and credits the coins of a
 * reminder that is opened. Start checks the reminder lists and goes on to the push setup, which
 * ends in GetTimeNSetNotification; that compares the stored local time with now and picks the
 * starting point and count for SetNotification. Posting is a chain of callbacks: a successful post
 * moves the text index and the static lasttime on, then either starts the next post or stores the
 * time reached. The callbacks hold a handle to the controller, because it may be gone when they
 * run.
 */
#include "game/notify/notification_controller.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "engine/core/decimal.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/core/outside_text.h"
#include "engine/net/json.h"
#include "engine/services/calendar.h"
#include "engine/services/push_module.h"
#include "engine/services/wall_clock.h"
#include "engine/store/preferences.h"
#include "game/ads/callbacks_controller.h"

namespace sevens {

NotificationController* NotificationController::instance = nullptr;
std::string NotificationController::keyy = "NotificationTime";
// Starting point of the next post: SetNotification adds one gap to it, and a successful post moves
// it to the time just scheduled.
NotificationController::LocalTime NotificationController::lasttime = 0;
// The moment the scheduling measures from. It stays fixed while a chain of posts runs, so with a
// gap of 48 the first post lies 48 hours from it and the second 96.
NotificationController::LocalTime NotificationController::currentTime = 0;

namespace {

constexpr int64_t kSecondsPerHour = 3600;

// A span of seconds as [-][d.]hh:mm:ss.
std::string Span(int64_t seconds) {
  const bool negative = seconds < 0;
  // Negated as unsigned, because the lowest int64_t has no positive counterpart. For example,
  // -90061 seconds becomes 90061 and prints as "-1.01:01:01".
  const unsigned long long s = negative ? 0 - static_cast<unsigned long long>(seconds)
                                        : static_cast<unsigned long long>(seconds);
  char text[48];
  const unsigned long long days = s / 86400;
  if (days > 0) {
    std::snprintf(text, sizeof text, "%s%llu.%02llu:%02llu:%02llu", negative ? "-" : "", days,
                  s / 3600 % 24, s / 60 % 60, s % 60);
  } else {
    std::snprintf(text, sizeof text, "%s%02llu:%02llu:%02llu", negative ? "-" : "", s / 3600 % 24,
                  s / 60 % 60, s % 60);
  }
  return text;
}

PreferenceStore& Store() { return Preferences::Current(); }

// The text written here is read back with ParseMonthDayYear at a later launch, so the two formats
// must stay matched. It is saved at once rather than left for a later save.
void StoreTime(NotificationController::LocalTime time) {
  Store().SetString(NotificationController::keyy, FormatMonthDayYear(time));
  Store().Save();
}

}  // namespace

void NotificationController::Awake() { instance = this; }

// Clears the pointer only if it still names this object, so that a controller which has since
// taken over in Awake stays reachable.
void NotificationController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Null when there is no push module; the setup and the scheduling then stop early.
PushService* NotificationController::Push() const {
  PushModule* module = PushModule::Current();
  return module ? &module->service() : nullptr;
}

// Falls back to the system clock when the engine has no wall clock module. Fractions of a second
// are dropped.
int64_t NotificationController::NowUtcSeconds() const {
  const WallClockModule* clock = engine().Module<WallClockModule>();
  const WallTime now = clock ? clock->NowUtc() : std::chrono::system_clock::now();
  return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
}

// Shifts UTC by the clock's offset, so +2 hours adds 7200 seconds. Without the module the offset
// is 0 and local time equals UTC.
NotificationController::LocalTime NotificationController::Now() const {
  const WallClockModule* clock = engine().Module<WallClockModule>();
  const int64_t offset = clock ? clock->UtcOffset().count() : 0;
  return NowUtcSeconds() + offset;
}

void NotificationController::Start() {
  Log::Error("-------------- DateNow=" + FormatMonthDayYear(Now()));
  // The three lists are read side by side: a text without its reward type or amount would read
  // past the end of the shorter list.
  listsUsable_ = !LocalNotifications.empty() &&
                 LocalNotifications.size() == RewardTypeList.size() &&
                 LocalNotifications.size() == RewardCoins.size();
  if (!listsUsable_) {
    Log::Error("the reminder lists are empty or of different lengths (" +
               std::to_string(LocalNotifications.size()) + " texts, " +
               std::to_string(RewardTypeList.size()) + " reward types, " +
               std::to_string(RewardCoins.size()) + " amounts): no reminders are scheduled");
  }
  // The scheduling counts whole gaps of `duration` hours.
  if (listsUsable_ && duration <= 0) {
    Log::Error("the gap between reminders is " + std::to_string(duration) +
               " hours: no reminders are scheduled");
    // A gap of 0 would divide by zero in the remainder taken by GetTimeNSetNotification, and a
    // negative one would put the next time before its starting point.
    listsUsable_ = false;
  }
  if (PushService* push = Push()) push->SetLogLevel(PushLogLevel::Verbose, PushLogLevel::None);
  // Must follow the checks above, because the setup reads listsUsable_ before it schedules. With
  // unusable lists the device is still registered; just the reminders are left out.
  initOneSignalLocally();
}

void NotificationController::initOneSignalLocally() {
  Log::Info("---------- initOneSignalLocally OneSignalAppID=" + OutsideText(OneSignalAppID));
  if (OneSignalAppID.empty()) return;
  Log::Info("----- init onesignal with external values");
  initOneSignalWithDisID(OneSignalAppID, "");
}

void NotificationController::initOneSignalWithDisID(const std::string& appID, const std::string&) {
  Log::Info("-------- initOneSignalWithDisID");
  PushService* push = Push();
  if (!push) return;
  // Both handlers are static and the observers below capture nothing, so none of them depends on
  // this component still being alive.
  push->Init(appID, &HandleNotificationReceived, &HandleNotificationOpened);
  push->SetInFocusDisplaying(PushDisplay::Notification);
  push->AddSubscriptionObserver([](const PushSubscriptionChanges& changes) {
    Log::Info("SUBSCRIPTION stateChanges: " + OutsideText(ToText(changes)));
    Log::Info("SUBSCRIPTION stateChanges.to.userId: " + OutsideText(changes.to.userId));
    Log::Info(std::string("SUBSCRIPTION stateChanges.to.subscribed: ") +
              (changes.to.subscribed ? "True" : "False"));
  });
  push->AddPermissionObserver([](const PushPermissionChanges& changes) {
    Log::Info("PERMISSION stateChanges.from.status: " + changes.from.status);
    Log::Info("PERMISSION stateChanges.to.status: " + changes.to.status);
  });
  push->AddEmailSubscriptionObserver([](const PushEmailChanges& changes) {
    Log::Info("EMAIL stateChanges.from.status: " + OutsideText(changes.from.emailUserId) + ", " +
              OutsideText(changes.from.emailAddress));
    Log::Info("EMAIL stateChanges.to.status: " + OutsideText(changes.to.emailUserId) + ", " +
              OutsideText(changes.to.emailAddress));
  });
  const PushSubscriptionState state = push->GetPermissionSubscriptionState();
  Log::Info(std::string("pushState.subscriptionStatus.subscribed : ") +
            (state.subscribed ? "True" : "False"));
  Log::Info("pushState.subscriptionStatus.userId : " + OutsideText(state.userId));
  // Scheduling comes last, since it posts through the service that has just been set up.
  if (listsUsable_) GetTimeNSetNotification();
}

// Chooses between three cases by the hours h left until the stored time: more than one gap ahead,
// still ahead within one gap, or passed or unreadable. The very first launch has no stored time
// and is handled separately.
void NotificationController::GetTimeNSetNotification() {
  PreferenceStore& store = Store();
  if (!store.HasKey("firstTime")) {
    Log::Info("--------------- GetTimeNSetNotifications for firstTime");
    // Only the presence of this key is tested, not its value. It is set before posting, so a
    // failed first post does not make the next launch a first one again.
    store.SetString("firstTime", "false");
    store.Save();
    NoOfNotificationsToSet = TotalNotivationsCount;
    lasttime = currentTime = Now();
    SetNotification(NoOfNotificationsToSet);
    // The post's callbacks may not have run yet, in which case this stores the present moment; the
    // end of the chain later overwrites it with the time scheduled.
    StoreTime(lasttime);
    return;
  }
  currentTime = Now();
  const std::string storedText = store.GetString(keyy);
  const std::optional<LocalTime> stored = ParseMonthDayYear(storedText);
  if (!stored) {
    // A time that cannot be read cannot lie ahead: schedule as if it had passed.
    Log::Warning("the stored reminder time \"" + OutsideText(storedText) +
                 "\" cannot be read; a new reminder is scheduled");
  }
  // Positive while the stored time is still ahead. Both values are local times, so their
  // difference is a plain span of seconds.
  const int64_t s = stored ? *stored - currentTime : 0;
  const double h = static_cast<double>(s) / kSecondsPerHour;
  Log::Info("hours=" + std::to_string(s / kSecondsPerHour % 24));
  Log::Error("--------GetNSetNotifications diff=" + Span(s) + "::hours=" + ShortestText(h));
  if (stored) lasttime = *stored;

  if (stored && h / duration > 1) {
    // More than one whole gap is still ahead: the clock was put back since it was scheduled.
    const int64_t r = static_cast<int64_t>(std::nearbyint(h));
    // Hours missing to the next whole gap: with r = 100 and a gap of 48 the remainder is 4, so
    // extra is 44.
    const int64_t extra = r % duration != 0 ? duration - r % duration : 0;
    Log::Error("extraTime=" + std::to_string(extra));
    const int64_t count =
        (static_cast<int64_t>(TotalNotivationsCount) * duration - static_cast<int64_t>(h)) /
        duration;
    // The count can come out negative when the stored time is far ahead, hence the clamp. With h =
    // 100, a gap of 48 and a total of 1, (48 - 100) / 48 is -1 and becomes 0.
    NoOfNotificationsToSet =
        static_cast<int>(std::clamp<int64_t>(count, 0, std::max(0, TotalNotivationsCount)));
    Log::Error("Notification setCount 22222=" + std::to_string(NoOfNotificationsToSet));
    // Keeps the remainder of the old schedule: in the same example this is (48 * 1 - 44) = 4 hours
    // from now, and SetNotification adds a gap and posts for 52 hours from now.
    lasttime = currentTime +
               (static_cast<int64_t>(duration) * (TotalNotivationsCount - NoOfNotificationsToSet) -
                extra) *
                   kSecondsPerHour;
    SetNotification(NoOfNotificationsToSet);
  } else if (stored && h > 0) {
    // The reminder scheduled earlier is still to come, so posting now would give a second one.
    return;
  } else {
    NoOfNotificationsToSet = TotalNotivationsCount;
    lasttime = currentTime = Now();
    SetNotification(NoOfNotificationsToSet);
  }
}

// A saved index can lie outside the lists if they have become shorter: 5 with three texts gives 0.
// An empty list gives 0 too, so callers must check listsUsable_ before they use the result.
int NotificationController::StoredNotificationIndex() const {
  const int stored = Store().GetInt("LastUsedNotificationID");
  return stored >= 0 && stored < static_cast<int>(LocalNotifications.size()) ? stored : 0;
}

// Builds the message without a receiver; the caller adds the player id, which is known only inside
// the IdsAvailable callback. The index must be valid for all three lists.
nlohmann::json NotificationController::Request(int index, int64_t sendAfterUtc) const {
  nlohmann::json request = {{"contents", {{"en", LocalNotifications[index]}}},
                            {"include_player_ids", nlohmann::json::array()},
                            {"send_after", FormatLongDateTime(sendAfterUtc)}};
  if (RewardTypeList[index] == RewardType::Coins) {
    // The amount travels as text under "coins", the key HandleNotificationOpened looks up when the
    // reminder is opened.
    request["data"] = {{"coins", std::to_string(RewardCoins[index])}};
  }
  return request;
}

// Posts one reminder, then calls itself with the count less one. The count is tested after the
// post, so even 0 posts one.
void NotificationController::SetNotification(int NotificationsCount) {
  PushService* push = Push();
  if (!push) return;
  Handle<NotificationController> self = this;
  push->IdsAvailable([self, NotificationsCount](const std::string& userId,
                                                const std::string& pushToken) {
    NotificationController* controller = self.get();
    if (!controller) return;
    if (pushToken.empty()) {
      // Without a token nothing is posted and the stored time stays as it was.
      Log::Info("Error Device not recognised");
      return;
    }
    controller->nextTime = lasttime + static_cast<int64_t>(controller->duration) * kSecondsPerHour;
    const double t = static_cast<double>(controller->nextTime - currentTime) / kSecondsPerHour;
    Log::Error("SetNotification nextTime=" + ShortestText(t) + ":::tm=" + ShortestText(t));
    controller->NotificationIndex = controller->StoredNotificationIndex();
    // The delivery time is UTC now plus the distance between two local times, so the local offset
    // cancels out. Rounding is needed because t is in fractional hours.
    nlohmann::json request =
        controller->Request(controller->NotificationIndex,
                            controller->NowUtcSeconds() + std::llround(t * kSecondsPerHour));
    request["include_player_ids"].push_back(userId);
    controller->Push()->PostNotification(
        request,
        [self, NotificationsCount](const nlohmann::json&) {
          NotificationController* c = self.get();
          if (!c) return;
          // Moves to the next text before the chain goes on, because the next SetNotification
          // reads the index back from the store.
          c->GoToNextNotification();
          lasttime = c->nextTime;
          const int count = NotificationsCount - 1;
          Log::Info("Notification Posted Successful NotificationCount=" + std::to_string(count));
          if (count > 0) {
            c->SetNotification(count);
          } else {
            StoreTime(lasttime);
          }
        },
        [](const nlohmann::json& response) {
          Log::Info("Notification Falied to post");
          Log::Info("the push service said: " + OutsideText(DumpJson(response)));
          // The chain ends here. lasttime still holds the last time posted successfully, or the
          // starting point if none was.
          StoreTime(lasttime);
        });
  });
}

void NotificationController::GoToNextNotification() {
  ++NotificationIndex;
  // Wraps round: after index 2 of three texts comes 0. The size is cast to int first, so an empty
  // list compares with -1 and also gives 0.
  if (NotificationIndex > static_cast<int>(LocalNotifications.size()) - 1) NotificationIndex = 0;
  Store().SetInt("LastUsedNotificationID", NotificationIndex);
  Store().Save();
}

void NotificationController::HandleNotificationReceived(const PushNotification& notification) {
  Log::Info("GameControllerExample:HandleNotificationReceived: " + OutsideText(notification.body));
  Log::Info(std::string("displayType: ") + PushDisplayName(notification.displayType));
  if (notification.additionalData) {
    Log::Info("[HandleNotificationReceived] message " + OutsideText(notification.body) +
              ", additionalData: " + OutsideText(DumpJson(*notification.additionalData)));
  } else {
    Log::Info("[HandleNotificationReceived] Additional Data == null");
  }
}

void NotificationController::HandleNotificationOpened(const PushOpenedResult& result) {
  const PushNotification& notification = result.notification;
  Log::Info("GameControllerExample:HandleNotificationOpened: " + OutsideText(notification.body));
  if (notification.additionalData) {
    const nlohmann::json& data = *notification.additionalData;
    Log::Info("[HandleNotificationOpened] message " + OutsideText(notification.body) +
              ", additionalData: " + OutsideText(DumpJson(data)));
    // Data that is not an object gives end(), the same as an object without the key, and so no
    // coins.
    const auto coinsValue = data.is_object() ? data.find("coins") : data.end();
    if (coinsValue != data.end()) {
      // A number is accepted as well as text: 50 and "50" both reach the parser as the same
      // digits.
      const std::string text =
          coinsValue->is_string() ? coinsValue->get<std::string>() : DumpJson(*coinsValue);
      Log::Info("coinsValue=" + OutsideText(text));
      // Text that does not parse as a whole number credits nothing.
      if (const std::optional<int> coins = ParseDecimalInt(text)) {
        if (CallbacksController::instance) {
          CallbacksController::instance->AddCoins(*coins, AdManager::RewardDescType::WatchVideo,
                                                  AdManager::RewardType::Coins);
        }
        Log::Info("coins=" + std::to_string(*coins));
      }
    }
  } else {
    Log::Info("[HandleNotificationOpened] Additional Data == null");
  }
  if (PushModule* module = PushModule::Current()) module->service().ClearOneSignalNotifications();
}

// Posts the current text TimeValue seconds from now, not hours. It leaves lasttime and the stored
// time alone, but a successful post moves the text index that the regular reminders share.
void NotificationController::sendTestNotification(int TimeValue) {
  Log::Info("sendTestNotification");
  PushService* push = Push();
  if (!push || !listsUsable_) return;
  Handle<NotificationController> self = this;
  push->IdsAvailable([self, TimeValue](const std::string& userId, const std::string& pushToken) {
    NotificationController* controller = self.get();
    if (!controller) return;
    if (pushToken.empty()) {
      Log::Info("Error Device not recognised");
      return;
    }
    const int index = controller->StoredNotificationIndex();
    controller->NotificationIndex = index;
    nlohmann::json request = controller->Request(index, controller->NowUtcSeconds() + TimeValue);
    request["include_player_ids"].push_back(userId);
    controller->Push()->PostNotification(
        request,
        [self](const nlohmann::json&) {
          Log::Info("GameControllerExample Notification Posted Successful");
          if (NotificationController* c = self.get()) c->GoToNextNotification();
        },
        [](const nlohmann::json&) { Log::Info("Notification Falied to post"); });
  });
}

// Steps the schedule without posting: 3 gaps of 48 hours move lasttime on by 144. The result is
// stored, and the next launch decides by it.
void NotificationController::checkNotificationTime(int NotificationsCount) {
  for (int i = 0; i < NotificationsCount; ++i) {
    lasttime += static_cast<int64_t>(duration) * kSecondsPerHour;
    const double hoursAhead = static_cast<double>(lasttime - Now()) / kSecondsPerHour;
    Log::Warning("------ checkNotificationTime nextTime=" + FormatMonthDayYear(lasttime) +
                 ":::hours=" + ShortestText(hoursAhead));
  }
  StoreTime(lasttime);
}

}  // namespace sevens
