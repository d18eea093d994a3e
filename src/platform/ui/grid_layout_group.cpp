/*
 * Lays children out in equal cells, row by row from the top left, and reports how much room the
 * grid needs. Arrange and PreferredSize take their column and row counts from GridShape, except
 * that the preferred width of a Flexible grid is estimated from the child count alone. Its
 * preferred height depends on the rectangle's current width, so the width has to be settled before
 * the height is asked for.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

namespace platform {

void GridLayoutGroup::DescribeFields(FieldList<GridLayoutGroup>& f) {
    f.Inherit<LayoutGroup>();
    f.Add("cellSize", &GridLayoutGroup::cellSize);
    f.Add("spacing", &GridLayoutGroup::spacing);
    f.Add("constraint", &GridLayoutGroup::constraint).Range(0, 2);
    f.Add("constraintCount", &GridLayoutGroup::constraintCount).Range(1, 1000);
}

void GridLayoutGroup::GridShape(int count, float width, int& columns, int& rows) const {
    // A count below 1 set from code would lead to a division by zero below, so it is treated as 1.
    int k = std::max(constraintCount, 1);
    if (count <= 0) {
        columns = rows = 0;
        return;
    }
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            columns = k;
            // Rounds up so that a part-filled row counts: 7 children in 3 columns give (7 + 2) / 3
            // = 3 rows.
            rows = (count + columns - 1) / columns;
            break;
        case GridConstraint::FixedRowCount:
            rows = k;
            columns = (count + rows - 1) / rows;
            break;
        case GridConstraint::Flexible: {
            float inner = width - static_cast<float>(padding.horizontal());
            float step = cellSize.x + spacing.x;
            // A row has one gap fewer than it has cells, so one spacing is added before dividing:
            // inner 320, cells of 100 and spacing 10 give 330 / 110 = 3 columns.
            columns = step > 0 ? static_cast<int>(std::floor((inner + spacing.x) / step)) : count;
            // At least one column remains even when a cell is wider than the group, which keeps
            // the divisions by columns valid.
            columns = math::Clamp(columns, 1, count);
            rows = (count + columns - 1) / columns;
            break;
        }
    }
}

void GridLayoutGroup::Arrange(Vec2 size) {
    const auto& kids = Children();
    int n = static_cast<int>(kids.size()), columns = 0, rows = 0;
    GridShape(n, size.x, columns, rows);
    if (n == 0) return;
    float blockW = static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x;
    float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    Vec2 a = AnchorFraction(childAlignment);
    float innerW = size.x - static_cast<float>(padding.horizontal());
    float innerH = size.y - static_cast<float>(padding.vertical());
    float x0 = static_cast<float>(padding.left) + (innerW - blockW) * a.x;
    float y0 = static_cast<float>(padding.top) + (innerH - blockH) * (1 - a.y);
    for (int i = 0; i < n; ++i) {
        int col = i % columns, row = i / columns;
        Place(*kids[i], x0 + static_cast<float>(col) * (cellSize.x + spacing.x),
              y0 + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize);
    }
}

float GridLayoutGroup::PreferredSize(int axis) const {
    const auto& kids = Children();
    int n = static_cast<int>(kids.size()), columns = 0, rows = 0;
    float width = m_Rect ? m_Rect->rectSize().x : 0;
    if (axis == 0 && constraint == GridConstraint::Flexible)
        columns = n > 0 ? static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))) : 0;  // square-ish
    else
        GridShape(n, width, columns, rows);
    if (axis == 0)
        return static_cast<float>(padding.horizontal()) + static_cast<float>(columns) * cellSize.x +
               static_cast<float>(std::max(columns - 1, 0)) * spacing.x;
    return static_cast<float>(padding.vertical()) + static_cast<float>(rows) * cellSize.y +
           static_cast<float>(std::max(rows - 1, 0)) * spacing.y;
}

RUNNER_REGISTER_TYPE(GridLayoutGroup)

}  // namespace platform
