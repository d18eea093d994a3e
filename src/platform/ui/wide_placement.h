// WidePlacement: where a widget goes on a screen wider than it is tall (a
// phone held sideways, a desktop window), when that differs from its usual
// place. The fields are those of RectTransform (rect_transform.h); on a wide
// screen the UI service lays the widget out by them, on a tall one by the
// RectTransform's own.
//
// Rules for users:
// - The RectTransform's fields stay the tall placement. Code that moves a
//   widget at run time moves its tall placement; on a wide screen it should
//   move `anchoredPosition` here instead (or both).
// - Pairs with Canvas::wideReferenceResolution: a wide screen lays its canvas
//   out in that reference, so wide placements are in its units.
#pragma once

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class WidePlacement final : public Behaviour {
public:
    Vec2 anchorMin{0.5f, 0.5f};  // 0..1 of the parent's rectangle
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};       // 0..1 of this rectangle
    Vec2 sizeDelta{100, 100};     // canvas units added to the anchors' span
    Vec2 anchoredPosition{0, 0};  // canvas units from the anchors' pivot point to the pivot

    static void DescribeFields(FieldList<WidePlacement>& f);

    // True for a screen of `width` x `height` pixels that takes wide placements.
    static bool IsWide(float width, float height) { return width > height; }

    // The rectangle in the parent's units that these fields give inside `parent`.
    Rect ComputeLocalRect(const Rect& parent) const;

    void Awake() override;
};

}  // namespace platform
