/*
 * Passes the browser's visibility changes and the script's turned-away calls to the two hooks in
 * Events for as long as the object lives.
 */
#include "platform/web/page_screen.h"

#include <emscripten/html5.h>

#include <utility>

// The page's script (page_screen.js).
extern "C" {
void sevens_screen_watch(void (*callback)(void*), void* userData);
void sevens_screen_unwatch();
}

namespace sevens::web {

// Both registrations hold this as a bare pointer, so the destructor has to take them off.
PageScreen::PageScreen(Events events) : events_(std::move(events)) {
  emscripten_set_visibilitychange_callback(this, EM_FALSE, &PageScreen::OnVisibility);
  sevens_screen_watch(&PageScreen::OnTurnedAway, this);
}

PageScreen::~PageScreen() {
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
  sevens_screen_unwatch();
}

int PageScreen::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
  auto* screen = static_cast<PageScreen*>(self);
  // The game hears of real changes only, however often the browser reports.
  const bool hidden = event->hidden != 0;
  // hidden_ starts false, so a first report of a page in sight goes nowhere.
  if (hidden != screen->hidden_) {
    screen->hidden_ = hidden;
    if (screen->events_.hidden) screen->events_.hidden(hidden);
  }
  return EM_FALSE;
}

void PageScreen::OnTurnedAway(void* self) {
  auto* screen = static_cast<PageScreen*>(self);
  // Not filtered for repeats, unlike hidden; an empty hook is skipped.
  if (screen->events_.turnedAway) screen->events_.turnedAway();
}

}  // namespace sevens::web
