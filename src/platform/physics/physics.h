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
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/scene.h"

namespace platform {

class PhysicsWorld;
namespace detail {
struct PhysicsBody;
}

// The 32 physics layers (shared with rendering) and masks of them. A mask is
// an int with bit N set for layer N.
class LayerMask {
public:
    static constexpr int k_LayerCount = 32;
    static constexpr int k_DefaultLayer = 0;
    static constexpr int k_IgnoreRaycastLayer = 2;
    static constexpr int k_UILayer = 5;
    static constexpr int k_CoinsLayer = 8;      // coins and premium pickups
    static constexpr int k_ObstacleLayer = 9;
    static constexpr int k_PowerupsLayer = 10;
    // Every layer.
    static constexpr int k_AllLayers = -1;
    // What ray casts see unless told otherwise: every layer but "Ignore Raycast".
    static constexpr int k_DefaultRaycastLayers = ~(1 << k_IgnoreRaycastLayer);

    // Index of the layer called `name` (exact, case-sensitive), or -1 when no
    // layer has that name; the content loader uses it for "layer": "Obstacle".
    static int NameToLayer(std::string_view name);
    // Name of layer `layer`; empty for an unnamed or out-of-range layer.
    static std::string_view LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing (and log a warning).
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
    // Mask with only `layer` set (0 for an out-of-range layer).
    static constexpr int Bit(int layer) {
        return layer >= 0 && layer < k_LayerCount ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
    }
    // True when `mask` includes `layer`.
    static constexpr bool Contains(int mask, int layer) { return (mask & Bit(layer)) != 0; }
};

// Whether a query reports trigger volumes.
enum class QueryTriggerInteraction {
    UseGlobal,  // follow Physics::queriesHitTriggers() (true unless changed)
    Ignore,     // skip triggers
    Collide,    // include triggers
};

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
