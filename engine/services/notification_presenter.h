// Puts a delivered notification in front of the person and reports their taps on it: a desktop
// notification, an in-game toast, or (headless) a record that scripts and tests read.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sevens {

class NotificationPresenter {
 public:
  virtual ~NotificationPresenter() = default;
  // False when it could not be shown (no notification service, say).
  virtual bool Show(const std::string& notificationId, const std::string& title,
                    const std::string& body) = 0;
  // Takes everything this presenter showed off the screen.
  virtual void CloseAll() = 0;
  // The ids of the notifications tapped since the last call, oldest first. Main thread.
  virtual std::vector<std::string> TakeClicks() = 0;
  // Gives a presenter that talks to another process the chance to read its replies.
  virtual void Poll() {}
  // Asks the player to let the game show notifications, where the platform needs a yes first (a
  // browser). The game asks once a player has finished a match, never as it starts; asking
  // again once the player has answered changes nothing.
  virtual void AskPermission() {}
};

// Keeps what would have been shown; a test or a script taps a notification with Click().
class RecordingNotificationPresenter : public NotificationPresenter {
 public:
  struct Shown {
    std::string notificationId;
    std::string title;
    std::string body;
    bool open = true;
  };

  bool Show(const std::string& notificationId, const std::string& title,
            const std::string& body) override;
  void CloseAll() override;
  std::vector<std::string> TakeClicks() override;

  // Taps the notification as a person would; false if no such notification is on screen.
  bool Click(const std::string& notificationId);
  const std::vector<Shown>& shown() const { return shown_; }
  int openCount() const;

 private:
  std::vector<Shown> shown_;
  std::vector<std::string> clicks_;
};

// Shows the text through a function (a toast inside the game, say); it cannot be tapped.
class TextNotificationPresenter : public NotificationPresenter {
 public:
  using ShowText = std::function<void(const std::string& text)>;
  explicit TextNotificationPresenter(ShowText show) : show_(std::move(show)) {}

  bool Show(const std::string& notificationId, const std::string& title,
            const std::string& body) override;
  void CloseAll() override {}
  std::vector<std::string> TakeClicks() override { return {}; }

 private:
  ShowText show_;
};

// Tries each presenter in turn until one shows the notification: a desktop notification first,
// a toast inside the game when the desktop has no notification service.
class FallbackNotificationPresenter : public NotificationPresenter {
 public:
  FallbackNotificationPresenter(std::unique_ptr<NotificationPresenter> first,
                                std::unique_ptr<NotificationPresenter> second)
      : first_(std::move(first)), second_(std::move(second)) {}

  bool Show(const std::string& notificationId, const std::string& title,
            const std::string& body) override;
  void CloseAll() override;
  std::vector<std::string> TakeClicks() override;
  void Poll() override;
  // Only the first is asked: the fallback needs nobody's yes.
  void AskPermission() override { first_->AskPermission(); }

 private:
  std::unique_ptr<NotificationPresenter> first_;
  std::unique_ptr<NotificationPresenter> second_;
};

}  // namespace sevens
