/*
 * Moves a content rectangle inside a viewport by drag, glide or request. Movement goes through
 * MoveContent, which shifts only the anchored position; the screen rectangle follows in a layout
 * pass. There the UI service calls ClampContent, which applies a pending jump, closes gaps at the
 * edges and raises onValueChanged. Step glides on with the velocity of the last drag.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/runtime/time.h"
#include "platform/ui/ui_system.h"

namespace platform {

void ScrollRect::DescribeFields(FieldList<ScrollRect>& f) {
    f.Add("content", &ScrollRect::content);
    f.Add("viewport", &ScrollRect::viewport);
    f.Add("horizontal", &ScrollRect::horizontal);
    f.Add("vertical", &ScrollRect::vertical);
    f.Add("inertia", &ScrollRect::inertia);
    f.Add("decelerationRate", &ScrollRect::decelerationRate).Range(0, 1);
}

void ScrollRect::Awake() { RectTransform::Require(sceneObject())->m_ScrollRect.Reset(this); }

RectTransform* ScrollRect::viewportRect() const {
    if (viewport) return viewport.get();
    return GetComponent<RectTransform>();
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    // The clamp also keeps x from going negative, which is the mark for no pending jump.
    m_PendingNormalized = {math::Clamp01(p.x), math::Clamp01(p.y)};
    m_Velocity = {};
}

void ScrollRect::MoveContent(Vec2 pixels) {
    RectTransform* c = content.get();
    if (!c) return;
    // Pixels become canvas units here: 30 pixels at a parent scale of 2 move the content by 15
    // units. A zero scale is skipped, so nothing divides by it.
    Vec2 k = c->m_ParentScale;
    if (horizontal && k.x > 0) c->anchoredPosition.x += pixels.x / k.x;
    if (vertical && k.y > 0) c->anchoredPosition.y += pixels.y / k.y;
}

void ScrollRect::ScrollIntoView(const Rect& r) {
    const RectTransform* vpRt = viewportRect();
    if (!vpRt) return;
    const Rect vp = vpRt->screenRect();
    Vec2 d;
    if (vertical) {
        // y grows upwards. With a viewport from 0 to 100 and r from -30 to 10, d.y is 30, just
        // enough to bring the lower edge in.
        if (r.height > vp.height || r.yMax() > vp.yMax()) d.y = vp.yMax() - r.yMax();
        else if (r.yMin() < vp.yMin()) d.y = vp.yMin() - r.yMin();
    }
    if (horizontal) {
        if (r.width > vp.width || r.xMin() < vp.xMin()) d.x = vp.xMin() - r.xMin();
        else if (r.xMax() > vp.xMax()) d.x = vp.xMax() - r.xMax();
    }
    m_Velocity = {};
    MoveContent(d);
}

void ScrollRect::OnBeginDrag(const PointerEvent&) {
    m_Dragging = true;
    m_Velocity = {};
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    if (!m_Dragging) return;
    MoveContent(e.delta);
    float dt = Time::unscaledDeltaTime();
    // A drag event with no delta sets this to zero, so a pause before lifting leaves no glide.
    m_Velocity = dt > 1e-4f ? e.delta / dt : Vec2{};
    if (!horizontal) m_Velocity.x = 0;
    if (!vertical) m_Velocity.y = 0;
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    m_Dragging = false;
    if (!inertia) m_Velocity = {};
}

void ScrollRect::Step(float dt) {
    if (m_Dragging || (m_Velocity.x == 0 && m_Velocity.y == 0) || dt <= 0) return;
    MoveContent(m_Velocity * dt);
    // Raising the rate to dt keeps the slowdown independent of the frame rate: at 0.135, half a
    // second leaves about 0.37 of the speed.
    m_Velocity = m_Velocity * std::pow(math::Clamp01(decelerationRate), dt);
    if (m_Velocity.Length() < 1.0f) m_Velocity = {};  // below a pixel a second: stop
}

bool ScrollRect::ClampContent(RectTransform& c) {
    RectTransform* vpRt = viewportRect();
    if (!vpRt || &c != content.get()) return false;
    const Rect vp = vpRt->screenRect();
    const Rect r = c.screenRect();
    Vec2 d;
    float rangeX = r.width - vp.width, rangeY = r.height - vp.height;
    if (m_PendingNormalized.x >= 0) {
        if (horizontal && rangeX > 0) d.x = (vp.xMin() - rangeX * m_PendingNormalized.x) - r.xMin();
        // Content 300 high in a viewport of 100 has a range of 200; position 0.25 puts its top 150
        // above the viewport's.
        if (vertical && rangeY > 0) d.y = (vp.yMax() + rangeY * (1 - m_PendingNormalized.y)) - r.yMax();
        m_PendingNormalized = {-1, -1};
    }
    Rect moved{r.x + d.x, r.y + d.y, r.width, r.height};
    if (horizontal) {
        if (rangeX <= 0) d.x += vp.xMin() - moved.xMin();  // narrower than the viewport: stick left
        else if (moved.xMin() > vp.xMin()) d.x += vp.xMin() - moved.xMin();
        else if (moved.xMax() < vp.xMax()) d.x += vp.xMax() - moved.xMax();
    }
    if (vertical) {
        if (rangeY <= 0) d.y += vp.yMax() - moved.yMax();  // shorter than the viewport: stick to the top
        else if (moved.yMax() < vp.yMax()) d.y += vp.yMax() - moved.yMax();
        else if (moved.yMin() > vp.yMin()) d.y += vp.yMin() - moved.yMin();
    }
    // Rounding noise must not count as a move, since a move stops the glide on that axis and makes
    // the caller compute the rectangle again.
    const float eps = 1e-3f;
    bool movedX = std::fabs(d.x) > eps, movedY = std::fabs(d.y) > eps;
    if (movedX) m_Velocity.x = 0;
    if (movedY) m_Velocity.y = 0;
    if (movedX || movedY) MoveContent({movedX ? d.x : 0, movedY ? d.y : 0});
    Rect now{r.x + (movedX ? d.x : 0), r.y + (movedY ? d.y : 0), r.width, r.height};
    Vec2 n{rangeX > 0 ? math::Clamp01((vp.xMin() - now.xMin()) / rangeX) : 0.0f,
           rangeY > 0 ? math::Clamp01(1 - (now.yMax() - vp.yMax()) / rangeY) : 1.0f};
    if (!(n == m_Normalized)) {
        m_Normalized = n;
        onValueChanged.Raise(n);
    }
    return movedX || movedY;
}

RUNNER_REGISTER_TYPE(ScrollRect)

}  // namespace platform
