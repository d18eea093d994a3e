/*
 * Lines children up along the axis m_Axis and aligns or stretches them on the other. Arrange first
 * measures each child's main size and flexible weight into m_Sizes, then walks the children again
 * to share out the free space and place them. PreferredSize measures by the same rule, so a group
 * given exactly its preferred main size has nothing left to share out.
 */
#include "platform/ui/horizontal_or_vertical_layout_group.h"

#include <algorithm>
#include <cmath>

namespace platform {

void HorizontalOrVerticalLayoutGroup::DescribeFields(FieldList<HorizontalOrVerticalLayoutGroup>& f) {
    f.Inherit<LayoutGroup>();
    f.Add("spacing", &HorizontalOrVerticalLayoutGroup::spacing).Range(-10000, 10000);
    f.Add("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    f.Add("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    f.Add("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    f.Add("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

void HorizontalOrVerticalLayoutGroup::Arrange(Vec2 size) {
    const auto& kids = Children();
    // Leaving early also keeps the unsigned n - 1 below from wrapping around.
    if (kids.empty()) return;
    const int main = m_Axis, cross = 1 - m_Axis;
    // The width and height flags become main and cross ones here, so the rest is written once for
    // rows and columns.
    const bool controlMain = main == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = cross == 0 ? childControlWidth : childControlHeight;
    const bool expandMain = main == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = cross == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float padMainStart = main == 0 ? static_cast<float>(padding.left) : static_cast<float>(padding.top);
    const float padCrossStart = cross == 0 ? static_cast<float>(padding.left) : static_cast<float>(padding.top);
    const float innerMain = AxisOf(size, main) - static_cast<float>(main == 0 ? padding.horizontal() : padding.vertical());
    const float innerCross = AxisOf(size, cross) - static_cast<float>(cross == 0 ? padding.horizontal() : padding.vertical());
    // Alignment as fractions in top-down coordinates (0 left/top .. 1 right/bottom).
    Vec2 a = AnchorFraction(childAlignment);
    Vec2 frac{a.x, 1 - a.y};
    const float fracMain = AxisOf(frac, main), fracCross = AxisOf(frac, cross);

    const std::size_t n = kids.size();
    m_Sizes.resize(n * 2);  // [i]: main size, [n + i]: flexible weight
    float total = spacing * static_cast<float>(n - 1), weights = 0;
    for (std::size_t i = 0; i < n; ++i) {
        m_Sizes[i] = controlMain ? PreferredSizeOf(*kids[i], main) : CurrentSizeOf(*kids[i], main);
        // Force-expand raises a weight to at least 1 but does not level the weights: a child of
        // weight 3 still gets three times the share of one raised to 1.
        m_Sizes[n + i] = std::max(FlexibleSizeOf(*kids[i], main), expandMain ? 1.0f : 0.0f);
        total += m_Sizes[i];
        weights += m_Sizes[n + i];
    }
    // Negative when the children do not fit; they are not shrunk then, but run on past the end
    // from the starting padding.
    float free = innerMain - total;
    float pos = padMainStart;
    if (free > 0 && weights <= 0) pos += free * fracMain;  // no one takes the space: align the block
    for (std::size_t i = 0; i < n; ++i) {
        RectTransform& kid = *kids[i];
        // Free space of 60 with weights 1 and 2 adds 20 to the first slot and 40 to the second.
        float slot = m_Sizes[i] + (free > 0 && weights > 0 ? free * m_Sizes[n + i] / weights : 0.0f);
        float mainSize = controlMain ? slot : m_Sizes[i];
        float crossSize = controlCross ? (expandCross ? innerCross : PreferredSizeOf(kid, cross)) : CurrentSizeOf(kid, cross);
        // A child the group does not size is aligned inside its slot: 50 wide in a slot of 80 with
        // fraction 0.5, it shifts by 15.
        float mainPos = pos + (slot - mainSize) * fracMain;
        float crossPos = padCrossStart + (innerCross - crossSize) * fracCross;
        Vec2 s, p;
        SetAxis(s, main, mainSize);
        SetAxis(s, cross, crossSize);
        SetAxis(p, main, mainPos);
        SetAxis(p, cross, crossPos);
        Place(kid, p.x, p.y, s);
        // Advances by the slot, not by mainSize, so the space around an unstretched child is kept.
        pos += slot + spacing;
    }
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
    const auto& kids = Children();
    float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    float sum = 0, widest = 0;
    // Children the group does not size keep their own size, so that is what they need.
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    for (RectTransform* k : kids) {
        float p = control ? PreferredSizeOf(*k, axis) : CurrentSizeOf(*k, axis);
        sum += p;
        widest = std::max(widest, p);
    }
    // Sizes and gaps add up along the main axis, while the largest child decides across it. An
    // empty group needs just its padding.
    if (axis == m_Axis) return pad + sum + (kids.empty() ? 0.0f : spacing * static_cast<float>(kids.size() - 1));
    return pad + widest;
}

}  // namespace platform
