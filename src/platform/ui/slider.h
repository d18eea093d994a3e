// Slider: a value picked along a track by a finger.
#pragma once

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace platform {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue picked along a track.
class Slider final : public Selectable {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;    // stretched from the start to the value
    Ref<RectTransform> handleRect;  // placed at the value; its parent's rectangle is the track
    Event<float> onValueChanged;

    static void DescribeFields(FieldList<Slider>& f);

    float value() const { return m_Value; }
    // Clamps (and rounds with wholeNumbers); notifies onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as 0..1 between minValue and maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override;
    void OnPointerDown(const PointerEvent& e) override;
    bool WantsDrag() const override { return true; }
    void OnDrag(const PointerEvent& e) override;
    void OnLayout() override;

private:
    float Clamped(float v) const;
    void SetFromPointer(Vec2 position);
    void UpdateVisuals();
    float m_Value = 0;
};

}  // namespace platform
