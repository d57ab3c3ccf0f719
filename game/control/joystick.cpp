/*
 * Turns raw touches into the stick's `position` and keeps the knob picture in step with it. Each
 * frame a stick latches a finger that lands on it, follows the latched finger and passes both axes
 * through the dead zone. The sticks share one list, rebuilt when `enumeratedJoysticks` is false,
 * through which a stick that latches a finger makes the others let go of it. The second component
 * picks the pictures from the knob's offset and moves them away when play stops.
 */
#include "game/control/joystick.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/ui/screen_texture.h"
#include "game/match/init_game.h"
#include "game/match/pause_controller.h"

namespace sevens {

std::vector<Handle<Joystick>> Joystick::joysticks;
bool Joystick::enumeratedJoysticks = false;
float joyStickTextControler::joyStickPosition = 0;

ScreenTexture* Joystick::Knob() const { return gameObject().GetComponent<ScreenTexture>(); }

// A knob moved out of sight (paused, half over) is switched off with its picture, so it takes no
// touch there either.
bool Joystick::HitsKnob(Vec2 point) const {
  const ScreenTexture* knob = Knob();
  return knob && knob->enabled() && knob->HitTest(point);
}

// The limits come from the scene's own placement, so they must be taken before a touch moves the
// knob. A knob 100 wide resting at x = 20 with maximumOffset 0.5 gets an offset of 50, a centre of
// 70 and a corner travel from -30 to 70.
void Joystick::Start() {
  ScreenTexture* knob = Knob();
  if (!knob) return;
  defaultRect = knob->pixelInset;
  if (!touchPad) {
    guiTouchOffset = {defaultRect.width * maximumOffset, defaultRect.height * maximumOffset};
    guiCenter = {defaultRect.x + guiTouchOffset.x, defaultRect.y + guiTouchOffset.y};
    guiBoundary.min = {defaultRect.x - guiTouchOffset.x, defaultRect.y - guiTouchOffset.y};
    guiBoundary.max = {defaultRect.x + guiTouchOffset.x, defaultRect.y + guiTouchOffset.y};
  } else if (!knob->texture.empty()) {
    touchZone = knob->pixelInset;
  }
}

void Joystick::ResetJoystick() {
  ScreenTexture* knob = Knob();
  if (knob) knob->pixelInset = defaultRect;
  lastFingerId = -1;
  position = {};
  fingerDownPos = {};
  if (touchPad && knob) knob->color.a = touchPadReleased;
}

void Joystick::LatchedFinger(int fingerId) {
  if (lastFingerId == fingerId) ResetJoystick();
}

void Joystick::Disable() {
  gameObject().SetActive(false);
  enumeratedJoysticks = false;
}

float Joystick::RoundPosition(float v) const {
  if (v > 0 && v > roundThreshold) return 1;
  if (v < 0 && v < -roundThreshold) return -1;
  return 0;
}

// With normalize, what lies past the dead zone is stretched so that full travel still gives 1: a
// dead zone of 0.2 turns 0.8 into 0.6 / 0.8 = 0.75, which rounding at a threshold of 0.5 snaps to
// 1. Without it the value passes unscaled and unrounded.
float Joystick::Shape(float value, float deadZoneOfAxis, bool round) const {
  if (std::fabs(value) < deadZoneOfAxis) return 0;
  if (!normalize) return value;
  // A dead zone of the whole travel leaves nothing to rescale into.
  if (deadZoneOfAxis >= 1) return 0;
  const float v = Sign(value) * (std::fabs(value) - deadZoneOfAxis) / (1 - deadZoneOfAxis);
  return round ? RoundPosition(v) : v;
}

void Joystick::Update() {
  if (!enumeratedJoysticks) {
    joysticks.clear();
    for (Joystick* j : engine().FindObjectsOfType<Joystick>()) joysticks.emplace_back(j);
    enumeratedJoysticks = true;
  }
  if (tapTimeWindow > 0) {
    tapTimeWindow -= engine().time().deltaTime;
  } else {
    tapCount = 0;
  }

  ScreenTexture* knob = Knob();
  const Input* input = engine().Module<Input>();
  // With no touch on the screen the latch is dropped, so a finger whose end was not reported
  // cannot keep the stick deflected.
  if (!input || input->touchCount() == 0) {
    ResetJoystick();
  } else {
    for (const Touch& touch : input->touches()) {
      const Vec2 knobPoint = touch.position - guiTouchOffset;
      const bool hit = touchPad ? touchZone.Contains(touch.position) : HitsKnob(touch.position);
      // A finger that is already latched skips this block, so holding it down adds no taps and
      // leaves the pad's starting point where it was.
      if (hit && lastFingerId != touch.fingerId) {
        if (touchPad) {
          if (knob) knob->color.a = touchPadPressed;
          fingerDownPos = touch.position;
        }
        lastFingerId = touch.fingerId;
        if (tapTimeWindow > 0) {
          ++tapCount;
        } else {
          tapCount = 1;
          tapTimeWindow = tapTimeDelta;
        }
        for (const Handle<Joystick>& other : joysticks) {
          if (other && other.get() != this) other->LatchedFinger(touch.fingerId);
        }
      }
      // From here on `hit` no longer matters: the latched finger steers even after it has slid off
      // the knob or the pad.
      if (touch.fingerId != lastFingerId) continue;
      if (touch.tapCount > tapCount) tapCount = touch.tapCount;
      if (touchPad) {
        position.x = Clamp((touch.position.x - fingerDownPos.x) / (touchZone.width / 2), -1, 1);
        position.y = Clamp((touch.position.y - fingerDownPos.y) / (touchZone.height / 2), -1, 1);
      } else if (knob) {
        knob->pixelInset.x = Clamp(knobPoint.x, guiBoundary.min.x, guiBoundary.max.x);
        knob->pixelInset.y = Clamp(knobPoint.y, guiBoundary.min.y, guiBoundary.max.y);
      }
      if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        ResetJoystick();
      }
    }
  }

