#include "platform/ui/layout_element.h"

#include "platform/ui/rect_transform.h"

namespace platform {

void LayoutElement::DescribeFields(FieldList<LayoutElement>& f) {
    f.Add("ignoreLayout", &LayoutElement::ignoreLayout);
    f.Add("preferredWidth", &LayoutElement::preferredWidth);
    f.Add("preferredHeight", &LayoutElement::preferredHeight);
    f.Add("flexibleWidth", &LayoutElement::flexibleWidth);
    f.Add("flexibleHeight", &LayoutElement::flexibleHeight);
}

void LayoutElement::Awake() { RectTransform::Require(sceneObject())->m_LayoutElement.Reset(this); }

RUNNER_REGISTER_TYPE(LayoutElement)

}  // namespace platform
