// Collider: the base of the collision volumes (the rules for colliders,
// triggers and queries are at the top of physics/physics.h).
#pragma once

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {

class PhysicsWorld;
namespace detail {
struct PhysicsBody;
}

// Base of the collision volumes. Its object's layer decides which queries see
// it; its `enabled` flag and the object's activation decide whether it exists
// for physics at all.
class Collider : public Component {
public:
    Collider() = default;
    ~Collider() override;

    // Set in content ("enabled"); change at run time with SetEnabled, which
    // takes effect at once (writing the flag directly takes effect at the
    // next physics sync).
    bool enabled = true;
    // A trigger reports entries instead of being solid; queries may skip it.
    bool isTrigger = false;

    // Turns the collider on or off. Turning it off ends its overlaps silently.
    void SetEnabled(bool value);
    // The object's physics layer, 0..31.
    int layer() const { return sceneObject().layer(); }
    // True while the collision world holds this collider (enabled, active object).
    bool isInWorld() const;

    // The box this collider occupies, in its object's local units: centre and
    // full size. The world applies the object's world transform to it.
    virtual void GetLocalBox(Vec3& center, Vec3& size) const = 0;

    void OnOwnerActivated() override;
    void OnOwnerDeactivated() override;

    static void DescribeFields(FieldList<Collider>& f);

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_World = nullptr;        // set while registered with a world
    detail::PhysicsBody* m_Body = nullptr;  // owned by m_World
};

}  // namespace platform
