/*
 * Forwards the static query calls to the running engine's PhysicsWorld, which checks the
 * arguments, syncs transforms and runs the tests. No state is kept here; the trigger default also
 * lives in the world, so it goes with that engine's system.
 */
#include "platform/physics/physics.h"

#include "platform/physics/physics_world.h"

namespace platform {

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // The world's ray cast needs somewhere to write its hit, so this form supplies one and drops
    // it.
    RaycastHit ignored;
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, ignored, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    // On bad arguments the world logs and adds nothing, so the caller gets an empty vector.
    PhysicsWorld::Get().OverlapSphere(center, radius, out, layerMask, triggers);
    return out;
}

int Physics::OverlapSphereNonAlloc(Vec3 center, float radius, Collider** results, int capacity, int layerMask,
                                   QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().OverlapSphere(center, radius, results, capacity, layerMask, triggers);
}

int Physics::OverlapBoxNonAlloc(Vec3 center, Vec3 halfExtents, Collider** results, int capacity, Quat orientation,
                                int layerMask, QueryTriggerInteraction triggers) {
    // The world takes the orientation before the buffer, unlike this signature.
    return PhysicsWorld::Get().OverlapBox(center, halfExtents, orientation, results, capacity, layerMask, triggers);
}

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers(); }

// Changes later queries that pass UseGlobal; Ignore and Collide override it.
void Physics::SetQueriesHitTriggers(bool value) { PhysicsWorld::Get().SetQueriesHitTriggers(value); }

}  // namespace platform
