/*
 * Ties a collider's registration with the physics world to its owner's activation and its own
 * destruction.
 */
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace platform {

Collider::~Collider() {
    // Unregister clears m_World, so destruction after deactivation skips this.
    if (m_World) m_World->Unregister(*this);
}

void Collider::SetEnabled(bool value) {
    enabled = value;
    if (m_World) m_World->OnColliderEnabledChanged(*this);
}

// A disabled collider can stay registered, so m_World alone is not enough.
bool Collider::isInWorld() const { return m_World && m_World->Contains(*this); }

void Collider::OnOwnerActivated() { PhysicsWorld::Get().Register(*this); }

void Collider::OnOwnerDeactivated() {
    if (m_World) m_World->Unregister(*this);
}

void Collider::DescribeFields(FieldList<Collider>& f) {
    f.Inherit<Component>();
    f.Add("enabled", &Collider::enabled);
    f.Add("isTrigger", &Collider::isTrigger);
}

}  // namespace platform
