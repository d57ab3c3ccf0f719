/*
 * Turns the browser's touch, mouse and key events into calls on the engine's Input, and notes for
 * the page's frame what went down meanwhile. The static handlers get their PageInput back through
 * the user data pointer, place points with ToScreen, and keep held fingers in fingers_ and lastAt_
 * and held keys in held_. Those records decide which later moves and releases count, and let LetGo
 * end everything on a blur. A handler that returns EM_TRUE keeps the browser from its own action
 * for the event.
 */
#include "platform/web/page_input.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace sevens::web {
namespace {

const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;

struct NamedKey {
  std::string_view code;
  KeyCode key;
};

// Codes that KeyFromCode does not work out from a pattern, matched whole and by case; two codes
// may give one key, as Enter and NumpadEnter do.
constexpr std::array kNamedKeys{
    NamedKey{"ArrowUp", KeyCode::UpArrow},
    NamedKey{"ArrowDown", KeyCode::DownArrow},
    NamedKey{"ArrowLeft", KeyCode::LeftArrow},
    NamedKey{"ArrowRight", KeyCode::RightArrow},
    NamedKey{"Space", KeyCode::Space},
    NamedKey{"Enter", KeyCode::Return},
    NamedKey{"NumpadEnter", KeyCode::Return},
    NamedKey{"Escape", KeyCode::Escape},
    NamedKey{"BrowserBack", KeyCode::Escape},
    NamedKey{"Backspace", KeyCode::Backspace},
    NamedKey{"Tab", KeyCode::Tab},
    NamedKey{"Delete", KeyCode::Delete},
    NamedKey{"ShiftLeft", KeyCode::LeftShift},
    NamedKey{"ShiftRight", KeyCode::RightShift},
    NamedKey{"ControlLeft", KeyCode::LeftControl},
    NamedKey{"ControlRight", KeyCode::RightControl},
    NamedKey{"AltLeft", KeyCode::LeftAlt},
    NamedKey{"AltRight", KeyCode::RightAlt},
};

// The keys that are the browser's, whatever the game would make of them: reloading, its tools,
// full screen.
bool BrowsersKey(KeyCode key, const EmscriptenKeyboardEvent& event) {
  if (event.ctrlKey || event.metaKey || event.altKey) return true;
  // F2 and F4 to F12 go to the browser, F1 and F3 to the page. The range test needs KeyCode to
  // number F1 to F12 in order.
  return key >= KeyCode::F1 && key <= KeyCode::F12 && key != KeyCode::F1 && key != KeyCode::F3;
}

bool FullScreen() {
  EmscriptenFullscreenChangeEvent status{};
  // A failed query counts as not being in full screen.
  return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS &&
         status.isFullscreen;
}

}  // namespace

std::optional<KeyCode> KeyFromCode(std::string_view code) {
  auto offset = [](KeyCode first, char c, char from) {
    // Needs letters and digits to be numbered in sequence in KeyCode: "KeyC" gives A + 2, "Digit7"
    // gives Alpha0 + 7.
    return static_cast<KeyCode>(static_cast<int>(first) + (c - from));
  };
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    return offset(KeyCode::A, code[3], 'A');
  }
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
    return offset(KeyCode::Alpha0, code[5], '0');
  }
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
    const std::string digits(code.substr(1));
    // Checked before std::stoi, which throws on text without a number. "F12" gives F1 + 11; "F01"
    // and "F13" fall through to the table and find nothing.
    if (digits.find_first_not_of("0123456789") == std::string::npos && digits[0] != '0') {
      const int n = std::stoi(digits);
      if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
  }
  for (const NamedKey& named : kNamedKeys) {
    if (named.code == code) return named.key;
  }
  return std::nullopt;
}

