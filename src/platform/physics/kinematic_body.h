// KinematicBody: marks the objects whose colliders are tested for trigger
// entry (the character's collider object carries one).
#pragma once

#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {

class PhysicsWorld;

// Marks an object whose colliders (its own and those of its descendants) act
// like a kinematic rigidbody: only pairs involving such a collider are tested
// for trigger entry. The character's collider object carries one.
class KinematicBody final : public Component {
public:
    KinematicBody() = default;
    ~KinematicBody() override;

    void OnOwnerActivated() override;
    void OnOwnerDeactivated() override;

    static void DescribeFields(FieldList<KinematicBody>& f) { f.Inherit<Component>(); }

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_World = nullptr;  // set while active
};

}  // namespace platform
