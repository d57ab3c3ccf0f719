// A local push service on a clock the test turns, with a recording presenter and handlers that
// keep what they hear.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/services/calendar.h"
#include "engine/services/local_push_service.h"

namespace sevens {

// 2009-06-15 20:45:30 UTC, a Monday.
constexpr int64_t kMonday = 1245098730;

class LocalPushTest : public ::testing::Test {
 protected:
  // The service on `storage` (none: in memory), registered with the handlers below.
  std::unique_ptr<LocalPushService> Start(std::unique_ptr<ReminderStorage> storage = nullptr,
                                          bool channel = true) {
    LocalPushSettings settings;
    settings.hasPushChannel = channel;
    auto service = std::make_unique<LocalPushService>(
        settings, std::move(storage), [this] { return now; }, presenter);
    service->Init(
        "app",
        [this](const PushNotification& n) {
          received.push_back(n.body);
          delivered.push_back(n);
        },
        [this](const PushOpenedResult& r) { opened.push_back(r.notification); });
    return service;
  }
  nlohmann::json Request(LocalPushService& service, int64_t when, std::string text = "Play!") {
    return {{"contents", {{"en", text}}},
            {"include_player_ids", {service.userId()}},
            {"send_after", FormatLongDateTime(when)}};
  }
  // Posts and returns the failure reason, or "" on success.
  std::string Post(LocalPushService& service, const nlohmann::json& request) {
    std::string outcome = "no answer";
    service.PostNotification(
        request, [&](const nlohmann::json&) { outcome = ""; },
        [&](const nlohmann::json& r) { outcome = r["errors"][0].get<std::string>(); });
    EXPECT_EQ(outcome, "no answer") << "answered inside the call";
    service.Pump(pumped += 0.1);
    return outcome;
  }
  // Lets `seconds` of unscaled time pass, one pump a tenth of a second.
  void Run(LocalPushService& service, double seconds) {
    for (double end = pumped + seconds; pumped < end;) service.Pump(pumped += 0.1);
  }

  int64_t now = kMonday;
  double pumped = 0;
  RecordingNotificationPresenter presenter;
  std::vector<std::string> received;
  std::vector<PushNotification> delivered;
  std::vector<PushNotification> opened;
};

}  // namespace sevens
