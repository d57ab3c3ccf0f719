/*
 * Runs the notification controller in an engine with a fake push service and a clock set to a
 * known moment, and checks what it posts, stores and logs. A test writes the preferences an
 * earlier launch would have left, then boots the controller and runs frames, which carry its
 * requests and the delayed replies. Deliveries are posted in UTC but stored on the local clock, so
 * the parameterised suites run with two offsets apiece. Class-wide state outlives an engine, so it
 * is reset before one is built and after it is gone.
 */
#include "game/notify/notification_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/services/calendar.h"
#include "engine/services/wall_clock.h"
#include "engine/store/preferences.h"
#include "game/ads/callbacks_controller.h"
#include "game/game.h"

namespace sevens {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr int64_t kHour = 3600;
// 2009-06-15 20:45:30 UTC, a Monday.
constexpr int64_t kNowUtc = 1245098730;

// Answers as a push server would, but only when the test pumps it, and remembers every request.
class FakePush : public PushService {
 public:
  std::string token = "token-1";
  bool refuse = false;
  std::vector<nlohmann::json> posted;
  ReceivedHandler received;
  OpenedHandler opened;
  int cleared = 0;

  void SetLogLevel(PushLogLevel, PushLogLevel) override {}
  void Init(const std::string&, ReceivedHandler r, OpenedHandler o) override {
    received = std::move(r);
    opened = std::move(o);
  }
  void SetInFocusDisplaying(PushDisplay) override {}
  void AddPermissionObserver(std::function<void(const PushPermissionChanges&)>) override {}
  void AddSubscriptionObserver(std::function<void(const PushSubscriptionChanges&)>) override {}
  void AddEmailSubscriptionObserver(std::function<void(const PushEmailChanges&)>) override {}
  PushSubscriptionState GetPermissionSubscriptionState() const override {
    return {true, "user-1", token};
  }
  // The token is read when the reply is pumped, not when it is asked for, so a test may change it
  // up to that frame.
  void IdsAvailable(IdsHandler handler) override {
    queue_.push_back([this, handler] { handler("user-1", token); });
  }
  void PostNotification(const nlohmann::json& request, PostHandler onSuccess,
                        PostHandler onFailure) override {
    // The request is kept at once, before its reply: a refused post is in `posted` too.
    posted.push_back(request);
    queue_.push_back([this, onSuccess, onFailure] {
      if (refuse) {
        onFailure({{"errors", {"refused"}}});
      } else {
        onSuccess({{"id", "n"}});
      }
    });
  }
  void ClearOneSignalNotifications() override { ++cleared; }
  void Pump(double) override {
    // The count is taken before the loop, so a request made inside a callback is answered by the
    // next Pump. Asking for the ids and then posting from that reply therefore takes two pumps to
    // finish.
    for (std::size_t n = queue_.size(); n > 0; --n) {
      auto callback = std::move(queue_.front());
      // The callback is moved out and popped before it runs, because it may push onto the same
      // queue.
      queue_.pop_front();
      callback();
    }
  }

 private:
  std::deque<std::function<void()>> queue_;
};

class NotificationControllerTest : public ::testing::TestWithParam<int64_t> {
 protected:
  // The local clock is this far ahead of UTC.
  int64_t offset() const { return GetParam(); }
  int64_t localNow() const { return kNowUtc + offset(); }

  void SetUp() override {
    ResetClassWideStateForTesting();
    Log::AddSink(&log);
    engine = std::make_unique<Engine>(1);
    RuntimeOptions options;
    options.wallClock = std::make_unique<SettableWallClock>(WallTime(std::chrono::seconds(kNowUtc)),
                                                            std::chrono::seconds(offset()));
    auto fake = std::make_unique<FakePush>();
    // The raw pointer has to be taken before ownership moves into the options. It is valid until
    // TearDown destroys the engine, and a new SetUp replaces it.
    push = fake.get();
    options.pushService = std::move(fake);
    InstallEngineModules(*engine, std::move(options));
    InstallGame(*engine);
  }
  void TearDown() override {
    // The engine goes first, so that whatever it logs while shutting down still has its sink. The
    // sink is a member of the fixture and must be removed before the fixture dies.
    engine.reset();
    Log::RemoveSink(&log);
    ResetClassWideStateForTesting();
  }

  // Goes through the current engine on each call, since tests that loop over TearDown and SetUp
  // replace the engine and its store.
  PreferenceStore& store() { return engine->Module<Preferences>()->store(); }

