/*
 * Checks the two date forms and the local push service that relies on one of them for its send
 * times. The service tests use two clocks: `now` is the calendar time that decides whether a
 * reminder is due, and the pumped time only gives the service its turns to work. A test therefore
 * moves `now` first and then calls Run, after which the presenter shows what was delivered.
 * Answers to posts, token queries and taps also arrive through a pump, not inside the call that
 * caused them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/services/calendar.h"
#include "engine/services/local_push_service.h"
#include "engine/services/memory_reminder_storage.h"
#include "tests/engine/services/local_push_fixture.h"

namespace sevens {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(CalendarTest, WritesAndReadsBothForms) {
  EXPECT_EQ(FormatLongDateTime(kMonday), "Monday, 15 June 2009 20:45:30");
  EXPECT_EQ(FormatMonthDayYear(kMonday), "06/15/2009 20:45:30");
  EXPECT_EQ(FormatLongDateTime(0), "Thursday, 01 January 1970 00:00:00");
  // 29 February 2000 exists because a century year divisible by 400 is a leap year.
  EXPECT_EQ(FormatLongDateTime(951782400), "Tuesday, 29 February 2000 00:00:00");
  EXPECT_EQ(ParseLongDateTime("Monday, 15 June 2009 20:45:30"), kMonday);
  EXPECT_EQ(ParseMonthDayYear("06/15/2009 20:45:30"), kMonday);
  // The month may have one digit here, although the writer always gives two.
  EXPECT_EQ(ParseMonthDayYear("6/15/2009 20:45:30"), kMonday);
  // The last value lies before 1970: -86401 is 30 December 1969, 23:59:59, so days must be rounded
  // down and not towards zero.
  for (int64_t t : {int64_t{0}, kMonday, int64_t{4102444799}, int64_t{-86401}}) {
    EXPECT_EQ(ParseLongDateTime(FormatLongDateTime(t)), t) << t;
    EXPECT_EQ(ParseMonthDayYear(FormatMonthDayYear(t)), t) << t;
  }
}

TEST(CalendarTest, RefusesWhatIsNotExactlyTheForm) {
  // Being readable is not enough: 15 June 2009 was a Monday, so the same date with "Tuesday" is
  // refused, as are 31 June, hour 24 and a trailing space.
  for (const char* text : {"Tuesday, 15 June 2009 20:45:30", "Monday, 15 Juni 2009 20:45:30",
                           "Monday 15 June 2009 20:45:30", "Monday, 5 June 2009 20:45:30",
                           "Monday, 15 June 2009 24:00:00", "Monday, 31 June 2009 20:45:30",
                           "Monday, 15 June 2009 20:45:30 ", "", "2009-06-15T20:45:30Z"}) {
    EXPECT_EQ(ParseLongDateTime(text), std::nullopt) << text;
  }
  for (const char* text : {"13/15/2009 20:45:30", "02/30/2009 10:00:00", "06/15/09 20:45:30",
                           "06/15/2009", "06/15/2009 20:45", "abc", ""}) {
    EXPECT_EQ(ParseMonthDayYear(text), std::nullopt) << text;
  }
}

TEST_F(LocalPushTest, ChecksEachRequestAsAServerWould) {
  auto service = Start();
  // Each case changes its own copy of this request, so a refusal can only come from that one
  // change.
  const nlohmann::json good = Request(*service, now + 60);
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> change;
    const char* reason;  // empty: accepted
  };
  // The "local form" case names the same moment as the good request, 60 seconds ahead, so only its
  // form can be at fault. A send time equal to `now` is refused, and so are coins given as a
  // number and not as text.
  const Case cases[] = {
      {"as it is", [](nlohmann::json&) {}, ""},
      {"with coins",
       [](nlohmann::json& r) {
         r["data"] = {{"coins", "50"}};
       },
       ""},
      {"no text", [](nlohmann::json& r) { r.erase("contents"); }, "\"contents\""},
      {"no english",
       [](nlohmann::json& r) {
         r["contents"] = {{"fr", "Jouez"}};
       },
       "\"contents\""},
      {"someone else", [](nlohmann::json& r) { r["include_player_ids"] = {"0000"}; },
       "unknown player id"},
      {"nobody", [](nlohmann::json& r) { r["include_player_ids"] = nlohmann::json::array(); },
       "at least one"},
      {"local form", [](nlohmann::json& r) { r["send_after"] = "06/15/2009 20:46:30"; },
       "of the form"},
      {"now", [&](nlohmann::json& r) { r["send_after"] = FormatLongDateTime(now); },
       "not in the future"},
      {"numbers in data",
       [](nlohmann::json& r) {
         r["data"] = {{"coins", 50}};
       },
       "\"data\""},
      {"a field of its own", [](nlohmann::json& r) { r["priority"] = 10; }, "unknown field"},
  };
  for (const Case& c : cases) {
    nlohmann::json request = good;
    c.change(request);
    const std::string outcome = Post(*service, request);
    // Looks at the first character, so an empty reason means that the request should be accepted.
    if (*c.reason) {
      EXPECT_THAT(outcome, HasSubstr(c.reason)) << c.what;
    } else {
      EXPECT_EQ(outcome, "") << c.what;
    }
  }
  // Only "as it is" and "with coins" were accepted. Posting pumps the service but leaves `now`
  // alone, so neither has fallen due and both are still waiting.
  EXPECT_EQ(service->pendingCount(), 2);
}

TEST_F(LocalPushTest, DeliversADueReminderOnceAndHandsOverItsTap) {
  auto service = Start();
  nlohmann::json request = Request(*service, now + 3600, "Your coins are waiting");
  request["data"] = {{"coins", "50"}};
  ASSERT_EQ(Post(*service, request), "");
  // One second short of the send time. The pumps that follow must deliver nothing, however many
  // there are.
  now += 3599;
  Run(*service, 3);
  EXPECT_TRUE(presenter.shown().empty());
  now += 1;
  Run(*service, 3);
  ASSERT_EQ(presenter.shown().size(), 1u);
  EXPECT_EQ(presenter.shown()[0].body, "Your coins are waiting");
  EXPECT_THAT(received, ElementsAre("Your coins are waiting"));
  // A whole day later the reminder is long overdue, which would bring it up again if it were still
  // in the queue.
  now += 86400;
  Run(*service, 3);
  EXPECT_EQ(presenter.shown().size(), 1u) << "delivered again";

  ASSERT_TRUE(presenter.Click(presenter.shown()[0].notificationId));
  Run(*service, 0.2);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ((*opened[0].additionalData)["coins"], "50");
  // Further pumps must not report the same tap a second time.
  Run(*service, 2);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(LocalPushTest, ADeviceWithoutAPushChannelHasNoToken) {
  auto service = Start(nullptr, false);
  // Optional, so that "not answered yet" can be told from the empty token that is the expected
  // answer.
  std::optional<std::string> token;
  service->IdsAvailable([&](const std::string&, const std::string& t) { token = t; });
  EXPECT_FALSE(token) << "answered inside the call";
  service->Pump(0.1);
  EXPECT_EQ(token, "");
}

// What fell due while the game was closed arrives at the start as one reminder, the latest of
// them; the rest wait for their time.
TEST_F(LocalPushTest, RemindersThatFellDueWhileClosedArriveAsOne) {
  auto queue = std::make_unique<MemoryReminderStorage>();
  const struct {
    const char* body;
    int64_t at;
  } stored[] = {{"late", now - 60}, {"early", now - 7200}, {"later", now + 3600}};
  // Add returns nothing on success and a reason on failure. "late" is stored before "early"
  // although it fell due after it, so the one shown has to be chosen by time and not by its place
  // in the queue.
  for (const auto& r : stored)
    ASSERT_EQ(queue->Add({r.body, "app", r.body, "", r.at}), std::nullopt);
  auto service = Start(std::move(queue));
  Run(*service, 3);
  ASSERT_EQ(presenter.shown().size(), 1u);
  EXPECT_EQ(presenter.shown()[0].body, "late");
  // "early" is never shown but has left the queue along with "late", so only "later" remains.
  EXPECT_EQ(service->pendingCount(), 1);
  EXPECT_EQ(service->nextDelivery(), now + 3600);
  now += 3600;
  Run(*service, 2);
  ASSERT_EQ(presenter.shown().size(), 2u);
  EXPECT_EQ(presenter.shown()[1].body, "later");
}

// A queue that cannot keep a reminder: the post is refused with the queue's reason.
TEST_F(LocalPushTest, APostTheQueueCannotKeepIsRefusedWithItsReason) {
  // Overrides only Add, whose returned text means that the reminder was not kept.
  class FullQueue : public MemoryReminderStorage {
    std::optional<std::string> Add(const StoredReminder&) override {
      return "database or disk is full";
    }
  };
  auto service = Start(std::make_unique<FullQueue>());
  // The queue's own words follow the service's prefix, so the caller learns the cause, and nothing
  // is left pending.
  EXPECT_EQ(Post(*service, Request(*service, now + 60)),
            "the queue could not store it: database or disk is full");
  EXPECT_EQ(service->pendingCount(), 0);
}

}  // namespace
}  // namespace sevens
