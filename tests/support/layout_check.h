// Checks a screen's layout the way a player reads it, from the UI service's
// last draw list and layout pass:
// - no two texts that can be seen overlap, and no text overlaps an icon;
// - no two usable buttons overlap;
// - every usable widget and every visible text lies inside the window;
// - every usable widget a touch reaches is at least `minTarget` pixels wide
//   and tall (a finger's 44 CSS pixels: the window's pixels are CSS pixels at
//   a device pixel ratio of 1, the scale the layout tests run at).
// Something is out of sight when a later, mostly opaque picture (a popup's
// panel or backdrop) covers its middle; buttons count as covered when a touch
// at their middle reaches another widget. Out-of-sight things are skipped:
// a popup may cover the screen below it.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace testing_support {

// "/Parent/Child" path of a scene object, for messages.
inline std::string PathOf(const platform::SceneObject& o) {
    std::string p;
    for (const platform::Transform* t = &o.transform(); t; t = t->parent()) p = "/" + t->sceneObject().name() + p;
    return p;
}

namespace layout_detail {

using platform::Rect;

inline bool Overlap(const Rect& a, const Rect& b, float slack = 2.0f) {
    Rect i = Rect::Intersect(a, b);
    return i.width > slack && i.height > slack;
}

inline bool Inside(const Rect& r, float w, float h, float slack = 1.0f) {
    return r.x >= -slack && r.y >= -slack && r.xMax() <= w + slack && r.yMax() <= h + slack;
}

inline std::string Describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
           std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + ")";
}

// Pixels the glyphs of a laid-out text take (the union of its line boxes).
inline Rect InkRect(const platform::Text& t) {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const platform::TextLine& l : t.lines()) {
        if (l.length == 0 || l.box.width <= 0) continue;
        if (!any) {
            x0 = l.box.x, y0 = l.box.y, x1 = l.box.xMax(), y1 = l.box.yMax();
            any = true;
        } else {
            x0 = std::min(x0, l.box.x), y0 = std::min(y0, l.box.y);
            x1 = std::max(x1, l.box.xMax()), y1 = std::max(y1, l.box.yMax());
        }
    }
    return any ? Rect::MinMax(x0, y0, x1, y1) : Rect{};
}

inline bool IsAncestor(const platform::SceneObject& a, const platform::SceneObject& b) {
    for (const platform::Transform* t = b.transform().parent(); t; t = t->parent())
        if (&t->sceneObject() == &a) return true;
    return false;
}

}  // namespace layout_detail

// Smallest side of a touch target, CSS pixels.
inline constexpr float k_MinTouchTarget = 44.0f;

// The faults of the screen shown now in a window of `width` x `height` pixels (empty: none).
inline std::vector<std::string> LayoutFaults(float width, float height, float minTarget = k_MinTouchTarget) {
    using namespace platform;
    using namespace layout_detail;
    const std::vector<UiDrawItem>& items = UiSystem::Get().drawList();
    struct Seen {
        const Graphic* graphic;
        Rect rect;
        bool text;
    };
    std::vector<Seen> seen;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const UiDrawItem& item = items[i];
        if (item.color.a < 0.1f || item.kind == UiDrawItem::Kind::FocusRing) continue;  // drawn around a widget, on purpose
        Rect r;
        bool isText = item.kind == UiDrawItem::Kind::Text;
        if (isText) {
            const auto* t = static_cast<const Text*>(item.graphic);
            if (t->text.empty()) continue;
            r = InkRect(*t);
        } else {
            const auto* img = static_cast<const Image*>(item.graphic);
            // Icons: whole pictures kept in proportion (panels and backdrops are sliced or plain).
            if (!img->preserveAspect || !item.sprite) continue;
            r = item.rect;
        }
        r = Rect::Intersect(r, item.clip);
        if (r.width < 1 || r.height < 1) continue;
        const Vec2 c = r.center();
        bool covered = false;
        for (std::size_t j = i + 1; j < items.size() && !covered; ++j) {
            const UiDrawItem& above = items[j];
            covered = above.kind == UiDrawItem::Kind::Image && above.color.a >= 0.5f && above.rect.Contains(c) &&
                      above.clip.Contains(c);
        }
        if (!covered) seen.push_back({item.graphic, r, isText});
    }
    std::vector<std::string> faults;
    auto name = [](const Graphic* g) { return PathOf(g->sceneObject()); };
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i].text && !Inside(seen[i].rect, width, height))
            faults.push_back("text " + name(seen[i].graphic) + " " + Describe(seen[i].rect) + " leaves the window");
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            if (!seen[i].text && !seen[j].text) continue;
            if (!Overlap(seen[i].rect, seen[j].rect)) continue;
            faults.push_back(std::string(seen[i].text && seen[j].text ? "texts " : "text and icon ") +
                             name(seen[i].graphic) + " " + Describe(seen[i].rect) + " and " + name(seen[j].graphic) +
                             " " + Describe(seen[j].rect) + " overlap");
        }
    }

    // Usable widgets a touch reaches.
    std::vector<RectTransform*> usable;
    std::vector<SceneObject*> stack;
    // The active scene and those loaded over it (the shop).
    std::vector<Scene*> scenes{&SceneManager::GetActiveScene()};
    for (const std::string& n : SceneManager::SceneNames())
        if (Scene* sc = SceneManager::GetSceneByName(n); sc && sc != scenes.front()) scenes.push_back(sc);
    for (Scene* sc : scenes)
        for (auto& root : sc->roots()) stack.push_back(root.get());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        for (int k = 0; k < o->transform().childCount(); ++k) stack.push_back(&o->transform().GetChild(k)->sceneObject());
        RectTransform* rt = o->GetComponent<RectTransform>();
        if (!rt || !rt->isLaidOut() || !rt->selectable() || !rt->selectable()->IsInteractable()) continue;
        if (rt->screenRect().width < 1 || rt->screenRect().height < 1) continue;
        // A list's entry scrolled out of its viewport is out of sight, not out of the window.
        const Rect shown = Rect::Intersect(rt->screenRect(), rt->clipRect());
        if (shown.width < 1 || shown.height < 1) continue;
        if (!Inside(rt->screenRect(), width, height))
            faults.push_back("usable " + PathOf(*o) + " " + Describe(rt->screenRect()) + " leaves the window");
        RectTransform* hit = UiSystem::Get().Raycast(rt->screenRect().center());
        bool reached = false;
        for (Transform* t = hit ? &hit->transform() : nullptr; t && !reached; t = t->parent())
            reached = &t->sceneObject() == o;
        if (!reached) continue;
        usable.push_back(rt);
        // Half a pixel of slack: a 44-unit target may land on 43.6 pixels after rounding.
        if (rt->screenRect().width < minTarget - 0.5f || rt->screenRect().height < minTarget - 0.5f)
            faults.push_back("usable " + PathOf(*o) + " " + Describe(rt->screenRect()) + " is smaller than a finger");
    }
    for (std::size_t i = 0; i < usable.size(); ++i)
        for (std::size_t j = i + 1; j < usable.size(); ++j) {
            SceneObject& a = usable[i]->sceneObject();
            SceneObject& b = usable[j]->sceneObject();
            if (IsAncestor(a, b) || IsAncestor(b, a)) continue;
            if (Overlap(usable[i]->screenRect(), usable[j]->screenRect()))
                faults.push_back("buttons " + PathOf(a) + " and " + PathOf(b) + " overlap");
        }
    return faults;
}

}  // namespace testing_support