  // A knob of no size has no travel to measure against.
  if (!touchPad && knob && guiTouchOffset.x > 0 && guiTouchOffset.y > 0) {
    // For the knob resting at 20 with an offset of 50, an inset of 70 gives (70 + 50 - 70) / 50 =
    // 1, the rest place gives 0 and -30 gives -1.
    position.x = (knob->pixelInset.x + guiTouchOffset.x - guiCenter.x) / guiTouchOffset.x;
    position.y = (knob->pixelInset.y + guiTouchOffset.y - guiCenter.y) / guiTouchOffset.y;
  }
  position.x = Shape(position.x, deadZone.x, roundHorizontal);
  position.y = Shape(position.y, deadZone.y, roundVertical);
}

void joyStickTextControler::Update() {
  const auto* stick = gameObject().GetComponent<Joystick>();
  auto* knob = gameObject().GetComponent<ScreenTexture>();
  if (!stick || !knob) return;
  ScreenTexture* ring =
      backgroundTexture ? backgroundTexture->GetComponent<ScreenTexture>() : nullptr;

  joyStickPosition = stick->defaultRect.x;
  if (joystickTexture.size() >= 4) {
    const bool held = knob->pixelInset.x != joyStickPosition;
    knob->texture = joystickTexture[held ? 2 : 0];
    if (ring) ring->texture = joystickTexture[held ? 3 : 1];
  }

  const bool hide = PauseController::isPaused || InitGame::halfComplete || InitGame::matchcomplete;
  const float y = transform().position().y;
  // Acts only on a change: the pictures move when they still stand at the opposite place. The
  // exact comparison works because both heights are set from these same constants.
  if (hide ? y != kKnobShown.y : y != kKnobHidden.y) return;
  transform().setPosition(hide ? kKnobHidden : kKnobShown);
  if (backgroundTexture) {
    backgroundTexture->transform().setPosition(hide ? kBackgroundHidden : kBackgroundShown);
  }
  // Whatever draws the overlay, a switched-off picture is not drawn.
  knob->setEnabled(!hide);
  if (ring) ring->setEnabled(!hide);
}

}  // namespace sevens
