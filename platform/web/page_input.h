// The browser's fingers, mouse and keys into the engine's one input path, as the desktop maps
// SDL's: the mouse is finger 0, each finger on a touch screen the next free id from 1 (several at
// once: the stick held while a button is tapped), keys by the engine's names. Positions arrive in
// the page's CSS pixels and go to the engine in the canvas's pixels with the origin at the bottom
// left. The browser keeps its own keys (reloading, its tools, full screen) and, in full screen,
// Escape, which leaves it.
#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "platform/gl/keyboard_controls.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenFocusEvent;

namespace sevens::web {

// The engine's name of a key by the browser's code for it ("KeyA", "ArrowUp", "Escape"), where
// the key sits whatever the layout; none for a key the game has no use for. The browser's Back key
// is Escape, the game's back key.
std::optional<KeyCode> KeyFromCode(std::string_view code);

// The canvas's size in its own pixels, and how many of them one of the page's CSS pixels spans
// across and down.
struct CanvasPixels {
  int width = 0;
  int height = 0;
  double perCssX = 1;
  double perCssY = 1;
};
CanvasPixels MeasureCanvas(const char* canvas);

class PageInput {
 public:
  // Listens to the canvas of that selector and to the window until destroyed.
  PageInput(const char* canvas, Input& input);
  ~PageInput();
  PageInput(const PageInput&) = delete;
  PageInput& operator=(const PageInput&) = delete;

  // The keys held and pressed since the last frame, for the screen's controls; EndFrame() after
  // they are read.
  platform::KeyLatch& keys() { return keys_; }
  // A press and release of a key the player made some other way (the browser's Back).
  void Tap(KeyCode key);
  // Whether a mouse button or a finger went down since the last call.
  bool TakePointerDown();
  // The keys that went down since the last call, for the page's own keys.
  std::vector<KeyCode> TakePressed();

 private:
  static int OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
  static int OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
  static int OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
  static int OnBlur(int type, const EmscriptenFocusEvent* event, void* self);

  // A point of the page (client coordinates) in the engine's pixels: the canvas covers the page
  // from its top left corner.
  Vec2 ToScreen(double x, double y) const;
  void Key(KeyCode key, bool down);
  // Lets go of every key and finger: the page lost the focus, and their releases go elsewhere.
  void LetGo();

  const char* canvas_;
  Input& input_;
  platform::KeyLatch keys_;
  std::vector<KeyCode> held_;
  std::vector<KeyCode> pressed_;
  bool mouseDown_ = false;
  bool pointerDown_ = false;
  // The browser's touch identifiers to the engine's finger ids, with where each finger last was.
  std::map<long, int> fingers_;
  std::map<int, Vec2> lastAt_;
};

}  // namespace sevens::web
