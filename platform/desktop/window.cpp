#include "platform/desktop/window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "engine/core/log.h"

namespace sevens::platform {

struct Window::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // On X11, the size the X server gives the window. With no window manager to grant it, a
  // full-screen request leaves the window as it was while SDL reports the screen's size; drawing
  // to SDL's size would then fill only a corner of a frame larger than the window.
  Display* display = nullptr;
  ::Window xWindow = 0;
  int realWidth = 0;
  int realHeight = 0;

  void MeasureRealSize() {
    XWindowAttributes attributes{};
    if (display && XGetWindowAttributes(display, xWindow, &attributes)) {
      realWidth = attributes.width;
      realHeight = attributes.height;
    }
  }
};

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
  // A touch screen's fingers arrive as touches of their own, not doubled as mouse clicks.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Error(std::string("cannot start the video system: ") + SDL_GetError());
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<Window> w(new Window());
  w->state_ = std::make_unique<State>();
  w->state_->window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       options.width, options.height, flags);
  if (!w->state_->window) {
    Log::Error(std::string("cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  w->state_->context = SDL_GL_CreateContext(w->state_->window);
  if (!w->state_->context) {
    Log::Error(std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError());
    return nullptr;
  }
  w->SetVsync(options.vsync);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(w->state_->window, &info) && info.subsystem == SDL_SYSWM_X11) {
    w->state_->display = info.info.x11.display;
    w->state_->xWindow = info.info.x11.window;
    w->state_->MeasureRealSize();
  }
  return w;
}

Window::~Window() {
  if (!state_) return;
  if (state_->context) SDL_GL_DeleteContext(state_->context);
  if (state_->window) SDL_DestroyWindow(state_->window);
  SDL_Quit();
}

bool Window::PumpEvents(const std::function<void(const SDL_Event&)>& handle) {
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) open = false;
    handle(e);
  }
  state_->MeasureRealSize();
  return open;
}

void Window::Present() { SDL_GL_SwapWindow(state_->window); }

void Window::SetFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(state_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(state_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetVsync(bool on) {
  // Some servers (Xvfb among them) refuse a swap interval; the game runs on without it.
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

int Window::drawableWidth() const {
  if (state_->display) return state_->realWidth;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(state_->window, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  if (state_->display) return state_->realHeight;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(state_->window, &w, &h);
  return h;
}

int Window::width() const {
  if (state_->display) return state_->realWidth;
  int w = 0, h = 0;
  SDL_GetWindowSize(state_->window, &w, &h);
  return w;
}

int Window::height() const {
  if (state_->display) return state_->realHeight;
  int w = 0, h = 0;
  SDL_GetWindowSize(state_->window, &w, &h);
  return h;
}

float Window::dpi() const {
  float ddpi = 0;
  const int display = SDL_GetWindowDisplayIndex(state_->window);
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) return 0;
  return ddpi;
}

}  // namespace sevens::platform
