// A scrolling list: `content` (usually a layout group with a ContentSizeFitter)
// moves inside `viewport` when a finger drags, and keeps gliding with inertia
// after release. The content never leaves a gap inside the viewport: it is
// clamped so that its edges stay outside the viewport's (content smaller
// than the viewport sticks to the top / left). Put a RectMask on the
// viewport to clip the entries that are scrolled out.
#pragma once

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class ScrollRect final : public Behaviour {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this object's rectangle
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the velocity left after one second
    Event<Vec2> onValueChanged;     // normalized position after it changed

    static void DescribeFields(FieldList<ScrollRect>& f);

    void Awake() override;
    // 0..1 of the scrollable range: x 0 left, y 0 bottom, 1 top (1 when nothing to scroll).
    Vec2 normalizedPosition() const { return m_Normalized; }
    // Scrolls to a normalized position (applied in the next layout pass).
    void SetNormalizedPosition(Vec2 p);
    // Pixels per second the content moves by inertia.
    Vec2 velocity() const { return m_Velocity; }
    void StopMovement() { m_Velocity = {}; }
    // Scrolls by the least distance that shows `screenRect` (pixels, a part of
    // the content) whole in the viewport, or its top (left) edge when it is
    // larger; stops the gliding. Takes effect in the next layout pass.
    void ScrollIntoView(const Rect& screenRect);

    // UI service calls: drag (pixels), inertia step (unscaled seconds), clamp after layout.
    void OnBeginDrag(const PointerEvent& e);
    void OnDrag(const PointerEvent& e);
    void OnEndDrag(const PointerEvent& e);
    void Step(float dt);
    // Called by the UI service when the content's rectangle has been computed:
    // applies a pending normalized position and clamps; true when the content moved.
    bool ClampContent(RectTransform& content);
    // The rectangle the content scrolls in (viewport, or this object).
    RectTransform* viewportRect() const;

private:
    void MoveContent(Vec2 pixels);
    Vec2 m_Velocity;
    Vec2 m_Normalized{0, 1};
    Vec2 m_PendingNormalized{-1, -1};
    bool m_Dragging = false;
};

}  // namespace platform
