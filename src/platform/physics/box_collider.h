// BoxCollider: the one collision volume the game uses, a box.
#pragma once

#include "platform/core/math.h"
#include "platform/physics/collider.h"

namespace platform {

// A box volume: `size` (local units, full edge lengths) around `center`
// (local offset), turned and scaled with its object.
class BoxCollider final : public Collider {
public:
    Vec3 size{1, 1, 1};
    Vec3 center{};

    void GetLocalBox(Vec3& outCenter, Vec3& outSize) const override {
        outCenter = center;
        outSize = size;
    }
    // Centre of the box in world space.
    Vec3 worldCenter() const { return transform().TransformPoint(center); }
    // Half edge lengths in world units (size times the object's lossy scale, halved).
    Vec3 worldHalfExtents() const;

    static void DescribeFields(FieldList<BoxCollider>& f);
};

}  // namespace platform
