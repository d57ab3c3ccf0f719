// A stand-in for the web game's main until the browser backend draws the game: it shows that the
// page, the module and WebGL 2 work, clearing the canvas to the pitch's green with a white
// halfway line across it each frame. The page sizes the canvas; this draws to whatever size it
// has.
#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

namespace {

constexpr char kCanvas[] = "#canvas";

void DrawFrame() {
  int width = 0;
  int height = 0;
  emscripten_get_canvas_element_size(kCanvas, &width, &height);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.18f, 0.49f, 0.2f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  const int line = width / 64 > 0 ? width / 64 : 1;
  glEnable(GL_SCISSOR_TEST);
  glScissor((width - line) / 2, 0, line, height);
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);

  static bool first = true;
  if (first) {
    first = false;
    EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
  }
}

}  // namespace

int main() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.antialias = false;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) {
    std::printf("this browser gives the page no WebGL 2\n");
    return 1;
  }
  emscripten_webgl_make_context_current(context);
  emscripten_set_main_loop(DrawFrame, 0, false);
  return 0;
}
