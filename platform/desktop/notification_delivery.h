// Delivers the reminders that fell due while the game was not running, for a timer to start:
// `sevens --deliver-notifications` shows them as desktop notifications and waits for a click.
#pragma once

#include <chrono>
#include <filesystem>

namespace sevens::platform {

// How long a delivery run waits for the person to click a reminder.
inline constexpr std::chrono::seconds kClickWait{60};

// Shows what is due in the push queue of `dataDir`. True when the person clicked one within
// `waitForClick`: the reminder is then marked opened, and the game hands it to its handler when
// it starts. False when nothing was due or nobody clicked.
bool DeliverDueNotifications(const std::filesystem::path& dataDir,
                             std::chrono::milliseconds waitForClick);

}  // namespace sevens::platform
