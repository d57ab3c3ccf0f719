/*
 * Shows reminders as desktop notifications over the session D-Bus, through GIO, and collects the
 * clicks on them. The constructor connects and subscribes; Show() sends a notification and files
 * the service's number for it in `shown_` under the game's own id. Clicks arrive only while Poll()
 * runs: OnSignal() turns the number back into the game's id and queues it in `clicks_` for
 * TakeClicks(). Without a bus `bus_` stays null, Show() returns false and CloseAll() does nothing.
 */
#include "platform/desktop/dbus_notifications.h"

#include <gio/gio.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"

namespace sevens {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
// Notify answers in a few milliseconds; a service that hangs must not hold the game for long.
constexpr int kCallTimeoutMs = 500;

// A variable that is set but empty counts as unset. With no address given, a runtime directory of
// /run/user/1000 yields "unix:path=/run/user/1000/bus" if that socket exists; otherwise the result
// is empty and the constructor does not try to connect.
std::string SessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
    return address;
  }
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
    // Taking the error code keeps exists() from throwing on a directory that cannot be read; that
    // counts as no socket.
    std::error_code error;
    if (std::filesystem::exists(socket, error)) return "unix:path=" + socket.string();
  }
  return {};
}

}  // namespace

DbusNotificationPresenter::DbusNotificationPresenter(std::string appName)
    : appName_(std::move(appName)), context_(g_main_context_new()) {
  const std::string address = SessionBusAddress();
  if (address.empty()) {
    Log::Info("no session bus: reminders are shown inside the game");
    return;
  }
  GError* error = nullptr;
  // An address opened directly needs the message-bus flag: it makes GIO send the bus its opening
  // Hello, without which the bus routes no calls.
  bus_ = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (!bus_) {
    Log::Info("the session bus cannot be reached (" + OutsideText(error->message) +
              "): reminders are shown inside the game");
    g_error_free(error);
    return;
  }
  // Signals are dispatched in the context that was the thread's default when subscribing: ours,
  // which Poll() runs on the main thread.
  g_main_context_push_thread_default(context_);
  auto subscribe = [&](const char* member) {
    // `this` is handed over as a bare pointer, so the presenter must not move, and the destructor
    // has to unsubscribe before the object goes.
    return g_dbus_connection_signal_subscribe(
        bus_, kService, kService, member, kPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        reinterpret_cast<GDBusSignalCallback>(&OnSignal), this, nullptr);
  };
  actionSubscription_ = subscribe("ActionInvoked");
  g_main_context_pop_thread_default(context_);
}

DbusNotificationPresenter::~DbusNotificationPresenter() {
  if (bus_) {
    g_dbus_connection_signal_unsubscribe(bus_, actionSubscription_);
    g_object_unref(bus_);
  }
  // Lets the unsubscriptions' clean-up run before the context goes.
  while (g_main_context_iteration(context_, FALSE)) {
  }
  g_main_context_unref(context_);
}

bool DbusNotificationPresenter::Show(const std::string& notificationId, const std::string& title,
                                     const std::string& body) {
  if (!bus_) return false;
  GVariantBuilder actions;
  g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
  // Actions go as pairs of key and label. OnSignal() compares against this same key, so the two
  // must change together.
  g_variant_builder_add(&actions, "s", "default");
  g_variant_builder_add(&actions, "s", "Open");
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string("sevens"));
  GError* error = nullptr;
  // Blocks the caller until the reply or the timeout. The call takes over the floating arguments,
  // builders included, so nothing of them is freed here. 0 replaces no earlier notification, and
  // -1 leaves the expiry to the service.
  GVariant* reply = g_dbus_connection_call_sync(
      bus_, kService, kPath, kService, "Notify",
      g_variant_new("(susssasa{sv}i)", appName_.c_str(), 0u, "", title.c_str(), body.c_str(),
                    &actions, &hints, -1),
      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, &error);
  if (!reply) {
    // Logged once per presenter, though each later Show() still tries the service again.
    if (!warned_) {
      Log::Info("no desktop notification service (" + OutsideText(error->message) +
                "): reminders are shown inside the game");
      warned_ = true;
    }
    g_error_free(error);
    return false;
  }
  uint32_t id = 0;
  g_variant_get(reply, "(u)", &id);
  g_variant_unref(reply);
  shown_[id] = notificationId;
  return true;
}

void DbusNotificationPresenter::CloseAll() {
  if (!bus_) return;
  for (const auto& [id, ours] : shown_) {
    // No callback is given, so the call returns without waiting and its outcome is ignored.
    g_dbus_connection_call(bus_, kService, kPath, kService, "CloseNotification",
                           g_variant_new("(u)", id), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
                           kCallTimeoutMs, nullptr, nullptr, nullptr);
  }
  // A click reported after this finds no entry and is dropped; those already in `clicks_` stay.
  shown_.clear();
}

std::vector<std::string> DbusNotificationPresenter::TakeClicks() {
  return std::exchange(clicks_, {});
}

void DbusNotificationPresenter::Poll() {
  while (g_main_context_iteration(context_, FALSE)) {
  }
}

void DbusNotificationPresenter::OnSignal(GDBusConnection*, const char*, const char*, const char*,
                                         const char* signal, GVariant* parameters, void* self) {
  auto& presenter = *static_cast<DbusNotificationPresenter*>(self);
  uint32_t id = 0;
  // A notification closed by the person stays in the list: some services report the close
  // before the action that closed it.
  if (g_strcmp0(signal, "ActionInvoked") == 0 &&
      g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
    const char* action = nullptr;
    // "&s" borrows the text from `parameters`, so it is neither freed nor kept.
    g_variant_get(parameters, "(u&s)", &id, &action);
    // The service may announce actions on other programs' notifications too; numbers not in
    // `shown_` are passed over.
    const auto it = presenter.shown_.find(id);
    if (it != presenter.shown_.end() && g_strcmp0(action, "default") == 0) {
      presenter.clicks_.push_back(it->second);
    }
  }
}

}  // namespace sevens
