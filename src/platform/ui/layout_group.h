// Layout containers: they place their active children (in child order) by
// writing the children's RectTransforms, before the children are laid out
// in the same pass. A placed child gets its anchors and pivot at the top-left
// of the group, so moving it by hand is overwritten on the next pass.
//
// Sizes along an axis: a child's preferred size is its LayoutElement's
// preferred size when set, else what its own layout group or text needs,
// else its current size. With childControlWidth/Height the group sets the
// children's sizes (preferred, plus an equal share of the free space for
// flexible children, or for every child with childForceExpand); without it,
// children keep their size and only move. The block of children is aligned in
// the free space by childAlignment. Inactive children and children with
// LayoutElement.ignoreLayout are skipped.
//
// A ContentSizeFitter on the same object as a group (or a Text) resizes that
// object to its preferred size, e.g. the content of a scrolling list.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"
#include "platform/ui/rect_transform.h"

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

enum class FitMode { Unconstrained, PreferredSize };

// Sizes its own object to the preferred size of its content.
class ContentSizeFitter final : public Behaviour {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    static void DescribeFields(FieldList<ContentSizeFitter>& f);
    void Awake() override;
};

// Base of the three containers.
class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    static void DescribeFields(FieldList<LayoutGroup>& f);
    void Awake() override;
    RectTransform* rectTransform() const { return m_Rect.get(); }

    // Places the children inside `size` (this object's size, canvas units). Called by the UI service.
    virtual void Arrange(Vec2 size) = 0;
    // Size this group needs along axis 0 (x) or 1 (y), canvas units.
    virtual float PreferredSize(int axis) const = 0;

    // The preferred and flexible size of any widget along an axis (used by groups and fitters).
    static float PreferredSizeOf(const RectTransform& rt, int axis);
    static float FlexibleSizeOf(const RectTransform& rt, int axis);

protected:
    // The active children that take part, in order (reuses m_Children).
    const std::vector<RectTransform*>& Children() const;
    // Puts `child` at (x, y) from this rectangle's top-left corner (y grows down) with `size`.
    static void Place(RectTransform& child, float x, float y, Vec2 size);

    Ref<RectTransform> m_Rect;
    mutable std::vector<RectTransform*> m_Children;
};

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

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
    static void DescribeFields(FieldList<HorizontalLayoutGroup>& f) { f.Inherit<HorizontalOrVerticalLayoutGroup>(); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
    static void DescribeFields(FieldList<VerticalLayoutGroup>& f) { f.Inherit<HorizontalOrVerticalLayoutGroup>(); }
};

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