CanvasPixels MeasureCanvas(const char* canvas) {
  CanvasPixels pixels;
  emscripten_get_canvas_element_size(canvas, &pixels.width, &pixels.height);
  double cssWidth = 0;
  double cssHeight = 0;
  emscripten_get_element_css_size(canvas, &cssWidth, &cssHeight);
  // A canvas 1920 pixels wide shown over 960 CSS pixels gives 2. An element without a CSS size
  // keeps the default of 1 rather than dividing by zero.
  if (cssWidth > 0) pixels.perCssX = pixels.width / cssWidth;
  if (cssHeight > 0) pixels.perCssY = pixels.height / cssHeight;
  return pixels;
}

PageInput::PageInput(const char* canvas, Input& input) : canvas_(canvas), input_(input) {
  // The browser holds this as a bare pointer from here on, so the object must stay where it is
  // until the destructor has run.
  emscripten_set_touchstart_callback(canvas_, this, true, &PageInput::OnTouch);
  emscripten_set_touchmove_callback(canvas_, this, true, &PageInput::OnTouch);
  emscripten_set_touchend_callback(canvas_, this, true, &PageInput::OnTouch);
  emscripten_set_touchcancel_callback(canvas_, this, true, &PageInput::OnTouch);
  emscripten_set_mousedown_callback(canvas_, this, true, &PageInput::OnMouse);
  // The mouse may be let go outside the canvas.
  emscripten_set_mousemove_callback(kWindow, this, true, &PageInput::OnMouse);
  emscripten_set_mouseup_callback(kWindow, this, true, &PageInput::OnMouse);
  emscripten_set_keydown_callback(kWindow, this, true, &PageInput::OnKey);
  emscripten_set_keyup_callback(kWindow, this, true, &PageInput::OnKey);
  emscripten_set_blur_callback(kWindow, this, true, &PageInput::OnBlur);
}

PageInput::~PageInput() {
  // A null callback takes the listener off. The touch setters' short names are macros, so a list
  // of functions needs the _on_thread forms.
  for (auto set :
       {emscripten_set_touchstart_callback_on_thread, emscripten_set_touchmove_callback_on_thread,
        emscripten_set_touchend_callback_on_thread,
        emscripten_set_touchcancel_callback_on_thread}) {
    set(canvas_, nullptr, true, nullptr, EM_CALLBACK_THREAD_CONTEXT_CALLING_THREAD);
  }
  emscripten_set_mousedown_callback(canvas_, nullptr, true, nullptr);
  emscripten_set_mousemove_callback(kWindow, nullptr, true, nullptr);
  emscripten_set_mouseup_callback(kWindow, nullptr, true, nullptr);
  emscripten_set_keydown_callback(kWindow, nullptr, true, nullptr);
  emscripten_set_keyup_callback(kWindow, nullptr, true, nullptr);
  emscripten_set_blur_callback(kWindow, nullptr, true, nullptr);
}

Vec2 PageInput::ToScreen(double x, double y) const {
  const CanvasPixels canvas = MeasureCanvas(canvas_);
  // The page counts y downwards and the engine upwards: on a canvas 1080 high with 2 pixels to a
  // CSS pixel, y = 100 becomes 1080 - 200 = 880.
  return {static_cast<float>(x * canvas.perCssX),
          static_cast<float>(canvas.height - y * canvas.perCssY)};
}

int PageInput::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
  auto& in = *static_cast<PageInput*>(self);
  in.pointerDown_ = in.pointerDown_ || type == EMSCRIPTEN_EVENT_TOUCHSTART;
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    // The event also lists fingers that are down but did nothing this time.
    if (!touch.isChanged) continue;
    const Vec2 at = in.ToScreen(touch.clientX, touch.clientY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      // The lowest id not in use: with 1 and 3 down, the new finger is 2. Starting at 1 leaves 0
      // to the mouse.
      int id = 1;
      while (std::any_of(in.fingers_.begin(), in.fingers_.end(),
                         [&](const auto& finger) { return finger.second == id; })) {
        ++id;
      }
      in.fingers_[touch.identifier] = id;
      in.lastAt_[id] = at;
      in.input_.InjectTouch(id, TouchPhase::Began, at);
      continue;
    }
    const auto finger = in.fingers_.find(touch.identifier);
    // A finger forgotten by LetGo stays ignored, even while it still moves, until it touches down
    // anew.
    if (finger == in.fingers_.end()) continue;
    const int id = finger->second;
    in.lastAt_[id] = at;
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      in.input_.InjectTouch(id, TouchPhase::Moved, at);
      continue;
    }
    in.input_.InjectTouch(
        id, type == EMSCRIPTEN_EVENT_TOUCHEND ? TouchPhase::Ended : TouchPhase::Canceled, at);
    // Frees the id for the next finger; id is a copy, so it outlives the entry.
    in.fingers_.erase(finger);
    in.lastAt_.erase(id);
  }
  // The page neither scrolls nor zooms, and makes no mouse events of the touches.
  return EM_TRUE;
}

