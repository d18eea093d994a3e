#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_system.h"

namespace platform {

namespace {
float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// The size a widget has now along an axis, canvas units.
float CurrentSize(const RectTransform& rt, int axis) {
    if (Get(rt.anchorMin, axis) == Get(rt.anchorMax, axis)) return Get(rt.sizeDelta, axis);
    return Get(rt.rectSize(), axis);  // stretched: its size in the last pass
}
}  // namespace

void LayoutElement::DescribeFields(FieldList<LayoutElement>& f) {
    f.Add("ignoreLayout", &LayoutElement::ignoreLayout);
    f.Add("preferredWidth", &LayoutElement::preferredWidth);
    f.Add("preferredHeight", &LayoutElement::preferredHeight);
    f.Add("flexibleWidth", &LayoutElement::flexibleWidth);
    f.Add("flexibleHeight", &LayoutElement::flexibleHeight);
}
void LayoutElement::Awake() { RectTransform::Require(sceneObject())->m_LayoutElement.Reset(this); }

void ContentSizeFitter::DescribeFields(FieldList<ContentSizeFitter>& f) {
    f.Add("horizontalFit", &ContentSizeFitter::horizontalFit);
    f.Add("verticalFit", &ContentSizeFitter::verticalFit);
}
void ContentSizeFitter::Awake() { RectTransform::Require(sceneObject())->m_Fitter.Reset(this); }

// -------------------------------------------------------------- LayoutGroup

void LayoutGroup::DescribeFields(FieldList<LayoutGroup>& f) {
    f.Add("padding", &LayoutGroup::padding);
    f.Add("childAlignment", &LayoutGroup::childAlignment);
}

void LayoutGroup::Awake() {
    RectTransform* rt = RectTransform::Require(sceneObject());
    m_Rect.Reset(rt);
    rt->m_LayoutGroup.Reset(this);
}

const std::vector<RectTransform*>& LayoutGroup::Children() const {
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
    child.anchoredPosition = {x + size.x * child.pivot.x, -(y + size.y * (1 - child.pivot.y))};
}

float LayoutGroup::PreferredSizeOf(const RectTransform& rt, int axis) {
    if (LayoutElement* le = rt.layoutElement())
        if (le->enabled()) {
            float p = axis == 0 ? le->preferredWidth : le->preferredHeight;
            if (p >= 0) return p;
        }
    if (LayoutGroup* g = rt.layoutGroup())
        if (g->enabled()) return g->PreferredSize(axis);
    if (auto* text = dynamic_cast<Text*>(rt.graphic())) return Get(text->PreferredSize(), axis);
    return CurrentSize(rt, axis);
}

float LayoutGroup::FlexibleSizeOf(const RectTransform& rt, int axis) {
    if (LayoutElement* le = rt.layoutElement())
        if (le->enabled()) return std::max(axis == 0 ? le->flexibleWidth : le->flexibleHeight, 0.0f);
    return 0;
}

// ------------------------------------------- Horizontal / Vertical layout

void HorizontalOrVerticalLayoutGroup::DescribeFields(FieldList<HorizontalOrVerticalLayoutGroup>& f) {
    f.Inherit<LayoutGroup>();
    f.Add("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    f.Add("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    f.Add("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    f.Add("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    f.Add("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

void HorizontalOrVerticalLayoutGroup::Arrange(Vec2 size) {
    const auto& kids = Children();
    if (kids.empty()) return;
    const int main = m_Axis, cross = 1 - m_Axis;
    const bool controlMain = main == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = cross == 0 ? childControlWidth : childControlHeight;
    const bool expandMain = main == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = cross == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float padMainStart = main == 0 ? static_cast<float>(padding.left) : static_cast<float>(padding.top);
    const float padCrossStart = cross == 0 ? static_cast<float>(padding.left) : static_cast<float>(padding.top);
    const float innerMain = Get(size, main) - static_cast<float>(main == 0 ? padding.horizontal() : padding.vertical());
    const float innerCross = Get(size, cross) - static_cast<float>(cross == 0 ? padding.horizontal() : padding.vertical());
    // Alignment as fractions in top-down coordinates (0 left/top .. 1 right/bottom).
    Vec2 a = AnchorFraction(childAlignment);
    Vec2 frac{a.x, 1 - a.y};
    const float fracMain = Get(frac, main), fracCross = Get(frac, cross);

    const std::size_t n = kids.size();
    m_Sizes.resize(n * 2);  // [i]: main size, [n + i]: flexible weight
    float total = spacing * static_cast<float>(n - 1), weights = 0;
    for (std::size_t i = 0; i < n; ++i) {
        m_Sizes[i] = controlMain ? PreferredSizeOf(*kids[i], main) : CurrentSize(*kids[i], main);
        m_Sizes[n + i] = std::max(FlexibleSizeOf(*kids[i], main), expandMain ? 1.0f : 0.0f);
        total += m_Sizes[i];
        weights += m_Sizes[n + i];
    }
    float free = innerMain - total;
    float pos = padMainStart;
    if (free > 0 && weights <= 0) pos += free * fracMain;  // no one takes the space: align the block
    for (std::size_t i = 0; i < n; ++i) {
        RectTransform& kid = *kids[i];
        float slot = m_Sizes[i] + (free > 0 && weights > 0 ? free * m_Sizes[n + i] / weights : 0.0f);
        float mainSize = controlMain ? slot : m_Sizes[i];
        float crossSize = controlCross ? (expandCross ? innerCross : PreferredSizeOf(kid, cross)) : CurrentSize(kid, cross);
        float mainPos = pos + (slot - mainSize) * fracMain;
        float crossPos = padCrossStart + (innerCross - crossSize) * fracCross;
        Vec2 s, p;
        Set(s, main, mainSize);
        Set(s, cross, crossSize);
        Set(p, main, mainPos);
        Set(p, cross, crossPos);
        Place(kid, p.x, p.y, s);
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
        float p = control ? PreferredSizeOf(*k, axis) : CurrentSize(*k, axis);
        sum += p;
        widest = std::max(widest, p);
    }
    if (axis == m_Axis) return pad + sum + (kids.empty() ? 0.0f : spacing * static_cast<float>(kids.size() - 1));
    return pad + widest;
}

// ------------------------------------------------------------- Grid layout

void GridLayoutGroup::DescribeFields(FieldList<GridLayoutGroup>& f) {
    f.Inherit<LayoutGroup>();
    f.Add("cellSize", &GridLayoutGroup::cellSize);
    f.Add("spacing", &GridLayoutGroup::spacing);
    f.Add("constraint", &GridLayoutGroup::constraint);
    f.Add("constraintCount", &GridLayoutGroup::constraintCount);
}

void GridLayoutGroup::GridShape(int count, float width, int& columns, int& rows) const {
    int k = std::max(constraintCount, 1);
    if (count <= 0) {
        columns = rows = 0;
        return;
    }
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            columns = k;
            rows = (count + columns - 1) / columns;
            break;
        case GridConstraint::FixedRowCount:
            rows = k;
            columns = (count + rows - 1) / rows;
            break;
        case GridConstraint::Flexible: {
            float inner = width - static_cast<float>(padding.horizontal());
            float step = cellSize.x + spacing.x;
            columns = step > 0 ? static_cast<int>(std::floor((inner + spacing.x) / step)) : count;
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

RUNNER_REGISTER_TYPE(LayoutElement)
RUNNER_REGISTER_TYPE(ContentSizeFitter)
RUNNER_REGISTER_TYPE(HorizontalLayoutGroup)
RUNNER_REGISTER_TYPE(VerticalLayoutGroup)
RUNNER_REGISTER_TYPE(GridLayoutGroup)

}  // namespace platform
