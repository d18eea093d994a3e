// VerticalLayoutGroup: children in a column, top to bottom.
#pragma once

#include "platform/core/reflect.h"
#include "platform/ui/horizontal_or_vertical_layout_group.h"

namespace platform {

// Children in a column, top to bottom.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
    static void DescribeFields(FieldList<VerticalLayoutGroup>& f) { f.Inherit<HorizontalOrVerticalLayoutGroup>(); }
};

}  // namespace platform