int PageInput::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
  auto& in = *static_cast<PageInput*>(self);
  const Vec2 at = in.ToScreen(event->clientX, event->clientY);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      // Only the main button plays; the others stay with the browser.
      if (event->button != 0) return EM_FALSE;
      in.mouseDown_ = true;
      in.pointerDown_ = true;
      in.lastAt_[0] = at;
      in.input_.InjectTouch(0, TouchPhase::Began, at);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      // Moves count only during a press that began on the canvas, though the whole window is
      // listened to.
      if (!in.mouseDown_) return EM_FALSE;
      in.lastAt_[0] = at;
      in.input_.InjectTouch(0, TouchPhase::Moved, at);
      return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (event->button != 0 || !in.mouseDown_) return EM_FALSE;
      in.mouseDown_ = false;
      in.lastAt_.erase(0);
      in.input_.InjectTouch(0, TouchPhase::Ended, at);
      return EM_FALSE;
    default: return EM_FALSE;
  }
}

int PageInput::OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
  auto& in = *static_cast<PageInput*>(self);
  const std::optional<KeyCode> key = KeyFromCode(event->code);
  if (!key || BrowsersKey(*key, *event)) return EM_FALSE;
  // In full screen Escape is the browser's way out of it.
  if (*key == KeyCode::Escape && FullScreen()) return EM_FALSE;
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  // A held key's repeats are not passed on, yet still return EM_TRUE, so the browser does not act
  // on them either.
  if (!(down && event->repeat)) in.Key(*key, down);
  return EM_TRUE;
}

int PageInput::OnBlur(int, const EmscriptenFocusEvent*, void* self) {
  static_cast<PageInput*>(self)->LetGo();
  return EM_FALSE;
}

void PageInput::Key(KeyCode key, bool down) {
  const auto held = std::find(held_.begin(), held_.end(), key);
  // Only a change goes on: a press of a key already held, or a release of one not held (as after a
  // blur), does nothing.
  if (down == (held != held_.end())) return;
  input_.InjectKey(key, down);
  if (down) {
    held_.push_back(key);
    keys_.Press(key);
    // Stays until TakePressed even if the key is released first, so a Tap between two frames is
    // not lost.
    pressed_.push_back(key);
  } else {
    held_.erase(held);
    keys_.Release(key);
  }
}

void PageInput::Tap(KeyCode key) {
  Key(key, true);
  Key(key, false);
}

void PageInput::LetGo() {
  // Goes over a copy, because Key erases from held_ as it releases.
  for (const KeyCode key : std::vector<KeyCode>(held_)) Key(key, false);
  // Covers the mouse too, as finger 0. Canceled rather than Ended, at the last known point, since
  // the blur brings no position.
  for (const auto& [id, at] : lastAt_) input_.InjectTouch(id, TouchPhase::Canceled, at);
  lastAt_.clear();
  fingers_.clear();
  mouseDown_ = false;
}

bool PageInput::TakePointerDown() { return std::exchange(pointerDown_, false); }

// In the order pressed, including keys released or let go since.
std::vector<KeyCode> PageInput::TakePressed() { return std::exchange(pressed_, {}); }

}  // namespace sevens::web
