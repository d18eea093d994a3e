// LayoutGroup: the base of the layout containers
// (horizontal_layout_group.h, vertical_layout_group.h, grid_layout_group.h).
//
// Layout containers place their active children (in child order) by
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
    // The x (axis 0) or y (axis 1) component of `v`, and setting it.
    static float AxisOf(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
    static void SetAxis(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
    // The size a widget has now along an axis, canvas units.
    static float CurrentSizeOf(const RectTransform& rt, int axis);

    Ref<RectTransform> m_Rect;
    mutable std::vector<RectTransform*> m_Children;
};

}  // namespace platform

