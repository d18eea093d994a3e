/*
 * Ties a drawn widget to the rectangle on its object and works out the tinted colour it is drawn
 * in.
 */
#include "platform/ui/graphic.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/ui/ui_system.h"

namespace platform {

void Graphic::DescribeFields(FieldList<Graphic>& f) {
    f.Add("color", &Graphic::color);
    f.Add("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
    RectTransform* rt = RectTransform::Require(sceneObject());
    m_Rect.Reset(rt);
    // A second graphic returns with m_Rect set but leaves the rectangle's slot to the first.
    if (rt->m_Graphic && rt->m_Graphic.get() != this) {
        Log::Warning("[ui] " + name() + " has two graphics; only the first is drawn.");
        return;
    }
    rt->m_Graphic.Reset(this);
}

Color Graphic::drawColor() const {
    return {color.r * m_Tint.r, color.g * m_Tint.g, color.b * m_Tint.b, color.a * m_Tint.a};
}

}  // namespace platform

