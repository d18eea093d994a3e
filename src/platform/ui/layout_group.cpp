/*
 * Shared measuring and placing for the layout containers. Children gathers the widgets that take
 * part, PreferredSizeOf and FlexibleSizeOf tell how much room one wants, and Place writes the
 * outcome into its RectTransform. Measuring a nested group calls that group's own PreferredSize.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>

#include "platform/ui/layout_element.h"
#include "platform/ui/text.h"

namespace platform {

float LayoutGroup::CurrentSizeOf(const RectTransform& rt, int axis) {
    // Equal anchors span nothing, so sizeDelta is the whole size and is valid even before a layout
    // pass.
    if (AxisOf(rt.anchorMin, axis) == AxisOf(rt.anchorMax, axis)) return AxisOf(rt.sizeDelta, axis);
    return AxisOf(rt.rectSize(), axis);  // stretched: its size in the last pass
}

void LayoutGroup::DescribeFields(FieldList<LayoutGroup>& f) {
    f.Add("padding", &LayoutGroup::padding);
    f.Add("childAlignment", &LayoutGroup::childAlignment).Range(0, 8);
}

void LayoutGroup::Awake() {
    RectTransform* rt = RectTransform::Require(sceneObject());
    m_Rect.Reset(rt);
    rt->m_LayoutGroup.Reset(this);
}

const std::vector<RectTransform*>& LayoutGroup::Children() const {
    // Each call refills the one buffer it returns, so calling this again on the same group
    // disturbs a loop over the earlier result.
    m_Children.clear();
    const Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        SceneObject& child = t.GetChild(i)->sceneObject();
        if (!child.activeSelf() || child.isDestroying()) continue;
        RectTransform* rt = child.GetComponent<RectTransform>();
        if (!rt) continue;
        LayoutElement* le = rt->layoutElement();
        if (le && le->enabled() && le->ignoreLayout) continue;
        m_Children.push_back(rt);
    }
    return m_Children;
}

void LayoutGroup::Place(RectTransform& child, float x, float y, Vec2 size) {
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = size;
    // Offsets run from the top-left anchor to the pivot with y up, hence the minus: x 10, y 20,
    // size 100 by 40 and a centred pivot give (60, -40).
    child.anchoredPosition = {x + size.x * child.pivot.x, -(y + size.y * (1 - child.pivot.y))};
}

float LayoutGroup::PreferredSizeOf(const RectTransform& rt, int axis) {
    if (LayoutElement* le = rt.layoutElement())
        if (le->enabled()) {
            float p = axis == 0 ? le->preferredWidth : le->preferredHeight;
            // Zero is a real preferred size; only a negative value falls through to the next
            // source.
            if (p >= 0) return p;
        }
    if (LayoutGroup* g = rt.layoutGroup())
        if (g->enabled()) return g->PreferredSize(axis);
    if (auto* text = dynamic_cast<Text*>(rt.graphic())) return AxisOf(text->PreferredSize(), axis);
    return CurrentSizeOf(rt, axis);
}

float LayoutGroup::FlexibleSizeOf(const RectTransform& rt, int axis) {
    if (LayoutElement* le = rt.layoutElement())
        if (le->enabled()) return std::max(axis == 0 ? le->flexibleWidth : le->flexibleHeight, 0.0f);
    return 0;
}

}  // namespace platform
