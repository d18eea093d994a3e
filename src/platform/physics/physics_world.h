// The physics service: the engine's collision world (Bullet's btCollisionWorld
// behind a private implementation), kept in step with the scene graph.
//
// Colliders register themselves when their object becomes active and leave
// when it is deactivated or destroyed; KinematicBody components do the same.
// At FrameStage::Physics the world copies moved transforms in, finds the
// trigger overlaps that began since the previous frame and calls
// OnTriggerEnter. Game code uses the Physics facade of physics.h; this class
// is for the engine, its tests and benchmarks.
//
// Trigger detection tests only the kinematic colliders against the broadphase
// (a contact test per kinematic collider), so its cost grows with the number of
// kinematic colliders and their neighbours, not with the square of all colliders.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"

namespace platform {

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's world, created on first use.
    static PhysicsWorld& Get();

    // Syncs and detects trigger entries at FrameStage::Physics.
    void OnStage(FrameStage stage) override;

    // Collider bookkeeping, called by Collider when its object is activated or
    // deactivated (and on destruction). Registering twice is ignored.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    // Called by Collider::SetEnabled: adds or removes the collider at once.
    void OnColliderEnabledChanged(Collider& collider);
    // Called by KinematicBody when its object becomes active or inactive.
    void AddKinematicBody(KinematicBody& body);
    void RemoveKinematicBody(KinematicBody& body);

    // Copies every moved transform, resized box and flag change into the
    // collision world. Cheap when nothing changed (one pass of compares).
    void SyncTransforms();
    // Syncs, then notifies the trigger overlaps that began since the last call.
    void DetectTriggers();

    // The queries behind the Physics facade (same contracts).
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                 QueryTriggerInteraction triggers);
    int OverlapSphere(Vec3 center, float radius, Collider** results, int capacity, int layerMask,
                      QueryTriggerInteraction triggers);
    int OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, Collider** results, int capacity,
                   int layerMask, QueryTriggerInteraction triggers);
    // Appends every collider overlapping the sphere to `out` (for the allocating query).
    void OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, int layerMask,
                       QueryTriggerInteraction triggers);

    bool queriesHitTriggers() const { return m_QueriesHitTriggers; }
    void SetQueriesHitTriggers(bool value) { m_QueriesHitTriggers = value; }

    // Registered colliders (enabled or not) and those currently in the collision world.
    int registeredCount() const;
    int inWorldCount() const;
    // Trigger overlaps currently known (pairs notified and still touching).
    int overlapCount() const;

    // True while `collider` is in this world (registered, enabled, active).
    bool Contains(const Collider& collider) const;

private:
    struct Impl;
    // Calls OnTriggerEnter(other) on the enabled behaviours of self's object.
    void Notify(const Ref<Collider>& self, const Ref<Collider>& other);
    std::unique_ptr<Impl> m_Impl;
    bool m_QueriesHitTriggers = true;
};

}  // namespace platform
