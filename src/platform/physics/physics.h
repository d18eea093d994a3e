// Collision for the game: box volumes on scene objects, 32 named layers,
// trigger-entry notifications and the ray and overlap queries.
//
// There is no rigid-body dynamics: nothing is pushed or falls. Colliders sit
// where their object's transform puts them; the engine copies moved
// transforms into the collision world at the physics stage of every frame
// and before every query, so a query always sees the placement code has set,
// even when an object was moved twice in the same frame or moved with its
// parent.
//
// Rules for users:
// - A collider takes part while its object is active in a live scene and its
//   `enabled` flag is set. Disabling it, deactivating or destroying its object
//   ends its overlaps without a notification; a later overlap notifies anew.
// - Trigger notifications are computed only for pairs where at least one side
//   is a trigger and at least one side sits on (or under) an object carrying a
//   `KinematicBody`. Each new overlap calls OnTriggerEnter once on every
//   enabled behaviour of both objects, each side receiving the other's
//   collider; an overlap that persists does not notify again.
// - Query results hold raw collider pointers: they are valid for the rest of
//   the frame (destruction is deferred to its end), not across frames.
//
// This header holds the queries and includes every physics component, so a
// caller that needs colliders, layers and queries includes only it.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/kinematic_body.h"
#include "platform/physics/layer_mask.h"
#include "platform/scene/scene.h"

namespace platform {

// Whether a query reports trigger volumes.
enum class QueryTriggerInteraction {
    UseGlobal,  // follow Physics::queriesHitTriggers() (true unless changed)
    Ignore,     // skip triggers
    Collide,    // include triggers
};

// Result of a ray cast.
struct RaycastHit {
    Vec3 point{};            // world position of the hit
    Vec3 normal{};           // unit surface normal at the hit, facing the ray
    float distance = 0;      // world units from the ray origin to `point`
    Collider* collider = nullptr;  // valid for the rest of the frame
};

// Queries against the running engine's collision world. Every query first
// brings moved transforms into the world. Non-finite arguments, a negative
// radius or a null buffer log an error and find nothing; a zero direction,
// a distance or capacity of 0 find nothing silently.
class Physics {
public:
    // Longest ray the world traces, world units; longer (or infinite) rays are cut to it.
    static constexpr float k_MaxRayDistance = 100000.0f;

    // Closest collider on `layerMask` hit by the ray from `origin` along
    // `direction` (need not be unit length) within `maxDistance` world units;
    // fills `hit` and returns true, or returns false and leaves `hit` alone.
    // A collider the ray starts inside is not reported.
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Same, when only "is anything there" matters.
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = k_MaxRayDistance,
                        int layerMask = LayerMask::k_DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders on `layerMask` that overlap the sphere (radius in world units).
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask = LayerMask::k_AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Same into the caller's buffer: writes at most `capacity` colliders and
    // returns how many it wrote.
    static int OverlapSphereNonAlloc(Vec3 center, float radius, Collider** results, int capacity,
                                     int layerMask = LayerMask::k_AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders on `layerMask` that overlap the box of `halfExtents` (world
    // units) centred at `center` and turned by `orientation` (exact oriented
    // test). Writes at most `capacity` colliders into `results` and returns
    // how many it wrote; further ones are dropped.
    static int OverlapBoxNonAlloc(Vec3 center, Vec3 halfExtents, Collider** results, int capacity,
                                  Quat orientation = Quat::Identity(), int layerMask = LayerMask::k_AllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Copies moved transforms into the collision world now (queries and the
    // physics stage do it themselves; this is for code that wants it early).
    static void SyncTransforms();

    // Whether queries with QueryTriggerInteraction::UseGlobal report triggers (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
};

}  // namespace platform
