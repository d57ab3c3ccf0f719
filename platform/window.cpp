/*
 * Opens an SDL window with an OpenGL context, drains its events, and clears and swaps its frames.
 * Open fills State one step at a time, so a failure partway returns null and the destructor
 * releases just what was made. The other methods use state_->window unchecked and rely on Open
 * having succeeded.
 */
#include "platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/log.h"

namespace sevens::platform {

struct Window::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("cannot start the video system: ") + SDL_GetError());
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The constructor is private, so make_unique cannot call it.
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
  // Some servers (Xvfb among them) refuse a swap interval; the game runs on without it.
  if (options.vsync) SDL_GL_SetSwapInterval(1);
  return w;
}

// The context goes before the window it was made for. SDL_Quit then shuts SDL down for the whole
// process.
Window::~Window() {
  if (!state_) return;
  if (state_->context) SDL_GL_DeleteContext(state_->context);
  if (state_->window) SDL_DestroyWindow(state_->window);
  SDL_Quit();
}

bool Window::PumpEvents() {
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    // The loop keeps emptying the queue after a quit event.
    if (e.type == SDL_QUIT) open = false;
  }
  return open;
}

void Window::Clear(float r, float g, float b) {
  // The window can be resized, so the viewport is set again on each clear, in pixels, which on a
  // high-DPI screen can outnumber the window's own units.
  glViewport(0, 0, drawableWidth(), drawableHeight());
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Window::Present() { SDL_GL_SwapWindow(state_->window); }

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(state_->window, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(state_->window, &w, &h);
  return h;
}

}  // namespace sevens::platform
