/*
 * Computes a box's world half extents and lists the fields reflected for it.
 */
#include <cmath>

#include "platform/physics/box_collider.h"

namespace platform {

Vec3 BoxCollider::worldHalfExtents() const {
    // fabs keeps mirrored scales positive: size 2 at scale -3 gives 3.
    Vec3 s = Vec3::Scale(size, transform().lossyScale());
    return {std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f};
}

void BoxCollider::DescribeFields(FieldList<BoxCollider>& f) {
    f.Inherit<Collider>();
    f.Add("size", &BoxCollider::size);
    f.Add("center", &BoxCollider::center);
}

RUNNER_REGISTER_TYPE(BoxCollider)

}  // namespace platform
