// RectMask: clips a subtree of widgets to one rectangle.
#pragma once

#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {

// Clips the drawing and hit-testing of its descendants to its own rectangle
// (the viewport of a scrolling list). Disabled: no clipping.
class RectMask final : public Behaviour {
public:
    static void DescribeFields(FieldList<RectMask>& f);
    void Awake() override;
};

}  // namespace platform
