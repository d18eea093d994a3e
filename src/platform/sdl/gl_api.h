// The OpenGL entry points of the renderer: libepoxy's loader on the desktop,
// emscripten's WebGL 2 binding (the GLES 3.0 API) in the browser.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
