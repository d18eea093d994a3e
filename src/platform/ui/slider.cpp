/*
 * Turns a finger position into a value and the value into anchors. A press or drag goes through
 * SetFromPointer and SetNormalizedValue to SetValue, which clamps, stores, updates the visuals and
 * then raises onValueChanged. UpdateVisuals writes only the anchors of the fill and handle; the
 * layout pass turns them into rectangles.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Slider::DescribeFields(FieldList<Slider>& f) {
    f.Inherit<Selectable>();
    f.Add("minValue", &Slider::minValue).Range(-1e9, 1e9);
    f.Add("maxValue", &Slider::maxValue).Range(-1e9, 1e9);
    f.Add("wholeNumbers", &Slider::wholeNumbers);
    // Bound to the member itself, past SetValue, so Awake and OnLayout clamp what was loaded,
    // without raising an event.
    f.Add("value", &Slider::m_Value).Range(-1e9, 1e9);
    f.Add("direction", &Slider::direction).Range(0, 3);
    f.Add("fillRect", &Slider::fillRect);
    f.Add("handleRect", &Slider::handleRect);
}

void Slider::Awake() {
    Selectable::Awake();
    m_Value = Clamped(m_Value);
    UpdateVisuals();
}

float Slider::Clamped(float v) const {
    // Swapped bounds are allowed: minValue 10 and maxValue 0 clamp to 0..10, while the track still
    // runs from 10 to 0.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!(v == v)) v = lo;  // NaN from a bad division upstream: take the minimum
    v = math::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    float c = Clamped(v);
    // Compared after clamping, so a finger moving past the end or within one whole step raises
    // nothing. The value is stored before the event, so listeners read the new one.
    if (c == m_Value) return;
    m_Value = c;
    UpdateVisuals();
    onValueChanged.Raise(c);
}

void Slider::SetValueWithoutNotify(float v) {
    m_Value = Clamped(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (math::Approximately(minValue, maxValue)) return 0;
    return math::InverseLerp(minValue, maxValue, m_Value);
}

void Slider::SetNormalizedValue(float t) { SetValue(math::LerpUnclamped(minValue, maxValue, math::Clamp01(t))); }

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::SetFromPointer(Vec2 p) {
    // The track is the area the handle (or else the fill) moves in.
    const RectTransform* track = m_Rect.get();
    RectTransform* moving = handleRect ? handleRect.get() : fillRect.get();
    if (moving)
        if (Transform* parent = moving->transform().parent())
            if (auto* prt = parent->sceneObject().GetComponent<RectTransform>()) track = prt;
    if (!track) return;
    const Rect& r = track->screenRect();
    bool horizontalAxis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float length = horizontalAxis ? r.width : r.height;
    if (length <= 0) return;
    // On a track that starts at x 100 and is 200 wide, a touch at 150 gives 0.25, or 0.75 from
    // right to left. Touches beyond the ends are clamped in SetNormalizedValue.
    float t = horizontalAxis ? (p.x - r.x) / length : (p.y - r.y) / length;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    // Anchors are fractions of the parent's rectangle: at t 0.25 from right to left the fill
    // covers 0.75..1.
    if (RectTransform* fill = fillRect.get()) {
        switch (direction) {
            case SliderDirection::LeftToRight: fill->anchorMin = {0, 0}; fill->anchorMax = {t, 1}; break;
            case SliderDirection::RightToLeft: fill->anchorMin = {1 - t, 0}; fill->anchorMax = {1, 1}; break;
            case SliderDirection::BottomToTop: fill->anchorMin = {0, 0}; fill->anchorMax = {1, t}; break;
            case SliderDirection::TopToBottom: fill->anchorMin = {0, 1 - t}; fill->anchorMax = {1, 1}; break;
        }
    }
    // Both anchors meet at the value along the track, so the handle moves without stretching that
    // way.
    if (RectTransform* handle = handleRect.get()) {
        switch (direction) {
            case SliderDirection::LeftToRight: handle->anchorMin = {t, 0}; handle->anchorMax = {t, 1}; break;
            case SliderDirection::RightToLeft: handle->anchorMin = {1 - t, 0}; handle->anchorMax = {1 - t, 1}; break;
            case SliderDirection::BottomToTop: handle->anchorMin = {0, t}; handle->anchorMax = {1, t}; break;
            case SliderDirection::TopToBottom: handle->anchorMin = {0, 1 - t}; handle->anchorMax = {1, 1 - t}; break;
        }
    }
}

void Slider::OnLayout() {
    // Fields may have been written directly (loader, game code): keep the value legal and the visuals in step.
    m_Value = Clamped(m_Value);
    // The UI service calls this before it lays out the children, so a fill or handle below this
    // object uses the new anchors in the same pass.
    UpdateVisuals();
}

RUNNER_REGISTER_TYPE(Slider)

}  // namespace platform
