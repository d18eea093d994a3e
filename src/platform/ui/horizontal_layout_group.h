// HorizontalLayoutGroup: children in a row, left to right.
#pragma once

#include "platform/core/reflect.h"
#include "platform/ui/horizontal_or_vertical_layout_group.h"

namespace platform {

// Children in a row, left to right.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
    static void DescribeFields(FieldList<HorizontalLayoutGroup>& f) { f.Inherit<HorizontalOrVerticalLayoutGroup>(); }
};

}  // namespace platform
