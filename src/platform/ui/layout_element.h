// LayoutElement: per-child overrides of the sizes a layout group gives.
#pragma once

#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {

// Per-child overrides of the layout sizes (canvas units; negative: not set).
class LayoutElement final : public Behaviour {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;  // share of free space (negative: 0)
    static void DescribeFields(FieldList<LayoutElement>& f);
    void Awake() override;
};

}  // namespace platform