  // Boots a controller with two texts, the second with 50 coins, and lets the replies come.
  NotificationController& Launch() {
    NotificationController* c = nullptr;
    {
      // The build scope holds back the components' waking until it closes, by which time the lists
      // and the app id are set.
      Engine::BuildScope build(*engine);
      GameObject* o = engine->CreateObject("NotificationController");
      o->AddComponent<CallbacksController>();
      c = o->AddComponent<NotificationController>();
      // The three lists run in parallel: entry 1 is the text, the reward type and the coins of one
      // reminder. They must have equal lengths, or nothing is scheduled.
      c->LocalNotifications = {"Come and play", "50 coins for you"};
      c->RewardTypeList = {NotificationController::RewardType::None,
                           NotificationController::RewardType::Coins};
      c->RewardCoins = {0, 50};
      c->OneSignalAppID = "app";
    }
    // More than one frame is needed, as the reply with the ids and the reply to the post come from
    // separate pumps.
    for (int i = 0; i < 5; ++i) engine->Frame(1.0f / 60);
    return *c;
  }

  std::string StoredTime() { return store().GetString("NotificationTime"); }

  CaptureSink log;
  std::unique_ptr<Engine> engine;
  FakePush* push = nullptr;
};

TEST_P(NotificationControllerTest, DecidesFromTheStoredTimeAgainstTheClock) {
  struct Case {
    const char* what;
    // The stored delivery time, hours from now on the local clock; none: a first launch.
    std::optional<double> storedHoursAhead;
    // The delivery posted, hours from now; none: nothing posted.
    std::optional<int64_t> postedHoursAhead;
    const char* logLine;
  };
  // The numbers follow from a gap of 48 h. A stored time 28 h ahead is not yet due, so nothing is
  // posted. For one further off than a gap, the hours are rounded and extraTime is what they lack
  // to the next multiple of 48, with the post at 96 - extraTime: 100 gives 144 - 100 = 44 and 96 -
  // 44 = 52. 96.5 rounds to 96, giving 0 and 96; 97.5 rounds to 98, giving 46 and 50.
  const Case cases[] = {
      {"first launch", std::nullopt, 48, "GetTimeNSetNotifications for firstTime"},
      {"20 h after scheduling", 28, std::nullopt, "::hours=28"},
      {"50 h after scheduling", -2, 48, "::hours=-2"},
      {"the clock set back", 100, 52, "extraTime=44"},
      {"a half goes to the even neighbour", 96.5, 96, "extraTime=0"},
      {"and up when that is even", 97.5, 50, "extraTime=46"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework has already called SetUp once, so the loop tears that engine down before
    // building one for the case. The last one is left to the framework's own TearDown.
    TearDown();
    SetUp();
    if (c.storedHoursAhead) {
      // Without this the controller would take the launch for a first one and not look at the
      // stored time.
      store().SetString("firstTime", "false");
      store().SetString(
          "NotificationTime",
          FormatMonthDayYear(localNow() + static_cast<int64_t>(*c.storedHoursAhead * kHour)));
    }
    const std::string before = StoredTime();
    Launch();
    EXPECT_TRUE(log.Contains(c.logLine));
    if (!c.postedHoursAhead) {
      EXPECT_TRUE(push->posted.empty());
      EXPECT_EQ(StoredTime(), before);
      continue;
    }
    ASSERT_EQ(push->posted.size(), 1u);
    const int64_t delivery = kNowUtc + *c.postedHoursAhead * kHour;
    EXPECT_EQ(push->posted[0]["send_after"], FormatLongDateTime(delivery));
    // The same moment on two clocks: with the offset of 5 h 30 min, a delivery sent as 17 June
    // 20:45:30 UTC is stored as 18 June 02:15:30.
    EXPECT_EQ(StoredTime(), FormatMonthDayYear(delivery + offset()));
    // The stored number is the index of the next text to use: the first text, index 0, has just
    // gone out.
    EXPECT_EQ(store().GetInt("LastUsedNotificationID"), 1);
  }
}

TEST_P(NotificationControllerTest, AStoredTimeThatDoesNotReadIsDue) {
  store().SetString("firstTime", "false");
  // There is no month or day-of-month pair like this and no hour 25. The controller must log it
  // and post a full gap from now, as for an overdue time.
  store().SetString("NotificationTime", "31/31/2009 25:00:00");
  Launch();
  EXPECT_TRUE(log.Contains("cannot be read"));
  ASSERT_EQ(push->posted.size(), 1u);
  EXPECT_EQ(push->posted[0]["send_after"], FormatLongDateTime(kNowUtc + 48 * kHour));
}

// The second offset is 19800 s, not a whole number of hours. These values also apply to the gap
// test of this suite further down, as the framework allows tests to be defined after the
// instantiation.
INSTANTIATE_TEST_SUITE_P(TwoOffsets, NotificationControllerTest,
                         ::testing::Values(int64_t{0}, int64_t{5 * kHour + 1800}));

// A suite of its own, so that these tests get other offsets than the base fixture's.
class NotificationRequestTest : public NotificationControllerTest {};

TEST_P(NotificationRequestTest, PostsTheServicesFieldsAndCoinsOnlyWithCoins) {
  store().SetInt("LastUsedNotificationID", 1);
  Launch();
  ASSERT_EQ(push->posted.size(), 1u);
  // The whole object is compared, so an added field fails the test. The date is 48 h after the
  // clock's Monday and is the same at both offsets, being UTC. The coins travel as a string.
  EXPECT_EQ(push->posted[0], nlohmann::json({{"contents", {{"en", "50 coins for you"}}},
                                             {"include_player_ids", {"user-1"}},
                                             {"send_after", "Wednesday, 17 June 2009 20:45:30"},
                                             {"data", {{"coins", "50"}}}}));
  EXPECT_EQ(store().GetInt("LastUsedNotificationID"), 0) << "the list starts again";
}

TEST_P(NotificationRequestTest, AStoredIndexOutsideTheListsStartsAtTheFirstText) {
  // One below the range, the first index past a list of two, and one far beyond.
  for (int stored : {-1, 2, 1000}) {
    TearDown();
    SetUp();
    store().SetInt("LastUsedNotificationID", stored);
    Launch();
    ASSERT_EQ(push->posted.size(), 1u) << stored;
    EXPECT_EQ(push->posted[0]["contents"]["en"], "Come and play") << stored;
    EXPECT_FALSE(push->posted[0].contains("data"));
  }
}

TEST_P(NotificationRequestTest, WithoutATokenNothingIsPostedOrStored) {
  store().SetString("firstTime", "false");
  // An hour overdue, so that a post would be due and the missing token is what stops it.
  store().SetString("NotificationTime", FormatMonthDayYear(localNow() - kHour));
  push->token = "";
  Launch();
  EXPECT_TRUE(log.Contains("Error Device not recognised"));
  EXPECT_TRUE(push->posted.empty());
  EXPECT_EQ(StoredTime(), FormatMonthDayYear(localNow() - kHour));
}

TEST_P(NotificationRequestTest, ARefusedPostStoresThePreviousTimeAgain) {
  const std::string previous = FormatMonthDayYear(localNow() - 2 * kHour);
  store().SetString("firstTime", "false");
  store().SetString("NotificationTime", previous);
  push->refuse = true;
  Launch();
  EXPECT_TRUE(log.Contains("Notification Falied to post"));
  // The scheduling started from now: the time stored again is the one it started from.
  EXPECT_EQ(StoredTime(), FormatMonthDayYear(localNow()));
  // The index has not moved on, so the refused text is the next one up again.
  EXPECT_EQ(store().GetInt("LastUsedNotificationID"), 0);
}

TEST_P(NotificationRequestTest, OpeningAReminderCreditsOnlyCoinsThatRead) {
  Launch();
  struct Case {
    const char* coins;
    const char* credited;  // empty: nothing
  };
  // Blanks around the number and a plus sign are accepted. 99999999999 is a number but exceeds a
  // 32-bit int, so it must credit nothing, like letters or an empty string.
  for (const Case& c : {Case{"50", "coins=50"}, Case{" +7 ", "coins=7"}, Case{"abc", ""},
                        Case{"99999999999", ""}, Case{"", ""}}) {
    log.Clear();
    PushOpenedResult opened;
    opened.notification.body = "50 coins for you";
    opened.notification.additionalData = nlohmann::json{{"coins", c.coins}};
    push->opened(opened);
    EXPECT_TRUE(log.Contains(std::string("coinsValue=") + c.coins)) << c.coins;
    if (*c.credited) {
      EXPECT_TRUE(log.Contains(c.credited)) << c.coins;
    } else {
      // The line "coinsValue=" logged above does not contain "coins=", so this matches a credit
      // alone.
      EXPECT_FALSE(log.Contains("coins=")) << c.coins;
    }
  }
  // One clearing for each of the five openings, and none from the launch.
  EXPECT_EQ(push->cleared, 5);
}

TEST_P(NotificationRequestTest, TheTestReminderAndTheTimeCheckThatNoScreenCalls) {
  NotificationController& controller = Launch();
  push->posted.clear();
  controller.sendTestNotification(30);
  for (int i = 0; i < 3; ++i) engine->Frame(1.0f / 60);
  ASSERT_EQ(push->posted.size(), 1u);
  EXPECT_EQ(push->posted[0]["send_after"], FormatLongDateTime(kNowUtc + 30));
  // The launch used the first text, so the second is next, and after it the index wraps to 0.
  EXPECT_EQ(push->posted[0]["contents"]["en"], "50 coins for you");
  EXPECT_TRUE(log.Contains("GameControllerExample Notification Posted Successful"));
  EXPECT_EQ(store().GetInt("LastUsedNotificationID"), 0);

  controller.checkNotificationTime(2);
  EXPECT_TRUE(log.Contains(":::hours=96"));
  // Two gaps of 48 h make the 96 logged, and they are added to the 48 h stored by the launch: 144
  // h from now.
  EXPECT_EQ(StoredTime(), FormatMonthDayYear(localNow() + 48 * kHour + 96 * kHour));
}

TEST_P(NotificationRequestTest, ReceivedAndOpenedReportWhatEverDataTheyCarry) {
  Launch();
  PushNotification notification;
  notification.body = "50 coins for you";
  notification.displayType = PushDisplay::Notification;
  // The value is not valid UTF-8, on which the JSON library's dump throws by default, and the key
  // holds a terminal escape sequence. Both must get through the handlers, with no raw escape byte
  // in the log.
  notification.additionalData = nlohmann::json{{"coins", "\xff\xfe"}, {"\x1b[2J", "x"}};
  push->received(notification);
  EXPECT_TRUE(log.Contains("displayType: Notification"));
  EXPECT_TRUE(log.Contains("[HandleNotificationReceived] message 50 coins for you"));
  PushOpenedResult opened;
  opened.notification = notification;
  push->opened(opened);
  EXPECT_TRUE(log.Contains("[HandleNotificationOpened] message 50 coins for you"));
  EXPECT_FALSE(log.Contains("coins="));
  for (const LogRecord& record : log.Records()) {
    EXPECT_EQ(record.text.find('\x1b'), std::string::npos) << record.text;
  }
}

INSTANTIATE_TEST_SUITE_P(TwoOffsets, NotificationRequestTest,
                         ::testing::Values(int64_t{0}, int64_t{-7 * kHour}));

TEST(NotificationListsTest, UnequalListsScheduleNothing) {
  ResetClassWideStateForTesting();
  CaptureSink log;
  Log::AddSink(&log);
  {
    Engine engine(1);
    RuntimeOptions options;
    auto fake = std::make_unique<FakePush>();
    FakePush* push = fake.get();
    options.pushService = std::move(fake);
    InstallEngineModules(engine, std::move(options));
    InstallGame(engine);
    {
      Engine::BuildScope build(engine);
      auto* c = engine.CreateObject("N")->AddComponent<NotificationController>();
      c->LocalNotifications = {"a", "b"};
      // One reward type for two texts, while the other two lists agree in length.
      c->RewardTypeList = {NotificationController::RewardType::None};
      c->RewardCoins = {0, 0};
      c->OneSignalAppID = "app";
    }
    for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60);
    EXPECT_TRUE(push->posted.empty());
    EXPECT_TRUE(log.Contains("no reminders are scheduled"));
  }
  Log::RemoveSink(&log);
  ResetClassWideStateForTesting();
}

// The scheduling counts whole gaps: a gap of no hours (or fewer) would divide by zero as soon as
// a time is stored.
TEST_P(NotificationControllerTest, AGapOfNoHoursSchedulesNothing) {
  for (const int gap : {0, -48}) {
    SCOPED_TRACE(gap);
    TearDown();
    SetUp();
    store().SetString("firstTime", "false");
    // A stored time in the future on a launch that is not the first leads to the counting of gaps,
    // where the length of the gap is the divisor.
    store().SetString("NotificationTime", FormatMonthDayYear(localNow() + 100 * kHour));
    {
      Engine::BuildScope build(*engine);
      auto* c = engine->CreateObject("N")->AddComponent<NotificationController>();
      c->LocalNotifications = {"Come and play"};
      c->RewardTypeList = {NotificationController::RewardType::None};
      c->RewardCoins = {0};
      c->OneSignalAppID = "app";
      c->duration = gap;
    }
    for (int i = 0; i < 5; ++i) engine->Frame(1.0f / 60);
    EXPECT_TRUE(push->posted.empty());
    EXPECT_TRUE(log.Contains("the gap between reminders is " + std::to_string(gap) +
                             " hours: no reminders are scheduled"));
  }
}

}  // namespace
}  // namespace sevens
