/*
 * Implements presenters that record notifications, turn them into one line of text, or combine two
 * others. The recording one keeps each notification with an open flag, which Click and CloseAll
 * clear, and holds clicks until TakeClicks collects them.
 */
#include "engine/services/notification_presenter.h"

#include <algorithm>
#include <utility>

namespace sevens {

bool RecordingNotificationPresenter::Show(const std::string& notificationId,
                                          const std::string& title, const std::string& body) {
  shown_.push_back({notificationId, title, body, true});
  return true;
}

void RecordingNotificationPresenter::CloseAll() {
  for (Shown& s : shown_) s.open = false;
}

std::vector<std::string> RecordingNotificationPresenter::TakeClicks() {
  // Returns the clicks and leaves the list empty, so each is reported once.
  return std::exchange(clicks_, {});
}

// Only an open notification can be clicked, and the click closes it, so a second click on the same
// one returns false.
bool RecordingNotificationPresenter::Click(const std::string& notificationId) {
  const auto it = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) {
    return s.open && s.notificationId == notificationId;
  });
  if (it == shown_.end()) return false;
  it->open = false;
  clicks_.push_back(notificationId);
  return true;
}

int RecordingNotificationPresenter::openCount() const {
  return static_cast<int>(
      std::count_if(shown_.begin(), shown_.end(), [](const Shown& s) { return s.open; }));
}

bool TextNotificationPresenter::Show(const std::string&, const std::string& title,
                                     const std::string& body) {
  show_(title + ": " + body);
  return true;
}

bool FallbackNotificationPresenter::Show(const std::string& notificationId,
                                         const std::string& title, const std::string& body) {
  // The second presenter is asked only when the first returns false.
  return first_->Show(notificationId, title, body) || second_->Show(notificationId, title, body);
}

// Either one may have shown something, so both are closed.
void FallbackNotificationPresenter::CloseAll() {
  first_->CloseAll();
  second_->CloseAll();
}

std::vector<std::string> FallbackNotificationPresenter::TakeClicks() {
  // The first presenter's clicks come before the second's, whatever their order in time.
  std::vector<std::string> clicks = first_->TakeClicks();
  for (std::string& id : second_->TakeClicks()) clicks.push_back(std::move(id));
  return clicks;
}

void FallbackNotificationPresenter::Poll() {
  first_->Poll();
  second_->Poll();
}

}  // namespace sevens
