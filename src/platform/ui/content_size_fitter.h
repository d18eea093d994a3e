// ContentSizeFitter: sizes its object to what its content needs (the rules
// are at the top of layout_group.h).
#pragma once

#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {

enum class FitMode { Unconstrained, PreferredSize };

// Sizes its own object to the preferred size of its content.
class ContentSizeFitter final : public Behaviour {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    static void DescribeFields(FieldList<ContentSizeFitter>& f);
    void Awake() override;
};

}  // namespace platform
