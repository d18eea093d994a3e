/*
 * Computes widget rectangles from anchors, pivot, size and offset, using plain arithmetic in the
 * parent's units. The instance methods only set or pass on the placement fields; the static Place
 * does the calculation.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

namespace platform {

// Zero means no pass yet; isLaidOut rejects widgets whose own frame is still 0.
unsigned RectTransform::s_LayoutPass = 0;

Rect Rect::Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Without this, x ranges 0..10 and 20..30 would give a width of -10. Rectangles that only
    // touch also count as not overlapping.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return MinMax(x0, y0, x1, y1);
}

Vec2 AnchorFraction(TextAnchor a) {
    int i = static_cast<int>(a);
    // Out-of-range values fall back to UpperLeft.
    if (i < 0 || i > 8) i = 0;
    // MiddleRight is 5: column 2 gives x 1, row 1 gives y 0.5.
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

void RectTransform::DescribeFields(FieldList<RectTransform>& f) {
    f.Add("anchorMin", &RectTransform::anchorMin);
    f.Add("anchorMax", &RectTransform::anchorMax);
    f.Add("pivot", &RectTransform::pivot);
    f.Add("sizeDelta", &RectTransform::sizeDelta);
    f.Add("anchoredPosition", &RectTransform::anchoredPosition);
}

RectTransform* RectTransform::Require(SceneObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return rt;
    return object.AddComponent<RectTransform>();
}

void RectTransform::StretchToParent() {
    // The pivot can stay as it is: with no extra size or offset it cancels out.
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

void RectTransform::SetAnchored(Vec2 anchor, Vec2 size, Vec2 position) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

Rect RectTransform::ComputeLocalRect(const Rect& parent) const {
    return Place(parent, anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition);
}

Rect RectTransform::Place(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta,
                          Vec2 anchoredPosition) {
    Vec2 a0{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
    Vec2 a1{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
    Vec2 size{a1.x - a0.x + sizeDelta.x, a1.y - a0.y + sizeDelta.y};
    Vec2 pivotPoint{a0.x + (a1.x - a0.x) * pivot.x + anchoredPosition.x,
                    a0.y + (a1.y - a0.y) * pivot.y + anchoredPosition.y};
    // Parent 0..200 wide, both anchors and pivot 0.5, sizeDelta 100, offset 10: the pivot point is
    // 110, so x is 60.
    return {pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y, size.x, size.y};
}

RUNNER_REGISTER_TYPE(RectTransform)

}  // namespace platform
