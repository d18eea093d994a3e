// Graphic: the base of the drawn widgets (image.h, text.h).
//
// A Graphic is drawn (and hit-tested when raycastTarget is true) while it is
// enabled on an active object under an enabled canvas. Its drawn colour is
// `color` times the tint its button or slider applies (selectable.h).
// A raycast target blocks the widgets below it: a touch goes to the topmost
// target, and then to the first button, slider, input field or scrolling
// list on that object or its parents.
#pragma once

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"
#include "platform/ui/rect_transform.h"

namespace platform {

// Base of drawn widgets.
class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;  // hit by touches (and blocks what is below)

    static void DescribeFields(FieldList<Graphic>& f);

    void Awake() override;
    RectTransform* rectTransform() const { return m_Rect.get(); }
    // color times the tint set by a selectable.
    Color drawColor() const;
    // Set by buttons and sliders for their pressed/disabled looks (white: none).
    void SetTint(Color tint) { m_Tint = tint; }

    // Called by the UI service after this widget's rectangle was computed.
    virtual void OnLayout() {}

protected:
    Ref<RectTransform> m_Rect;
    Color m_Tint = Color::White();
};

}  // namespace platform

