// The desktop window: SDL2 with an OpenGL 3.3 core context.
#pragma once

#include <memory>
#include <string>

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

  // Handles pending window events; false once the user closed the window.
  bool PumpEvents();
  void Clear(float r, float g, float b);
  void Present();
  int drawableWidth() const;
  int drawableHeight() const;

 private:
  Window() = default;
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace sevens::platform
