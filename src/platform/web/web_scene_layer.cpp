/*
 * Gives the 3D scene a WebGL context of its own and switches between it and the window's context.
 * Open must succeed before BeginScene can draw on the scene's canvas, and AdoptWindowContext must
 * run while the window's context is current, because BeginInterface returns to the handle stored
 * there.
 */
#ifdef __EMSCRIPTEN__

#include "platform/web/web_scene_layer.h"

#include <emscripten/html5.h>

#include "platform/core/log.h"

namespace platform::web {

namespace {
constexpr const char* k_Canvas = "#scene";
}

SceneLayer::~SceneLayer() {
    if (m_Context > 0) emscripten_webgl_destroy_context(m_Context);
}

bool SceneLayer::Open() {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.alpha = false;  // opaque: the page composites nothing under it
    a.depth = true;
    a.stencil = false;
    a.antialias = false;
    a.majorVersion = 2;
    a.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(k_Canvas, &a);
    // Valid handles are positive, so m_Context stays 0 after a failure and the destructor has
    // nothing to destroy.
    if (context <= 0) {
        Log::Warning("[render] No canvas of its own for the scene; it is drawn on the interface's.");
        return false;
    }
    m_Context = static_cast<int>(context);
    return true;
}

void SceneLayer::AdoptWindowContext() { m_Window = static_cast<int>(emscripten_webgl_get_current_context()); }

void SceneLayer::MakeCurrent() { emscripten_webgl_make_context_current(m_Context); }

void SceneLayer::BeginInterface() { emscripten_webgl_make_context_current(m_Window); }

void SceneLayer::BeginScene(int width, int height) {
    MakeCurrent();
    // A new size reallocates the drawing buffer: only when the scale or the screen changed.
    if (width != m_Width || height != m_Height) {
        // The remembered size starts at 0 by 0, so the first real size is applied.
        emscripten_set_canvas_element_size(k_Canvas, width, height);
        m_Width = width;
        m_Height = height;
    }
}

}  // namespace platform::web

#endif  // __EMSCRIPTEN__
