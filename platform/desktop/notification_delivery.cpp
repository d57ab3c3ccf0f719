/*
 * Delivers the due reminders without opening a window, then polls the desktop's notification
 * service until a click or the deadline. RunDesktop goes on to start the game on true and quits on
 * false.
 */
#include "platform/desktop/notification_delivery.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/log.h"
#include "engine/services/local_push_service.h"
#include "platform/desktop/dbus_notifications.h"
#include "platform/native/sqlite/sqlite_reminder_storage.h"

namespace sevens::platform {

bool DeliverDueNotifications(const std::filesystem::path& dataDir,
                             std::chrono::milliseconds waitForClick) {
  auto dbus = std::make_unique<DbusNotificationPresenter>("Sevens");
  // Moving the unique_ptr below leaves the presenter itself in place, so this reference still
  // reaches it for polling.
  DbusNotificationPresenter& desktop = *dbus;
  // Without a notification service there is no window to fall back on: the terminal says it.
  FallbackNotificationPresenter presenter(
      std::move(dbus), std::make_unique<TextNotificationPresenter>([](const std::string& text) {
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
      }));
  LocalPushService service(
      LocalPushSettings{}, std::make_unique<SqliteReminderStorage>(dataDir),
      [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
      },
      presenter);
  service.DeliverDue();
  if (service.deliveredCount() == 0) {
    Log::Info("no reminder is due");
    return false;
  }
  // Without a bus no click can arrive, so waiting would only delay the exit.
  if (!desktop.connected()) return false;
  const auto end = std::chrono::steady_clock::now() + waitForClick;
  while (std::chrono::steady_clock::now() < end) {
    desktop.Poll();
    const std::vector<std::string> clicks = desktop.TakeClicks();
    if (!clicks.empty()) {
      // Every click of this round is marked opened before returning, since the game starts next.
      for (const std::string& id : clicks) service.Opened(id);
      return true;
    }
    // Keeps the wait from spinning, at the price of noticing a click up to about 50 ms late.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace sevens::platform
