// Small builders for user-interface tests: a canvas covering the default
// 720x1280 screen at scale 1, and widgets placed by their pixel rectangle.
#pragma once

#include <string>

#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace testing_ui {

// A root canvas whose reference resolution equals the default screen, so canvas units are pixels.
inline platform::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    platform::SceneObject* o = platform::CreateObject(name);
    auto* canvas = o->AddComponent<platform::Canvas>();
    canvas->referenceResolution = {720, 1280};
    canvas->sortOrder = sortOrder;
    return canvas;
}

// An object under `parent` whose rectangle is (x, y, w, h) from the parent's bottom-left corner.
inline platform::SceneObject* MakeBox(const std::string& name, platform::Transform& parent, float x, float y,
                                      float w, float h) {
    platform::SceneObject* o = platform::CreateObject(name, &parent);
    auto* rt = o->AddComponent<platform::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->sizeDelta = {w, h};
    rt->anchoredPosition = {x, y};
    return o;
}

// A button with an image at (x, y, w, h); `clicks` counts its onClick calls.
inline platform::Button* MakeButton(const std::string& name, platform::Transform& parent, float x, float y, float w,
                                    float h, int* clicks) {
    platform::SceneObject* o = MakeBox(name, parent, x, y, w, h);
    o->AddComponent<platform::Image>();
    auto* b = o->AddComponent<platform::Button>();
    if (clicks) b->onClick.Subscribe([clicks] { ++*clicks; });
    return b;
}

}  // namespace testing_ui
