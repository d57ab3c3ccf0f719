// The desktop window: SDL2 with an OpenGL 3.3 core context, resizable, high-DPI aware.
#pragma once

#include <functional>
#include <memory>
#include <string>

union SDL_Event;

namespace sevens::platform {

struct WindowOptions {
  std::string title = "Sevens";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
};

class Window {
 public:
  // Returns null (and logs why) when no window can be opened.
  static std::unique_ptr<Window> Open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Hands every pending event to `handle`; false once the user closed the window.
  bool PumpEvents(const std::function<void(const SDL_Event&)>& handle);
  void Present();
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const;
  void SetVsync(bool on);
  // The size in pixels that is drawn into, and the size in the window system's points (mouse
  // coordinates); they differ on high-DPI screens.
  int drawableWidth() const;
  int drawableHeight() const;
  int width() const;
  int height() const;
  // Dots per inch of the display the window is on, 0 when unknown.
  float dpi() const;

 private:
  Window() = default;
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace sevens::platform
