// Reminders as the browser's notifications (the Notifications API), once the player has let the
// page show them: through the service worker's registration where there is one (the only way a
// phone's browser shows them), or else a page's own Notification. A tap on one comes back here,
// from the worker's message to the page or, when the game was closed, from the ?notification= of
// the page the worker opened. Without the player's yes, or where the browser has no such API,
// Show says no and the game falls back to its toast.
#pragma once

#include <string>
#include <vector>

#include "engine/services/notification_presenter.h"

namespace sevens::web {

class WebNotificationPresenter : public NotificationPresenter {
 public:
  WebNotificationPresenter();

  bool Show(const std::string& notificationId, const std::string& title,
            const std::string& body) override;
  void CloseAll() override;
  std::vector<std::string> TakeClicks() override;
  // The browser asks the player only while they have not answered.
  void AskPermission() override;
};

}  // namespace sevens::web
