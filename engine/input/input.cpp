/*
 * Queues injected touches and keys and applies them once a frame, in BeginFrame, so injecting an
 * event never alters the current frame. A finger or key takes one change a frame, apart from moves
 * that fold together; what does not fit goes back in the queue. Ended and canceled touches stay
 * visible for one frame and are then dropped.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/input/text_match.h"

namespace sevens {
namespace {

// The order must match TouchPhase, because names and phases are converted by index.
constexpr std::array<std::string_view, 5> kPhaseNames = {"began", "moved", "stationary", "ended",
                                                         "canceled"};

bool IsOver(TouchPhase phase) {
  return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

std::string_view TouchPhaseName(TouchPhase phase) {
  return kPhaseNames[static_cast<size_t>(phase)];
}

std::optional<TouchPhase> TouchPhaseFromName(std::string_view name) {
  for (size_t i = 0; i < kPhaseNames.size(); ++i) {
    if (EqualsIgnoringCase(kPhaseNames[i], name)) return static_cast<TouchPhase>(i);
  }
  return std::nullopt;
}

void Input::BeginFrame(Engine&) {
  AdvanceTouches();
  AdvanceKeys();
}

// While an overlay holds the input touchCount() is 0, so every index takes the error path.
Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) {
    Log::Error("GetTouch(" + std::to_string(index) + ") with " + std::to_string(touchCount()) +
               " touches");
    return Touch{};
  }
  return touches()[static_cast<size_t>(index)];
}

void Input::InjectTouch(int fingerId, TouchPhase phase, Vec2 position, int tapCount) {
  pendingTouches_.push_back({fingerId, phase, position, tapCount});
}

void Input::AdvanceTouches() {
  std::vector<Touch> next;
  next.reserve(touches_.size());
  for (Touch t : touches_) {
    if (IsOver(t.phase)) continue;
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
    next.push_back(t);
  }

  std::vector<int> changed;
  std::vector<TouchEvent> later;
  for (const TouchEvent& e : pendingTouches_) {
    auto held = std::find_if(next.begin(), next.end(),
                             [&](const Touch& t) { return t.fingerId == e.fingerId; });
    // A finger listed in changed has an entry in next, so held is valid here. Folded moves add up:
    // x going 10 to 14 to 19 gives a delta of 4 + 5 = 9.
    if (std::find(changed.begin(), changed.end(), e.fingerId) != changed.end()) {
      if (e.phase == TouchPhase::Moved && held->phase == TouchPhase::Moved) {
        held->deltaPosition += e.position - held->position;
        held->position = e.position;
      } else {
        later.push_back(e);
      }
      continue;
    }
    if (e.phase == TouchPhase::Began) {
      if (held != next.end()) {
        // A finger cannot go down twice: the old press ends first, so whoever holds it lets go.
        held->phase = TouchPhase::Canceled;
        // Next frame the canceled touch is dropped before events are applied, so the queued press
        // can start a new touch.
        later.push_back(e);
      } else {
        next.push_back({e.fingerId, e.position, {}, TouchPhase::Began, e.tapCount});
      }
    } else if (held == next.end()) {
      Log::Warning("touch " + std::to_string(e.fingerId) + " " +
                   std::string(TouchPhaseName(e.phase)) + " while not down: ignored");
      // The finger is not marked as changed, so a press later in the queue can still start this
      // frame.
      continue;
    } else if (e.phase != TouchPhase::Stationary) {
      held->deltaPosition = e.position - held->position;
      held->position = e.position;
      held->phase = e.phase;
    }
    // An injected Stationary alters nothing but still counts as the finger's event for this frame.
    changed.push_back(e.fingerId);
  }
  pendingTouches_ = std::move(later);
  touches_ = std::move(next);
}

void Input::InjectKey(KeyCode key, bool down) { pendingKeys_.emplace_back(key, down); }

void Input::AdvanceKeys() {
  // Taken before any change, since GetKeyDown and GetKeyUp compare the two arrays.
  previousKeys_ = keys_;
  std::array<bool, kKeyCodeCount> changed{};
  std::vector<std::pair<KeyCode, bool>> later;
  for (auto [key, down] : pendingKeys_) {
    const size_t i = Index(key);
    if (changed[i]) {
      // For a key that is up, down, up, down queued together plays out over three frames.
      later.emplace_back(key, down);
    } else if (keys_[i] != down) {
      keys_[i] = down;
      changed[i] = true;
    }
  }
  pendingKeys_ = std::move(later);
}

void Input::SetScreenSize(int width, int height) {
  if (width < 1 || height < 1) {
    Log::Error("screen size " + std::to_string(width) + "x" + std::to_string(height) +
               " refused: it stays " + std::to_string(screenWidth_) + "x" +
               std::to_string(screenHeight_));
    return;
  }
  screenWidth_ = width;
  screenHeight_ = height;
}

}  // namespace sevens
