// Desktop notifications through the session bus's org.freedesktop.Notifications service, with a
// default action, so a click on a reminder reaches the game. Replies and signals are read on the
// main thread in Poll(); nothing waits on the bus except the short Notify call itself.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/services/notification_presenter.h"

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GMainContext GMainContext;
typedef struct _GVariant GVariant;

namespace sevens {

class DbusNotificationPresenter : public NotificationPresenter {
 public:
  // Connects to the session bus named by DBUS_SESSION_BUS_ADDRESS, else the one at
  // $XDG_RUNTIME_DIR/bus. Never starts a bus of its own: with none, Show() answers false.
  explicit DbusNotificationPresenter(std::string appName);
  ~DbusNotificationPresenter() override;
  DbusNotificationPresenter(const DbusNotificationPresenter&) = delete;
  DbusNotificationPresenter& operator=(const DbusNotificationPresenter&) = delete;

  bool connected() const { return bus_ != nullptr; }

  bool Show(const std::string& notificationId, const std::string& title,
            const std::string& body) override;
  void CloseAll() override;
  std::vector<std::string> TakeClicks() override;
  void Poll() override;

 private:
  static void OnSignal(GDBusConnection*, const char*, const char*, const char*, const char* signal,
                       GVariant* parameters, void* self);

  std::string appName_;
  GMainContext* context_ = nullptr;
  GDBusConnection* bus_ = nullptr;
  unsigned actionSubscription_ = 0;
  // The service's id of each notification on screen, and ours.
  std::map<uint32_t, std::string> shown_;
  std::vector<std::string> clicks_;
  bool warned_ = false;
};

}  // namespace sevens
