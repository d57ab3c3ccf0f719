/*
 * Runs the push service against a real queue file in a temporary directory and checks what
 * survives a restart, a second service on the same file, damaged rows and a kill in the middle of
 * writing. Services opened on one directory share nothing but that file, so whatever one learns
 * from another has passed through SQLite. Time is the fixture's `now`, which the tests move by
 * hand to make reminders fall due. Damage is written straight into the tables through a connection
 * of its own, then a newly opened service has to cope with it.
 */
#include "platform/native/sqlite/sqlite_reminder_storage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "tests/engine/services/local_push_fixture.h"
#include "tests/test_dir.h"

namespace sevens {
namespace {

using ::testing::HasSubstr;

// The service with its queue in push.sqlite of `dir`, as both executables keep it.
class SqliteReminderStorageTest : public LocalPushTest {
 protected:
  // Each call builds a new storage on `dir`, so a second call on the same directory stands for a
  // restart, or for another process if the first service is still alive.
  std::unique_ptr<LocalPushService> Open(const std::filesystem::path& dir) {
    return Start(std::make_unique<SqliteReminderStorage>(dir));
  }
};

// Runs `sql` on the queue file in `dir`, with `text` as its ?1.
void ExecOnQueue(const std::filesystem::path& dir, const char* sql, const std::string& text) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / SqliteReminderStorage::kFileName).c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  // sqlite3_open creates a missing file, so a wrong directory shows up only here, as a table that
  // does not exist.
  ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // SQLite does not check that bound text is valid UTF-8, so damaged bytes reach the table
  // unchanged.
  sqlite3_bind_text(statement, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  // An UPDATE that matches no row also ends in SQLITE_DONE.
  EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST_F(SqliteReminderStorageTest, ATapThatADeliveryRunRecordsReachesTheRunningGame) {
  TestDir dir;
  auto game = Open(dir.path());
  ASSERT_EQ(Post(*game, Request(*game, now + 60, "Back for a match?")), "");
  Run(*game, 2);
  // While the game runs, a delivery run of its own shows the reminder and sees it tapped.
  now += 60;
  RecordingNotificationPresenter desktop;
  // The second service has the same clock and file but a presenter of its own, so what it shows
  // can be told from what the game shows.
  LocalPushService delivery(
      LocalPushSettings{}, std::make_unique<SqliteReminderStorage>(dir.path()),
      [this] { return now; }, desktop);
  delivery.DeliverDue();
  ASSERT_EQ(desktop.shown().size(), 1u);
  // The tap is reported to the delivery service alone; the game can learn of it only from the
  // queue file.
  delivery.Opened(desktop.shown()[0].notificationId);
  Run(*game, 1.2);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].body, "Back for a match?");
  EXPECT_TRUE(presenter.shown().empty()) << "the game showed it a second time";
  // More running must not report the same tap again.
  Run(*game, 2);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(SqliteReminderStorageTest, KeepsTheDeviceAndTheQueueAcrossRestarts) {
  TestDir dir;
  std::string userId;
  {
    auto service = Open(dir.path());
    userId = service->userId();
    ASSERT_EQ(Post(*service, Request(*service, now + 3600, "first")), "");
    ASSERT_EQ(Post(*service, Request(*service, now + 7200, "second")), "");
  }
  // The game was closed while both fell due: the next start shows one reminder, not two.
  now += 10 * 3600;
  auto service = Open(dir.path());
  EXPECT_EQ(service->userId(), userId);
  EXPECT_FALSE(service->pushToken().empty());
  Run(*service, 3);
  ASSERT_EQ(presenter.shown().size(), 1u);
  EXPECT_EQ(presenter.shown()[0].body, "second");
  // The old service has to go first: a plain assignment would open the new one while the old still
  // held the file.
  service.reset();
  service = Open(dir.path());
  Run(*service, 3);
  EXPECT_EQ(presenter.shown().size(), 1u);
}

// Reminders posted on four launches of one device, two days apart: each is stored under an id of
// its own, none of them the device's user id, and another device gets other ids again.
TEST_F(SqliteReminderStorageTest, EveryLaunchPostsUnderIdsOfItsOwn) {
  TestDir dir;
  std::set<std::string> ids;
  std::string userId, token;
  // Each reminder is due 48 hours ahead and the clock then moves two days, so every later launch
  // starts just as the previous reminder falls due.
  for (int launch = 1; launch <= 4; ++launch) {
    SCOPED_TRACE("launch " + std::to_string(launch));
    auto service = Open(dir.path());
    if (launch == 1) {
      userId = service->userId();
      token = service->pushToken();
    }
    EXPECT_EQ(service->userId(), userId);
    // Stays in place if neither callback runs, so silence fails the check as an error would.
    std::string failure = "no answer";
    service->PostNotification(
        Request(*service, now + 48 * 3600),
        [&](const nlohmann::json& r) {
          failure = "";
          ids.insert(r["id"].get<std::string>());
        },
        [&](const nlohmann::json& r) { failure = r.dump(); });
    service->Pump(pumped += 0.1);
    EXPECT_EQ(failure, "");
    now += 2 * 86400;
  }
  // A repeated id would leave the set smaller than the number of launches.
  EXPECT_EQ(ids.size(), 4u);
  EXPECT_FALSE(ids.contains(userId));

  TestDir other;
  auto device = Open(other.path());
  EXPECT_NE(device->userId(), userId);
  EXPECT_NE(device->pushToken(), token);
  EXPECT_FALSE(ids.contains(device->userId()));
}

// What another program or a damaged disk left in push.sqlite never ends the game.
TEST_F(SqliteReminderStorageTest, StoredIdsThatAreNotTextAreMadeAgain) {
  TestDir dir;
  // Opening once creates the file and the device row that the UPDATE below changes.
  Open(dir.path()).reset();
  // Two literals, because a hex escape takes every hex digit that follows and would swallow the A.
  const std::string damaged =
      "\xc0\xff"
      "A";
  ExecOnQueue(dir.path(), "UPDATE device SET value = ?1 WHERE key = 'user_id'", damaged);
  ScopedLogCapture log;
  auto service = Open(dir.path());
  EXPECT_TRUE(IsUtf8(service->userId()));
  EXPECT_NE(service->userId(), damaged);
  EXPECT_FALSE(service->pushToken().empty());
  const auto records = log.sink().Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_THAT(records[0].text, HasSubstr("\\xc0\\xffA"));
  const std::string made = service->userId();
  // Closed first, so that the id compared next can only have come from the file.
  service.reset();
  EXPECT_EQ(Open(dir.path())->userId(), made) << "the new ids are kept";

  // The observers' line writes the ids as JSON, whatever they hold.
  PushSubscriptionChanges changes;
  changes.to.userId = damaged;
  // Each of the two invalid bytes becomes one U+FFFD, and the A after them is kept.
  EXPECT_THAT(ToText(changes), HasSubstr("\"userId\":\"\xef\xbf\xbd\xef\xbf\xbd"
                                         "A\""));
}

TEST_F(SqliteReminderStorageTest, ReminderDataThatIsNoBoundedDocumentIsLeftOut) {
  std::string deepObjects;
  // Every level opens an object as the value of "a"; with the 1 and the closing braces the text is
  // well formed, so only its depth can rule it out.
  for (int i = 0; i < 100000; ++i) deepObjects += "{\"a\":";
  deepObjects += "1" + std::string(100000, '}');
  const struct {
    const char* what;
    std::string data;
    bool kept;
  } cases[] = {
      {"coins", R"({"coins": "50"})", true},
      {"arrays nested a hundred thousand deep", std::string(100000, '[') + std::string(100000, ']'),
       false},
      {"objects nested as deep", deepObjects, false},
      {"a number too large for a double", R"({"coins": 1e400})", false},
      {"no JSON", "{coins", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    delivered.clear();
    opened.clear();
    // The presenter outlives each case, so its reminders are cleared along with the recorded
    // events.
    presenter.CloseAll();
    TestDir dir;
    {
      auto service = Open(dir.path());
      ASSERT_EQ(Post(*service, Request(*service, now + 60)), "");
    }
    // No WHERE is needed, as the new directory holds a single reminder.
    ExecOnQueue(dir.path(), "UPDATE reminders SET data = ?1", c.data);
    now += 60;
    ScopedLogCapture log;
    auto service = Open(dir.path());
    Run(*service, 2);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].additionalData.has_value(), c.kept);
    // Bad data costs the reminder only its data: it is still shown and can still be tapped.
    ASSERT_TRUE(presenter.Click(delivered[0].notificationId));
    Run(*service, 0.5);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].additionalData.has_value(), c.kept);
    EXPECT_EQ(log.Contains("cannot parse JSON in the data of reminder"), !c.kept);
  }
}

