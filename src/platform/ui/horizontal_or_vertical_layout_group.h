// HorizontalOrVerticalLayoutGroup: children in a row or a column.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/ui/layout_group.h"

namespace platform {

// Children in a row (Horizontal) or a column (Vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;  // canvas units between children
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = false, childForceExpandHeight = false;

    static void DescribeFields(FieldList<HorizontalOrVerticalLayoutGroup>& f);
    void Arrange(Vec2 size) override;
    float PreferredSize(int axis) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : m_Axis(mainAxis) {}

private:
    int m_Axis;  // 0 horizontal, 1 vertical
    mutable std::vector<float> m_Sizes;
};

}  // namespace platform
