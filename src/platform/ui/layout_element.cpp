/*
 * Hooks the per-child size overrides into the object's RectTransform, where LayoutGroup finds them
 * while it gathers and measures children.
 */
#include "platform/ui/layout_element.h"

#include "platform/ui/rect_transform.h"

namespace platform {

void LayoutElement::DescribeFields(FieldList<LayoutElement>& f) {
    f.Add("ignoreLayout", &LayoutElement::ignoreLayout);
    // The range starts at -1 so that the negative "not set" value lies inside it.
    f.Add("preferredWidth", &LayoutElement::preferredWidth).Range(-1, 100000);
    f.Add("preferredHeight", &LayoutElement::preferredHeight).Range(-1, 100000);
    f.Add("flexibleWidth", &LayoutElement::flexibleWidth).Range(-1, 10000);
    f.Add("flexibleHeight", &LayoutElement::flexibleHeight).Range(-1, 10000);
}

void LayoutElement::Awake() { RectTransform::Require(sceneObject())->m_LayoutElement.Reset(this); }

RUNNER_REGISTER_TYPE(LayoutElement)

}  // namespace platform
