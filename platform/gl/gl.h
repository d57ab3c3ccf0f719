// Where OpenGL's names come from. On the desktop epoxy loads them for whichever context the
// window made (GL 3.3 core, or GLES 3 where a driver offers only that); in the browser
// emscripten's GLES 3 headers stand for WebGL 2. Everything in platform/gl keeps to what both
// have: no texture swizzles, no polygon modes, no desktop-only formats.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
