/*
 * Describes a second set of placement fields, links the component to its object's RectTransform on
 * waking, and computes its rectangle through RectTransform::Place.
 */
#include "platform/ui/wide_placement.h"

#include "platform/ui/rect_transform.h"

namespace platform {

void WidePlacement::DescribeFields(FieldList<WidePlacement>& f) {
    f.Add("anchorMin", &WidePlacement::anchorMin);
    f.Add("anchorMax", &WidePlacement::anchorMax);
    f.Add("pivot", &WidePlacement::pivot);
    f.Add("sizeDelta", &WidePlacement::sizeDelta);
    f.Add("anchoredPosition", &WidePlacement::anchoredPosition);
}

Rect WidePlacement::ComputeLocalRect(const Rect& parent) const {
    return RectTransform::Place(parent, anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition);
}

// m_Wide holds one link, so if an object has two of these, the last to wake replaces the other.
void WidePlacement::Awake() { RectTransform::Require(sceneObject())->m_Wide.Reset(this); }

RUNNER_REGISTER_TYPE(WidePlacement)

}  // namespace platform
