// The on-screen analogue stick of the match screen. It turns the touches that land on its knob
// picture into a two-axis value, `position`, -1..1 on each axis, which the controlled player and
// the set-piece takers read every frame. A second component swaps the pictures while the stick
// is held and moves them out of sight while the game is paused or a half is over.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec.h"
#include "engine/ui/ui_types.h"

namespace sevens {

class ScreenTexture;

// Travel limits of the knob's lower-left corner, in pixels.
struct Boundary {
  Vec2 min;
  Vec2 max;
};

class Joystick : public Component {
  SEVENS_COMPONENT(Joystick)

  // false: the knob follows the finger inside a square; true: `touchZone` is a pad and the value
  // is the finger's offset from where it went down.
  bool touchPad = false;
  // Knob alpha while a finger is latched and when released (touch-pad mode only).
  float touchPadPressed = 0.15f;
  float touchPadReleased = 0.025f;
  Rect touchZone;
  // Knob travel as a fraction of the knob's width and height.
  float maximumOffset = 0.5f;
  // Per axis, in output units.
  Vec2 deadZone;
  // Rescales the output past the dead zone back to 0..1.
  bool normalize = false;
  // Snap an axis to -1, 0 or 1 (only with normalize).
  bool roundVertical = false;
  bool roundHorizontal = false;
  float roundThreshold = 0.5f;
  // The output: x to the right, y up the screen.
  Vec2 position;
  int tapCount = 0;
  // The knob's rest rectangle, taken before the first frame.
  Rect defaultRect;
  int lastFingerId = -1;
  // Seconds left in which a further touch counts as another tap.
  float tapTimeWindow = 0;
  Vec2 fingerDownPos;
  Boundary guiBoundary;
  Vec2 guiTouchOffset;
  Vec2 guiCenter;

  static std::vector<Handle<Joystick>> joysticks;
  static bool enumeratedJoysticks;
  static constexpr float tapTimeDelta = 0.1f;

  void Start() override;
  void Update() override;

  // Knob back to its rest place, no finger latched, output (0, 0).
  void ResetJoystick();
  bool IsFingerDown() const { return lastFingerId != -1; }
  // Another stick latched this finger: let go of it if it is ours.
  void LatchedFinger(int fingerId);
  // Deactivates the stick's object; the list of sticks is rebuilt on the next frame.
  void Disable();
  float RoundPosition(float v) const;

 private:
  ScreenTexture* Knob() const;
  bool HitsKnob(Vec2 point) const;
  float Shape(float value, float deadZoneOfAxis, bool round) const;
};

// The knob and background pictures of the stick, on the knob's object.
class joyStickTextControler : public Component {
  SEVENS_COMPONENT(joyStickTextControler)

  // 0 knob at rest, 1 background at rest, 2 knob while held, 3 background while held.
  std::vector<std::string> joystickTexture;
  Handle<GameObject> backgroundTexture;
  // The knob's rest x in pixels, refreshed every frame.
  static float joyStickPosition;

  // Overlay placements: x and y are fractions of the screen, z the drawing order; y = 20 is far
  // off the screen.
  static constexpr Vec3 kKnobShown{0, 0, 3};
  static constexpr Vec3 kKnobHidden{0, 20, 3};
  static constexpr Vec3 kBackgroundShown{0.05f, 0.06f, 2.870852f};
  static constexpr Vec3 kBackgroundHidden{0.05f, 20, 2.870852f};

  void Update() override;
};

}  // namespace sevens