TEST_F(SqliteReminderStorageTest, AKillDuringAPostLeavesTheQueueWhole) {
  // Different waits let the kill land at different points of the child's writing.
  for (int delayMicros : {0, 300, 1500, 6000}) {
    TestDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child never leaves this block: it posts until it is killed, or ends with _exit, which
    // skips the test framework's cleanup.
    if (child == 0) {
      close(ready[0]);
      auto service = Open(dir.path());
      for (int i = 1;; ++i) {
        // Due time and body length both follow from i, so a stored row can be checked by itself: i
        // = 4001 gives now + 4061 and a body of one character.
        service->PostNotification(Request(*service, now + 60 + i, std::string(i % 4000, 'x')),
                                  nullptr, nullptr);
        // The parent's clock starts once the queue holds something.
        if (i == 1 && write(ready[1], "r", 1) != 1) _exit(1);
      }
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 instead
    // of blocking forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    usleep(delayMicros);
    kill(child, SIGKILL);
    // Waits until the child is really gone, and its file locks with it, before the file is opened.
    waitpid(child, nullptr, 0);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / SqliteReminderStorage::kFileName).c_str(), &db),
              SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    // A sound database answers with the single row "ok".
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    // Recovers i from the due time and compares: 4061 - 60 = 4001, and 4001 % 4000 = 1, the length
    // posted.
    sqlite3_prepare_v2(db,
                       "SELECT count(*) FROM reminders WHERE length(body) != "
                       "(send_after - ?1 - 60) % 4000",
                       -1, &check, nullptr);
    // The fork copied `now` and neither process moves it, so this is the value the child counted
    // from.
    sqlite3_bind_int64(check, 1, now);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(check, 0), 0) << "a reminder was stored in part";
    sqlite3_finalize(check);
    sqlite3_close(db);

    auto reopened = Open(dir.path());
    EXPECT_TRUE(reopened->persistent());
    // The child sent its byte after the first post returned, so that reminder must already be in
    // the file.
    EXPECT_GT(reopened->pendingCount(), 0) << "nothing was posted before the kill";
  }
}

}  // namespace
}  // namespace sevens
