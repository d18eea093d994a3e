/*
 * Adds the marker to the physics world when its owner is activated, and removes it at deactivation
 * or destruction.
 */
#include "platform/physics/kinematic_body.h"
#include "platform/physics/physics_world.h"

namespace platform {

KinematicBody::~KinematicBody() {
    if (m_World) m_World->RemoveKinematicBody(*this);
}

void KinematicBody::OnOwnerActivated() { PhysicsWorld::Get().AddKinematicBody(*this); }

void KinematicBody::OnOwnerDeactivated() {
    if (m_World) m_World->RemoveKinematicBody(*this);
}

RUNNER_REGISTER_TYPE(KinematicBody)

}  // namespace platform
