/*
 * Hands itself to its object's RectTransform on waking, adding one if Require finds none is left
 * to that call; both fields range over the FitMode values.
 */
#include "platform/ui/content_size_fitter.h"

#include "platform/ui/rect_transform.h"

namespace platform {

void ContentSizeFitter::DescribeFields(FieldList<ContentSizeFitter>& f) {
    f.Add("horizontalFit", &ContentSizeFitter::horizontalFit).Range(0, 1);
    f.Add("verticalFit", &ContentSizeFitter::verticalFit).Range(0, 1);
}

void ContentSizeFitter::Awake() { RectTransform::Require(sceneObject())->m_Fitter.Reset(this); }

RUNNER_REGISTER_TYPE(ContentSizeFitter)

}  // namespace platform
