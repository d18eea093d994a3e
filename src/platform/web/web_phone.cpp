// The page as a phone app (src/platform/web/phone.js): the page tells the
// game which edges of the canvas a phone's notch, rounded corners or bars
// cover (CSS env(safe-area-inset-*)), and reads the share of the pixels the
// scene is drawn at, whether the interface was drawn, and how the bake cache
// did (for the browser test and the console).
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <string>

#include "platform/assets/bake_cache.h"
#include "platform/input/input_system.h"
#include "platform/render/rendering_system.h"
#include "platform/runtime/engine.h"

// Canvas pixels from each edge; the interface lays out inside them from the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void runner_web_safe_insets(float left, float top, float right, float bottom) {
    if (!platform::Engine::Exists()) return;
    platform::InputSystem::Get().SetSafeInsets({left, top, right, bottom});
}

// The scene's share of the canvas's pixels (per axis) in the last frame drawn.
extern "C" EMSCRIPTEN_KEEPALIVE float runner_web_scene_scale() {
    auto* rendering = platform::Engine::Exists() ? platform::Engine::Get().FindSystem<platform::RenderingSystem>() : nullptr;
    return rendering ? rendering->stats().sceneScale : 1.0f;
}

// 1 when the last frame drew the interface's canvas, 0 when the canvas kept
// showing its last picture (nothing in the interface changed).
extern "C" EMSCRIPTEN_KEEPALIVE int runner_web_interface_drawn() {
    auto* rendering = platform::Engine::Exists() ? platform::Engine::Get().FindSystem<platform::RenderingSystem>() : nullptr;
    return rendering && rendering->stats().interfaceDrawn ? 1 : 0;
}

// The bake cache so far: {"hits": pictures read back, "misses": drawn anew}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* runner_web_baked() {
    static std::string s_Json;
    platform::BakeCache* cache = platform::Engine::Exists() ? &platform::BakeCache::Get() : nullptr;
    s_Json = "{\"hits\":" + std::to_string(cache ? cache->hits() : 0) +
             ",\"misses\":" + std::to_string(cache ? cache->misses() : 0) + "}";
    return s_Json.c_str();
}

#endif  // __EMSCRIPTEN__
