// GridLayoutGroup: children in cells of one size.
#pragma once

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/ui/layout_group.h"

namespace platform {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Children in cells of cellSize, filling rows left to right from the top.
class GridLayoutGroup final : public LayoutGroup {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;  // Flexible: as many columns as fit the width
    int constraintCount = 2;

    static void DescribeFields(FieldList<GridLayoutGroup>& f);
    void Arrange(Vec2 size) override;
    float PreferredSize(int axis) const override;

    // Columns and rows for `count` children in a group `width` wide.
    void GridShape(int count, float width, int& columns, int& rows) const;
};

}  // namespace platform
