/*
 * Follows one finger from the touch that lands on the picture until it ends, reporting changes as
 * events of a single call. Between calls finger_ names that finger and over_ keeps its last hit
 * result, so other touches are ignored during a hold.
 */
#include "engine/ui/screen_press.h"

namespace sevens {

ScreenPress::Events ScreenPress::Update(const Input& input, const ScreenTexture& picture) {
  Events events;
  if (finger_) {
    bool seen = false;
    for (const Touch& t : input.touches()) {
      if (t.fingerId != *finger_) continue;
      seen = true;
      const bool over = picture.HitTest(t.position);
      if (over != over_) events.left = !over;
      over_ = over;
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        events.released = true;
        events.clicked = over && t.phase == TouchPhase::Ended;
        finger_.reset();
      }
    }
    // A finger that vanished without an end (the window lost it) lets go too.
    if (!seen) {
      events.released = true;
      finger_.reset();
    }
    // A release returns before the search below, so a finger that begins in this same call starts
    // no press.
    return events;
  }
  for (const Touch& t : input.touches()) {
    if (t.phase == TouchPhase::Began && picture.HitTest(t.position)) {
      finger_ = t.fingerId;
      over_ = true;
      events.pressed = true;
      break;
    }
  }
  return events;
}

}  // namespace sevens
