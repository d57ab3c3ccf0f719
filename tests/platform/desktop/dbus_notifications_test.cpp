#include "platform/desktop/dbus_notifications.h"

#include <gio/gio.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/services/calendar.h"
#include "engine/services/local_push_service.h"
#include "platform/native/sqlite/sqlite_reminder_storage.h"
#include "platform/desktop/notification_delivery.h"

namespace sevens {
namespace {

using ::testing::ElementsAre;

// GDBus checks incoming calls against these signatures before OnCall runs, so the format strings
// there must change together with this text.
constexpr const char* kIntrospection = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>)";

// A notification daemon of the test's own on a private session bus: it answers Notify with a
// fresh id, remembers what it was asked, and clicks a notification when the test says so.
class StandInNotificationService {
 public:
  struct Notified {
    std::string appName, summary, body;
    std::vector<std::string> actions;
  };

  StandInNotificationService() {
    // A context of its own lets the service answer calls while the test thread is blocked or
    // sleeping.
    context_ = g_main_context_new();
    loop_ = g_main_loop_new(context_, FALSE);
    thread_ = std::thread([this] {
      // GDBus delivers callbacks to the context that is thread-default at registration, so this
      // push has to come before the object and the name are registered.
      g_main_context_push_thread_default(context_);
      bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
      GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
      static const GDBusInterfaceVTable vtable = {&OnCall, nullptr, nullptr, {}};
      const unsigned object =
          g_dbus_connection_register_object(bus_, "/org/freedesktop/Notifications",
                                            node->interfaces[0], &vtable, this, nullptr, nullptr);
      // The callback is dispatched by the loop below, so owned_ can turn true only once
      // g_main_loop_run is running and the object is already registered.
      const unsigned name = g_bus_own_name_on_connection(
          bus_, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
          +[](GDBusConnection*, const char*, void* self) {
            static_cast<StandInNotificationService*>(self)->owned_ = true;
          },
          nullptr, this, nullptr);
      g_dbus_node_info_unref(node);
      g_main_loop_run(loop_);
      g_bus_unown_name(name);
      g_dbus_connection_unregister_object(bus_, object);
      // Giving up the name and the object can leave work queued on this context. It is dispatched
      // here without blocking, while the context and the connection still exist.
      while (g_main_context_iteration(context_, FALSE)) {
      }
      g_object_unref(bus_);
      g_main_context_pop_thread_default(context_);
    });
    // Waits about a second at most (500 steps of 2 ms). On a timeout the constructor still
    // returns, and owned() stays false for the test to assert on.
    for (int i = 0; i < 500 && !owned_; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~StandInNotificationService() {
    g_main_loop_quit(loop_);
    // The thread uses the loop and the context until its last line, so it must have ended before
    // either is released.
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
  }

  bool owned() const { return owned_; }
  // Returns a copy made under the lock, because OnCall appends on the service's thread while the
  // test reads.
  std::vector<Notified> notified() {
    std::lock_guard lock(mutex_);
    return notified_;
  }
  std::vector<uint32_t> closed() {
    std::lock_guard lock(mutex_);
    return closed_;
  }
  // The null destination broadcasts the signal, and the flush sends it out before Click returns.
  // Any id and action can be given, including ones that were never shown.
  void Click(uint32_t id, const char* action) {
    g_dbus_connection_emit_signal(bus_, nullptr, "/org/freedesktop/Notifications",
                                  "org.freedesktop.Notifications", "ActionInvoked",
                                  g_variant_new("(us)", id, action), nullptr);
    g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
  }

 private:
  // Runs on the service's thread.
  static void OnCall(GDBusConnection*, const char*, const char*, const char*, const char* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, void* self) {
    auto& service = *static_cast<StandInNotificationService*>(self);
    std::lock_guard lock(service.mutex_);
    if (g_strcmp0(method, "Notify") == 0) {
      const char *app, *icon, *summary, *body;
      uint32_t replaces;
      GVariantIter* actions;
      GVariant* hints;
      int timeout;
      // The strings read with & are borrowed from the parameters, so Notified copies them. The
      // action iterator and the hints are owned here and are released below.
      g_variant_get(parameters, "(&su&s&s&sas@a{sv}i)", &app, &replaces, &icon, &summary, &body,
                    &actions, &hints, &timeout);
      Notified n{app, summary, body, {}};
      const char* action;
      while (g_variant_iter_next(actions, "&s", &action)) n.actions.push_back(action);
      g_variant_iter_free(actions);
      g_variant_unref(hints);
      service.notified_.push_back(n);
      // The entry is already stored when the id is worked out, so the first notification gets 1 +
      // 40 = 41 and the second 42. The tests click and close 41 on that ground.
      g_dbus_method_invocation_return_value(
          invocation, g_variant_new("(u)", static_cast<uint32_t>(service.notified_.size() + 40)));
    } else {
      // CloseNotification is the only other method in the introspection text, so no name check is
      // needed. The null value sends an empty reply.
      uint32_t id;
      g_variant_get(parameters, "(u)", &id);
      service.closed_.push_back(id);
      g_dbus_method_invocation_return_value(invocation, nullptr);
    }
  }

  GMainContext* context_;
  GMainLoop* loop_;
  GDBusConnection* bus_ = nullptr;
  std::thread thread_;
  std::atomic<bool> owned_ = false;
  std::mutex mutex_;
  std::vector<Notified> notified_;
  std::vector<uint32_t> closed_;
};

// A private session bus for one test, or a skip when the machine has no dbus-daemon.
class DbusNotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char* daemon = g_find_program_in_path("dbus-daemon");
    if (!daemon) GTEST_SKIP() << "no dbus-daemon on this machine";
    g_free(daemon);
    bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    // Points DBUS_SESSION_BUS_ADDRESS at the new daemon, so session bus lookups made after this
    // reach the private bus.
    g_test_dbus_up(bus_);
  }
  void TearDown() override {
    // TearDown runs after a skipped SetUp too, and then bus_ is still null. Otherwise the test's
    // service and presenters, being locals, are already destroyed here.
    if (!bus_) return;
    g_test_dbus_down(bus_);
    g_object_unref(bus_);
  }

