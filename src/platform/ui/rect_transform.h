// Rectangles of the user interface: the Rect value, padding, the 9-way
// anchor, and RectTransform, the component that places a widget inside its
// parent's rectangle.
//
// Coordinates. Screen rectangles are in pixels with the origin at the
// bottom-left corner and y up, the same space as touches (input/input_system.h). Inside a
// canvas, sizes and positions are in canvas units; the canvas scale turns them
// into pixels (canvas.h).
//
// Placement (the usual anchor model): within the parent's rectangle P, the
// anchors give two points, P.min + P.size * anchorMin and P.min + P.size *
// anchorMax. The widget's size is the distance between them plus sizeDelta;
// its pivot (0..1 inside the widget) sits at the pivot-weighted point between
// the anchors plus anchoredPosition. Equal anchors give a fixed-size widget;
// anchors 0 and 1 stretch it with its parent. The transform's local scale
// (x, y) scales the widget and its children about the pivot; its local
// position is not used.
//
// An object under a canvas without a RectTransform fills its parent's
// rectangle. The computed rectangles are those of the last layout pass of
// the UI service (stages Input and LateUpdate of every frame).
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {

class Graphic;
class Selectable;
class LayoutGroup;
class LayoutElement;
class ContentSizeFitter;
class Canvas;
class RectMask;
class ScrollRect;
class MenuNavigation;
class UiSystem;
class WidePlacement;

// Axis-aligned rectangle: min corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Inclusive of the min edges, exclusive of the max edges (adjacent widgets never both contain a point).
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    // The overlap of two rectangles (zero size when they do not overlap).
    static Rect Intersect(const Rect& a, const Rect& b);
    constexpr bool operator==(const Rect&) const = default;
};

// Inner margins in canvas units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    static void DescribeFields(FieldList<RectOffset>& f) {
        f.Add("left", &RectOffset::left).Range(-10000, 10000);
        f.Add("right", &RectOffset::right).Range(-10000, 10000);
        f.Add("top", &RectOffset::top).Range(-10000, 10000);
        f.Add("bottom", &RectOffset::bottom).Range(-10000, 10000);
    }
};

// Nine-way alignment (text in its box, children in a layout group). Stored as 0..8 in files.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
// Where an anchor sits as fractions of the box: x 0 left .. 1 right, y 0 bottom .. 1 top.
Vec2 AnchorFraction(TextAnchor a);

// Places its object's widget inside the parent's rectangle (see the top of this file).
class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};   // 0..1 of the parent's rectangle
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};       // 0..1 of this rectangle
    Vec2 sizeDelta{100, 100};     // canvas units added to the anchors' span
    Vec2 anchoredPosition{0, 0};  // canvas units from the anchors' pivot point to the pivot

    static void DescribeFields(FieldList<RectTransform>& f);

    // The RectTransform of `object`, added when it has none (UI components call this in Awake).
    static RectTransform* Require(SceneObject& object);

    // Sets the anchors to stretch over the whole parent with no margins.
    void StretchToParent();
    // Fixed-size widget anchored at `anchor` of the parent: anchors and pivot there, given size and offset.
    void SetAnchored(Vec2 anchor, Vec2 size, Vec2 position = {});

    // Screen rectangle in pixels after the last layout pass (empty when not under an active canvas).
    const Rect& screenRect() const { return m_ScreenRect; }
    // Size in canvas units after the last layout pass (before local scale).
    Vec2 rectSize() const { return m_LocalRect.size(); }
    // Pixels per canvas unit of this widget (canvas scale times every local scale on the way).
    Vec2 screenScale() const { return m_Scale; }
    // The clipping rectangle in pixels that applies to this widget (masks above it), or the screen.
    const Rect& clipRect() const { return m_ClipRect; }
    // True when the last layout pass placed this widget (it is under an active, enabled canvas).
    bool isLaidOut() const { return m_LayoutFrame != 0 && m_LayoutFrame == s_LayoutPass; }

    // Rectangle in the parent's local canvas units that the current fields give, inside `parent`.
    Rect ComputeLocalRect(const Rect& parent) const;
    // The same for any placement (the anchor model at the top of this file).
    static Rect Place(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta,
                      Vec2 anchoredPosition);
    // The placement used on wide screens instead of these fields (null when there is none).
    WidePlacement* widePlacement() const { return m_Wide.get(); }

    // UI components on the same object, registered by themselves (null when absent).
    Graphic* graphic() const { return m_Graphic.get(); }
    Selectable* selectable() const { return m_Selectable.get(); }
    LayoutGroup* layoutGroup() const { return m_LayoutGroup.get(); }
    LayoutElement* layoutElement() const { return m_LayoutElement.get(); }
    ContentSizeFitter* sizeFitter() const { return m_Fitter.get(); }
    Canvas* canvas() const { return m_Canvas.get(); }
    RectMask* mask() const { return m_Mask.get(); }
    ScrollRect* scrollRect() const { return m_ScrollRect.get(); }
    MenuNavigation* navigation() const { return m_Navigation.get(); }

private:
    friend class UiSystem;
    friend class Graphic;
    friend class Selectable;
    friend class LayoutGroup;
    friend class LayoutElement;
    friend class ContentSizeFitter;
    friend class Canvas;
    friend class RectMask;
    friend class ScrollRect;
    friend class MenuNavigation;
    friend class WidePlacement;

    // Last layout pass: rectangle in parent units, the parent's rectangle,
    // and the map from local units to pixels (pixel = offset + local * scale).
    Rect m_LocalRect;
    Rect m_ParentRect;
    Vec2 m_ParentOffset, m_ParentScale{1, 1};
    Vec2 m_Offset, m_Scale{1, 1};
    Rect m_ScreenRect;
    Rect m_ClipRect;
    Ref<ScrollRect> m_ScrollOwner;  // set when this is a scrolling list's content
    unsigned m_LayoutFrame = 0;
    static unsigned s_LayoutPass;

    Ref<Graphic> m_Graphic;
    Ref<Selectable> m_Selectable;
    Ref<LayoutGroup> m_LayoutGroup;
    Ref<LayoutElement> m_LayoutElement;
    Ref<ContentSizeFitter> m_Fitter;
    Ref<Canvas> m_Canvas;
    Ref<RectMask> m_Mask;
    Ref<ScrollRect> m_ScrollRect;
    Ref<MenuNavigation> m_Navigation;
    Ref<WidePlacement> m_Wide;
};

}  // namespace platform
