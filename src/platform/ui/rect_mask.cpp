/*
 * Links the mask to its object's RectTransform, which then returns it from mask().
 */
#include "platform/ui/rect_mask.h"

#include "platform/ui/rect_transform.h"

namespace platform {

void RectMask::DescribeFields(FieldList<RectMask>& f) {}
void RectMask::Awake() { RectTransform::Require(sceneObject())->m_Mask.Reset(this); }

RUNNER_REGISTER_TYPE(RectMask)

}  // namespace platform