  // Polls until `done` holds or a second has passed.
  template <class Done>
  static bool PollUntil(NotificationPresenter& presenter, Done done) {
    for (int i = 0; i < 500; ++i) {
      presenter.Poll();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  GTestDBus* bus_ = nullptr;
};

TEST_F(DbusNotificationTest, ShowsAReminderAndHearsItsClick) {
  StandInNotificationService service;
  ASSERT_TRUE(service.owned());
  DbusNotificationPresenter presenter("Sevens");
  ASSERT_TRUE(presenter.connected());
  ASSERT_TRUE(presenter.Show("reminder-1", "Sevens", "Come back and claim 50 free coins!"));
  ASSERT_EQ(service.notified().size(), 1u);
  const auto notified = service.notified()[0];
  EXPECT_EQ(notified.appName, "Sevens");
  EXPECT_EQ(notified.summary, "Sevens");
  EXPECT_EQ(notified.body, "Come back and claim 50 free coins!");
  // Actions travel as a flat list of key and label pairs: this is one action, with key "default"
  // and label "Open".
  EXPECT_THAT(notified.actions, ElementsAre("default", "Open"));

  // A wrong action and an unknown id go first. Signals from one connection arrive in order, so
  // once the valid click is heard the other two have been passed over, and a single entry in
  // clicks shows they were ignored.
  service.Click(41, "other");
  service.Click(99, "default");
  service.Click(41, "default");
  std::vector<std::string> clicks;
  EXPECT_TRUE(PollUntil(presenter, [&] {
    for (std::string& c : presenter.TakeClicks()) clicks.push_back(c);
    return !clicks.empty();
  }));
  EXPECT_THAT(clicks, ElementsAre("reminder-1"));

  presenter.CloseAll();
  EXPECT_TRUE(PollUntil(presenter, [&] { return !service.closed().empty(); }));
  EXPECT_THAT(service.closed(), ElementsAre(41u));
}

TEST_F(DbusNotificationTest, ABusWithoutANotificationServiceFallsBackToTheToast) {
  std::vector<std::string> toasts;
  FallbackNotificationPresenter presenter(
      std::make_unique<DbusNotificationPresenter>("Sevens"),
      std::make_unique<TextNotificationPresenter>(
          [&](const std::string& text) { toasts.push_back(text); }));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(presenter.Show("r", "Sevens", "One quick match?"));
  // The fallback must not sit out a D-Bus call timeout, which would hold up the caller for
  // seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
  EXPECT_THAT(toasts, ElementsAre("Sevens: One quick match?"));
}

TEST_F(DbusNotificationTest, ADeliveryRunShowsWhatIsDueAndTheGameHearsTheClick) {
  StandInNotificationService service;
  ASSERT_TRUE(service.owned());
  // The process id keeps test programs running side by side out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("sevens-delivery-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  RecordingNotificationPresenter unused;
  // Each call opens a new storage on the same directory, so the reminder passes between the two
  // services and the delivery run only through what is on disk.
  const auto queue = [&] { return std::make_unique<SqliteReminderStorage>(dir); };
  {
    // Posted the day before, for an hour ago.
    LocalPushService yesterday(
        LocalPushSettings{}, queue(), [&] { return now - 86400; }, unused);
    yesterday.Init("app", nullptr, nullptr);
    // By this service's clock, now - 86400, the send time now - 3600 is still 23 hours ahead, so
    // the reminder is queued. By the real clock it is an hour overdue.
    yesterday.PostNotification({{"contents", {{"en", "Come back and claim 50 free coins!"}}},
                                {"include_player_ids", {yesterday.userId()}},
                                {"send_after", FormatLongDateTime(now - 3600)},
                                {"data", {{"coins", "50"}}}},
                               nullptr, nullptr);
  }
  // The click comes from a second thread because the delivery call below occupies this one. It
  // waits for the notification to appear, as id 41 means nothing before that.
  std::thread person([&] {
    for (int i = 0; i < 500 && service.notified().empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    service.Click(41, "default");
  });
  EXPECT_TRUE(platform::DeliverDueNotifications(dir, std::chrono::seconds(5)));
  // Joined before the next ASSERT, which may return from the test: destroying a thread that is
  // still joinable ends the program.
  person.join();
  ASSERT_EQ(service.notified().size(), 1u);

  // The game starts and registers: the opened reminder reaches its handler once.
  std::vector<PushOpenedResult> opened;
  LocalPushService game(
      LocalPushSettings{}, queue(), [&] { return now; }, unused);
  game.Init("app", nullptr, [&](const PushOpenedResult& r) { opened.push_back(r); });
  // Pumping more than once shows that the opened reminder is not handed over again.
  for (int i = 0; i < 3; ++i) game.Pump(i * 0.5);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ((*opened[0].notification.additionalData)["coins"], "50");
  EXPECT_TRUE(unused.shown().empty()) << "delivered a second time";
  std::filesystem::remove_all(dir);
}

// Needs no fixture, since it wants no bus: both the address variable and the runtime directory
// where a user bus socket would be found are taken away first.
TEST(DbusNotificationNoBusTest, NoBusAtAllShowsNothingAndStartsNone) {
  const std::string dir = ::testing::TempDir() + "sevens-no-runtime-dir";
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  DbusNotificationPresenter presenter("Sevens");
  EXPECT_FALSE(presenter.connected());
  EXPECT_FALSE(presenter.Show("r", "Sevens", "text"));
  EXPECT_TRUE(presenter.TakeClicks().empty());
}

}  // namespace
}  // namespace sevens
