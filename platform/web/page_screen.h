// How the page sits on the phone: hidden or in sight, and held the wrong way up. The first touch
// asks for full screen and a landscape lock where the browser allows them; held upright without
// a lock, the page covers the game with a card asking the player to turn the phone. Both
// happenings reach the game in the browser's own event, since a hidden page gets no frames.
#pragma once

#include <functional>

struct EmscriptenVisibilityChangeEvent;

namespace sevens::web {

class PageScreen {
 public:
  struct Events {
    // The page went out of sight (true) or came back (false).
    std::function<void(bool hidden)> hidden;
    // The card asking to turn the phone came up.
    std::function<void()> turnedAway;
  };

  explicit PageScreen(Events events);
  ~PageScreen();
  PageScreen(const PageScreen&) = delete;
  PageScreen& operator=(const PageScreen&) = delete;

 private:
  static int OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self);
  static void OnTurnedAway(void* self);
  Events events_;
  bool hidden_ = false;
};

}  // namespace sevens::web
