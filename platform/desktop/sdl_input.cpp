/*
 * Translates SDL's keys, gamepads, mouse and touches into the engine's terms. Device events keep
 * the table of open pads current, and each read merges those pads into one control state,
 * comparing it with the previous read to find new presses. Mouse and touch events are injected as
 * they come, with positions turned into drawable pixels counted up from the bottom edge.
 */
#include "platform/desktop/sdl_input.h"

#include <algorithm>

namespace sevens::platform {

std::optional<KeyCode> KeyFromSdl(SDL_Keycode k) {
  // The ranges are mapped by offset, so KeyCode must keep its letters, digits and function keys
  // consecutive: SDLK_c is A plus 2.
  if (k >= SDLK_a && k <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  }
  if (k >= SDLK_F1 && k <= SDLK_F12) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  }
  switch (k) {
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return std::nullopt;
  }
}

Gamepads::~Gamepads() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

void Gamepads::Handle(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
      // The added event carries a device index but the removed event an instance id, so pads are
      // stored under the instance id for the later lookup.
      pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
    }
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    auto it = pads_.find(e.cdevice.which);
    if (it != pads_.end()) {
      SDL_GameControllerClose(it->second);
      pads_.erase(it);
    }
  }
}

ControlState Gamepads::Read(Input& input, MenuKeys& menu) {
  ControlState s;
  bool back = false;
  bool start = false;
  Vec2 dpad;
  bool a = false;
  for (auto& [id, pad] : pads_) {
    auto axis = [&](SDL_GameControllerAxis a) {
      return static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
    };
    auto button = [&](SDL_GameControllerButton b) {
      return SDL_GameControllerGetButton(pad, b) != 0;
    };
    Vec2 stick{axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)};
    const float length = stick.Length();
    // Below 0.2 the stick counts as centred, which also avoids dividing by zero. Beyond that the
    // length is rescaled and the direction kept: 0.575 becomes 0.5, and 0.95 already gives the
    // full 1.
    stick = length < 0.2f ? Vec2{} : stick * (std::min(1.0f, (length - 0.2f) / 0.75f) / length);
    Vec2 pad2{(button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ? 1.0f : 0.0f) -
                  (button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ? 1.0f : 0.0f),
              (button(SDL_CONTROLLER_BUTTON_DPAD_UP) ? 1.0f : 0.0f) -
                  (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) ? 1.0f : 0.0f)};
    // A pressed d-pad overrides its own pad's stick; normalizing gives diagonals the same length
    // as straight directions.
    if (pad2.SqrLength() > 0) stick = pad2.Normalized();
    // The first pad with a direction held steers the menu, while for play the stick pushed
    // furthest wins and buttons count from any pad.
    if (dpad.SqrLength() == 0) dpad = pad2;
    a = a || button(SDL_CONTROLLER_BUTTON_A);
    if (stick.SqrLength() > s.stick.SqrLength()) s.stick = stick;
    s.shoot = s.shoot || button(SDL_CONTROLLER_BUTTON_A);
    s.pass = s.pass || button(SDL_CONTROLLER_BUTTON_X);
    s.tackle = s.tackle || button(SDL_CONTROLLER_BUTTON_B);
    s.sprint = s.sprint || button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) ||
               axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.5f;
    start = start || button(SDL_CONTROLLER_BUTTON_START);
    back = back || button(SDL_CONTROLLER_BUTTON_BACK);
  }
  // Only the read in which Start goes down toggles the pause; holding it does nothing more.
  s.pauseToggle = start && !start_;
  start_ = start;
  menu = {};
  // Each axis reports only a change: going from right (1, 0) to up-right (1, 1) moves the menu by
  // (0, 1), and letting go moves it by nothing.
  if (dpad != dpad_) menu.move = {dpad.x != dpad_.x ? dpad.x : 0, dpad.y != dpad_.y ? dpad.y : 0};
  dpad_ = dpad;
  menu.pressOffPitch = a && !a_;
  a_ = a;
  // Injected on changes only, so the engine sees one press and one release however long Back is
  // held.
  if (back != back_) input.InjectKey(KeyCode::Escape, back);
  back_ = back;
  return s;
}

void Pointers::Handle(const SDL_Event& e, Input& input, const Window& window) {
  // Mouse positions come in window points and are scaled to pixels: with 2560 pixels across 1280
  // points, x = 100 becomes 200. Finger positions come as fractions of the window, so they are
  // multiplied by the full size instead.
  const float sx = static_cast<float>(window.drawableWidth()) / std::max(1, window.width());
  const float sy = static_cast<float>(window.drawableHeight()) / std::max(1, window.height());
  const auto h = static_cast<float>(window.drawableHeight());
  const auto w = static_cast<float>(window.drawableWidth());
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Mouse events that SDL makes up from touches are skipped, since the finger events already
      // report them.
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
        mouseDown_ = true;
        input.InjectTouch(0, TouchPhase::Began, {e.button.x * sx, h - e.button.y * sy},
                          std::max<int>(1, e.button.clicks));
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID) {
        input.InjectTouch(0, TouchPhase::Moved, {e.motion.x * sx, h - e.motion.y * sy});
      }
      break;
    case SDL_MOUSEBUTTONUP:
      // Only a press that was taken as finger 0 is ended, so each Ended has its Began.
      if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
        mouseDown_ = false;
        input.InjectTouch(0, TouchPhase::Ended, {e.button.x * sx, h - e.button.y * sy});
      }
      break;
    case SDL_FINGERDOWN: {
      // Takes the lowest id not in use: with 1 and 3 held, a new finger becomes 2.
      int id = 1;
      while (std::any_of(fingers_.begin(), fingers_.end(),
                         [&](const auto& f) { return f.second == id; })) {
        ++id;
      }
      fingers_[e.tfinger.fingerId] = id;
      input.InjectTouch(id, TouchPhase::Began, {e.tfinger.x * w, h - e.tfinger.y * h});
      break;
    }
    case SDL_FINGERMOTION: {
      auto it = fingers_.find(e.tfinger.fingerId);
      if (it != fingers_.end()) {
        input.InjectTouch(it->second, TouchPhase::Moved, {e.tfinger.x * w, h - e.tfinger.y * h});
      }
      break;
    }
    case SDL_FINGERUP: {
      auto it = fingers_.find(e.tfinger.fingerId);
      if (it != fingers_.end()) {
        input.InjectTouch(it->second, TouchPhase::Ended, {e.tfinger.x * w, h - e.tfinger.y * h});
        fingers_.erase(it);
      }
      break;
    }
    default: break;
  }
}

}  // namespace sevens::platform
