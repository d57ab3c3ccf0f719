// Touches, keys and the screen, as the game reads them during a frame. Everything arrives through
// injection (the desktop backend, scenario scripts and tests alike) and becomes current at the
// next BeginFrame, so a frame sees one consistent picture however events interleave with it.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/key_code.h"
#include "engine/math/vec.h"

namespace sevens {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

std::string_view TouchPhaseName(TouchPhase phase);
// "began", "moved", "stationary", "ended", "canceled", in any case.
std::optional<TouchPhase> TouchPhaseFromName(std::string_view name);

struct Touch {
  int fingerId = -1;
  // Pixels, origin at the bottom left of the screen.
  Vec2 position = {};
  // Movement since the previous frame; zero on the frame the finger went down.
  Vec2 deltaPosition = {};
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

class Input : public EngineModule {
 public:
  void BeginFrame(Engine& engine) override;

  // Touches of this frame, in the order their fingers went down. The desktop mouse is finger 0.
  // While the input is held by an overlay there are none.
  int touchCount() const { return static_cast<int>(touches().size()); }
  // An out-of-range index logs an error and gives a touch with finger id -1.
  Touch GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return held_ ? kNoTouches : touches_; }
  // This frame's touches whoever holds the input: for the UI module, which routes them.
  const std::vector<Touch>& allTouches() const { return touches_; }

  // Adds an event for the next frame. A finger that is down and gets no event in a frame shows
  // as Stationary; after Ended or Canceled it is gone the frame after. Several moves of one finger
  // within a frame fold into one; any other second event of a finger waits for the next frame,
  // so a press and release quicker than a frame still show as two frames.
  void InjectTouch(int fingerId, TouchPhase phase, Vec2 position, int tapCount = 1);

  // No key reads as down, pressed or released while the input is held by an overlay.
  bool GetKey(KeyCode key) const { return !held_ && keys_[Index(key)]; }
  bool GetKeyDown(KeyCode key) const {
    return !held_ && keys_[Index(key)] && !previousKeys_[Index(key)];
  }
  bool GetKeyUp(KeyCode key) const {
    return !held_ && !keys_[Index(key)] && previousKeys_[Index(key)];
  }
  // An overlay that takes every touch and key (a full-screen ad) holds the input while it is up:
  // the game sees no finger and no key, as if the screen were covered.
  bool heldByOverlay() const { return held_; }
  // Whether the key went down this frame, whoever holds the input: for the overlay itself.
  bool KeyWentDownUnderOverlay(KeyCode key) const {
    return keys_[Index(key)] && !previousKeys_[Index(key)];
  }
  // This frame's press of the key has been used up: it reads as held, not as gone down.
  void ConsumeKeyDown(KeyCode key) { previousKeys_[Index(key)] = keys_[Index(key)]; }
  void setHeldByOverlay(bool held) { held_ = held; }
  // Presses or releases a key for the next frame; a second change of one key within a frame waits
  // for the frame after, so no press is lost.
  void InjectKey(KeyCode key, bool down);

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  // Sizes below one pixel are refused with an error line.
  void SetScreenSize(int width, int height);
  // The desktop backend reads this as a request; headless it only holds the value.
  bool fullScreen() const { return fullScreen_; }
  void setFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }
  // Dots per inch of the screen, 0 when the platform does not know.
  float dpi() const { return dpi_; }
  void setDpi(float dpi) { dpi_ = dpi; }

 private:
  struct TouchEvent {
    int fingerId;
    TouchPhase phase;
    Vec2 position;
    int tapCount;
  };
  static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
  void AdvanceTouches();
  void AdvanceKeys();

  static inline const std::vector<Touch> kNoTouches;

  std::vector<Touch> touches_;
  std::vector<TouchEvent> pendingTouches_;
  bool held_ = false;
  std::array<bool, kKeyCodeCount> keys_{};
  std::array<bool, kKeyCodeCount> previousKeys_{};
  std::vector<std::pair<KeyCode, bool>> pendingKeys_;
  int screenWidth_ = 1280;
  int screenHeight_ = 720;
  bool fullScreen_ = false;
  float dpi_ = 0;
};

}  // namespace sevens
