// What the page shows, for the browser test (tests/web) and for anyone
// looking at the game from the browser's console: where a widget is on the
// screen, whether it is shown and usable, and its text. Read-only.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui.h"

// The object at `path` (as FindObject takes it) as JSON: {"found", "shown",
// "x", "y", "width", "height" (screen pixels, origin bottom-left), "laidOut",
// "interactable" (buttons and fields), "text" (labels and fields),
// "focused" (fields), "color" ([r, g, b, a] of images and labels)}. The string stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* runner_web_probe(const char* path) {
    static std::string s_Result;
    nlohmann::json out{{"found", false}};
    platform::SceneObject* o = platform::Engine::Exists() && path ? platform::FindObject(path) : nullptr;
    if (o) {
        out["found"] = true;
        out["shown"] = o->activeInHierarchy();
        if (auto* rt = o->GetComponent<platform::RectTransform>()) {
            const platform::Rect& r = rt->screenRect();
            out["x"] = r.x;
            out["y"] = r.y;
            out["width"] = r.width;
            out["height"] = r.height;
            out["laidOut"] = rt->isLaidOut();
        }
        if (auto* s = o->GetComponent<platform::Selectable>()) out["interactable"] = s->IsInteractable();
        if (auto* t = o->GetComponent<platform::Text>()) out["text"] = t->text;
        if (auto* g = o->GetComponent<platform::Graphic>()) out["color"] = {g->color.r, g->color.g, g->color.b, g->color.a};
        if (auto* f = o->GetComponent<platform::InputField>()) {
            out["text"] = f->text();
            out["focused"] = f->isFocused();
        }
    }
    s_Result = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return s_Result.c_str();
}

// The path of the topmost widget that takes touches at screen pixel (x, y)
// (origin bottom-left), "" where there is none: what a tap there would press.
extern "C" EMSCRIPTEN_KEEPALIVE const char* runner_web_hit(float x, float y) {
    static std::string s_Path;
    s_Path.clear();
    auto* ui = platform::Engine::Exists() ? platform::Engine::Get().FindSystem<platform::UiSystem>() : nullptr;
    platform::RectTransform* hit = ui ? ui->Raycast({x, y}) : nullptr;
    for (platform::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        s_Path = t->sceneObject().name() + (s_Path.empty() ? "" : "/") + s_Path;
    return s_Path.c_str();
}

#endif  // __EMSCRIPTEN__
