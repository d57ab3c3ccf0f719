// Keeps one reminder scheduled ahead: at the start of each launch it registers this device with
// the push service, works out from the stored delivery time whether a reminder is still ahead,
// and if not posts the next reminder text to be delivered `duration` hours on. Opening a
// reminder that carries coins credits them. It lives in the boot scene and survives scene loads,
// so it does this once per launch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/services/push_service.h"

namespace sevens {

class NotificationController : public Component {
  SEVENS_COMPONENT(NotificationController)

  enum class RewardType { None = 0, Coins = 1 };

  // Local date and time as seconds since 1970-01-01 00:00:00 on the local clock.
  using LocalTime = int64_t;

  static NotificationController* instance;

  std::vector<std::string> LocalNotifications;
  std::vector<RewardType> RewardTypeList;
  std::vector<int> RewardCoins;
  int duration = 48;
  int TotalNotivationsCount = 1;
  std::string OneSignalAppID;
  int NotificationIndex = 0;
  LocalTime nextTime = 0;
  int NoOfNotificationsToSet = 0;

  static std::string keyy;
  static LocalTime lasttime;
  static LocalTime currentTime;

  void Awake() override;
  void OnDestroy() override;
  void Start() override;

  void initOneSignalLocally();
  void initOneSignalWithDisID(const std::string& appID, const std::string& googleId);
  void GetTimeNSetNotification();
  void SetNotification(int NotificationsCount);
  void GoToNextNotification();
  static void HandleNotificationReceived(const PushNotification& notification);
  static void HandleNotificationOpened(const PushOpenedResult& result);
  void sendTestNotification(int TimeValue);
  void checkNotificationTime(int NotificationsCount);

 private:
  PushService* Push() const;
  LocalTime Now() const;
  int64_t NowUtcSeconds() const;
  // The stored text's index when it names one of the texts, else 0.
  int StoredNotificationIndex() const;
  nlohmann::json Request(int index, int64_t sendAfterUtc) const;

  bool listsUsable_ = false;
};

}  // namespace sevens
