#include "platform/physics/physics_world.h"

// btBoxShape::getPlane, which every box's vtable carries, leaves the plane
// unset for a face index past 5 (Bullet only asserts); optimising builds
// warn about it inside Bullet's own headers. Nothing of ours is silenced.
#if defined(__GNUC__) && !defined(__clang__)  // clang has no such warning
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/scene.h"

namespace platform {

namespace {

// Smallest half extent a box gets, world units: a flat box stays a (very thin) box.
constexpr float k_MinHalfExtent = 1e-5f;
// Pools of the narrow phase; queries create and free one algorithm at a time.
constexpr int k_NarrowPhasePoolSize = 64;

btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
Vec3 HalfExtentsOf(Vec3 fullSize) {
    return {std::max(std::fabs(fullSize.x) * 0.5f, k_MinHalfExtent), std::max(std::fabs(fullSize.y) * 0.5f, k_MinHalfExtent),
            std::max(std::fabs(fullSize.z) * 0.5f, k_MinHalfExtent)};
}
Vec3 ClampHalfExtents(Vec3 h) {
    return {std::max(std::fabs(h.x), k_MinHalfExtent), std::max(std::fabs(h.y), k_MinHalfExtent),
            std::max(std::fabs(h.z), k_MinHalfExtent)};
}

btDefaultCollisionConstructionInfo NarrowPhaseInfo() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = k_NarrowPhasePoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = k_NarrowPhasePoolSize;
    return info;
}

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t(a) << 32) | b : (std::uint64_t(b) << 32) | a;
}

}  // namespace

// The records the headers declare (PhysicsBody, PhysicsWorld::Impl) and the
// types of their fields live in `detail`, not in the anonymous namespace: a
// field of a file-local type would give a record declared for every file a
// definition only this file can see.
namespace detail {

// A box whose half extents change in place, so resizing a collider (the
// character's slide) costs no allocation. Its margin is 0: Bullet's default
// margin rounds the corners, and our boxes must be exact.
class ResizableBox final : public btBoxShape {
public:
    ResizableBox() : btBoxShape(btVector3(0.5f, 0.5f, 0.5f)) { setMargin(0); }
    void SetHalfExtents(Vec3 h) { m_implicitShapeDimensions = ToBt(h); }
};

// The collision world's record of one registered collider.
struct PhysicsBody {
    // Hot fields first: the sync pass reads them for every body every frame.
    Collider* collider = nullptr;
    const BoxCollider* box = nullptr;      // the collider, when it is a box (its fields are read directly)
    const Transform* transform = nullptr;  // the collider's (a component never changes owner)
    unsigned version = 0;       // transform worldVersion last copied
    unsigned kinematicEpoch = 0;
    std::uint32_t id = 0;       // fresh each time it enters the world, 0 while out
    std::uint32_t stamp = 0;    // last test or query that reported it
    Vec3 center{}, size{};      // local box last copied
    int slot = -1;              // index in Impl::bodies
    bool inWorld = false;
    bool kinematic = false;     // under a KinematicBody
    bool trigger = false;
    btCollisionObject object;
    ResizableBox shape;

    PhysicsBody() {
        object.setCollisionShape(&shape);
        object.setUserPointer(this);
        // Never let Bullet put it to sleep: a sleeping pair reports no contacts.
        object.setActivationState(DISABLE_DEACTIVATION);
    }
};

// Two colliders found touching by a trigger test; `a` has the smaller id.
struct PairHit {
    std::uint64_t key;
    PhysicsBody* a;
    PhysicsBody* b;
};

}  // namespace detail

using detail::PairHit;
using detail::PhysicsBody;
using detail::ResizableBox;

namespace {

PhysicsBody* BodyOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
}
PhysicsBody* BodyOf(const btBroadphaseProxy* proxy) {
    return proxy ? BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) : nullptr;
}

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{NarrowPhaseInfo()};
    btCollisionDispatcher dispatcher{&config};
    // No pair cache: triggers come from contact tests of the kinematic colliders.
    btNullPairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    // Box against box through the exact separating-axis test (the default
    // closest-point path goes through GJK).
    btBoxBoxCollisionAlgorithm::CreateFunc boxBoxClosestPoints;

    // Bodies are made a chunk at a time and never given back (a body whose
    // collider goes waits on `free`): a run registers coin after coin, and
    // a body of its own for each was a heap allocation every time.
    static constexpr std::size_t k_BodiesPerChunk = 64;
    std::vector<std::unique_ptr<PhysicsBody[]>> chunks;
    std::size_t usedInLastChunk = k_BodiesPerChunk;
    std::vector<PhysicsBody*> storage;  // every body made, in the order made
    std::vector<PhysicsBody*> free;
    std::vector<PhysicsBody*> bodies;           // registered, in registration order
    std::vector<PhysicsBody*> kinematicBodies;  // in the world and kinematic (rebuilt by each sync)
    std::vector<KinematicBody*> kinematicMarkers;
    unsigned kinematicEpoch = 1;
    std::uint32_t nextId = 1;
    std::uint32_t stamp = 0;

    struct Entry {
        Ref<Collider> a, b;
        std::uint32_t idA = 0, idB = 0;
    };
    std::vector<std::uint64_t> overlaps;  // sorted keys of the trigger overlaps known
    std::vector<std::uint64_t> keys;      // scratch: this frame's keys
    std::vector<PairHit> hits;            // scratch: this frame's pairs
    std::vector<Entry> entries;           // scratch: this frame's new pairs
    std::vector<Ref<Behaviour>> receivers;
    bool dispatching = false;

    ResizableBox queryBox;
    btSphereShape querySphere{1.0f};
    btCollisionObject queryObject;

    // A stamp no body carries yet (bodies remember the last one that reported them).
    std::uint32_t NextStamp() {
        if (++stamp == 0) {
            for (auto& b : storage) b->stamp = 0;
            stamp = 1;
        }
        return stamp;
    }

    Impl() {
        broadphase.m_deferedcollide = true;  // no pair search on moves: nothing reads pairs
        dispatcher.registerClosestPointsCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxBoxClosestPoints);
        queryObject.setActivationState(DISABLE_DEACTIVATION);
    }

    void Place(PhysicsBody& b) {
        Collider& c = *b.collider;
        Transform& t = c.transform();
        Vec3 center, size;
        c.GetLocalBox(center, size);
        b.version = t.worldVersion();
        b.center = center;
        b.size = size;
        Vec3 worldCenter = t.TransformPoint(center);
        Quat rotation = t.rotation();
        Vec3 half = HalfExtentsOf(Vec3::Scale(size, t.lossyScale()));
        if (!IsFinite(worldCenter) || !IsFinite(rotation) || !IsFinite(half)) {
            Log::Error("[physics] Collider on " + c.name() + " has a non-finite placement; it keeps its last one.");
            return;
        }
        b.shape.SetHalfExtents(half);
        b.object.setWorldTransform(btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBt(worldCenter)));
    }

    void EvaluateKinematic(PhysicsBody& b) {
        b.kinematic = false;
        const Transform& t = b.collider->transform();
        for (KinematicBody* k : kinematicMarkers)
            if (t.IsChildOf(k->transform())) {
                b.kinematic = true;
                break;
            }
        b.kinematicEpoch = kinematicEpoch;
    }

    void Enter(PhysicsBody& b) {
        if (b.inWorld) return;
        Place(b);
        b.trigger = b.collider->isTrigger;
        EvaluateKinematic(b);
        world.addCollisionObject(&b.object);
        b.inWorld = true;
        b.id = nextId++;
        if (nextId == 0) nextId = 1;
    }

    void Leave(PhysicsBody& b) {
        if (!b.inWorld) return;
        world.removeCollisionObject(&b.object);
        // Its overlaps end here; a return gets a fresh id and so notifies anew.
        const std::uint32_t id = b.id;
        overlaps.erase(std::remove_if(overlaps.begin(), overlaps.end(),
                                      [id](std::uint64_t key) {
                                          return std::uint32_t(key >> 32) == id || std::uint32_t(key) == id;
                                      }),
                       overlaps.end());
        b.inWorld = false;
        b.id = 0;
        auto it = std::find(kinematicBodies.begin(), kinematicBodies.end(), &b);
        if (it != kinematicBodies.end()) kinematicBodies.erase(it);
    }

    // Whether the collider's local box differs from the one last placed. A box
    // collider's fields are read where they are (the usual case, and the
    // sync's hottest test); equal means what Vec3's == says.
    static bool BoxChanged(const PhysicsBody& b) {
        if (const BoxCollider* box = b.box)
            return !(box->center == b.center) || !(box->size == b.size);
        Vec3 center, size;
        b.collider->GetLocalBox(center, size);
        return center != b.center || size != b.size;
    }

    void Sync() {
        kinematicBodies.clear();
        for (PhysicsBody* b : bodies) {
            Collider& c = *b->collider;
            if (!c.enabled) {
                Leave(*b);
                continue;
            }
            if (!b->inWorld) {
                Enter(*b);
            } else {
                unsigned version = b->transform->worldVersion();
                bool moved = version != b->version;
                if (moved || BoxChanged(*b)) {
                    Place(*b);
                    world.updateSingleAabb(&b->object);
                }
                // A move may be a reparenting under (or away from) a kinematic body.
                if (moved || b->kinematicEpoch != kinematicEpoch) EvaluateKinematic(*b);
                b->trigger = c.isTrigger;
            }
            if (b->kinematic) kinematicBodies.push_back(b);
        }
    }
};

namespace {

// Finds the colliders touching one kinematic collider that form a trigger pair with it.
struct TriggerPairCallback final : btCollisionWorld::ContactResultCallback {
    PhysicsBody& self;
    std::uint32_t stamp;
    std::vector<PairHit>& hits;
    TriggerPairCallback(PhysicsBody& s, std::uint32_t st, std::vector<PairHit>& h) : self(s), stamp(st), hits(h) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        PhysicsBody* other = BodyOf(proxy);
        if (!other || other == &self || !other->inWorld || other->stamp == stamp) return false;
        if (!self.trigger && !other->trigger) return false;
        // Two kinematic colliders: the one with the smaller id tests the pair.
        if (other->kinematic && other->id < self.id) return false;
        return true;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;  // near, not touching
        PhysicsBody* other = BodyOf(w0->getCollisionObject());
        if (other == &self) other = BodyOf(w1->getCollisionObject());
        if (!other || other == &self || other->stamp == stamp) return 0;
        other->stamp = stamp;
        PhysicsBody* a = self.id < other->id ? &self : other;
        PhysicsBody* b = a == &self ? other : &self;
        hits.push_back({PairKey(a->id, b->id), a, b});
        return 0;
    }
};

// Collects the colliders overlapping a query shape, each once, up to a capacity.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    std::uint32_t stamp;
    int mask;
    bool hitTriggers;
    Collider** buffer = nullptr;
    int capacity = 0;
    std::vector<Collider*>* out = nullptr;
    int count = 0;

    OverlapCallback(std::uint32_t st, int m, bool t) : stamp(st), mask(m), hitTriggers(t) {}

    bool Full() const { return !out && count >= capacity; }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (Full()) return false;
        PhysicsBody* other = BodyOf(proxy);
        if (!other || !other->inWorld || other->stamp == stamp) return false;
        if (!hitTriggers && other->trigger) return false;
        return LayerMask::Contains(mask, other->collider->layer());
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0 || Full()) return 0;
        PhysicsBody* other = BodyOf(w0->getCollisionObject());
        if (!other) other = BodyOf(w1->getCollisionObject());  // the query object has no body
        if (!other || other->stamp == stamp) return 0;
        other->stamp = stamp;
        if (out)
            out->push_back(other->collider);
        else
            buffer[count] = other->collider;
        ++count;
        return 0;
    }
};

// Closest hit of a ray among the broadphase's candidates. Bullet's convex ray
// cast is iterative and lands up to tenths of a unit off at grazing angles, so
// each candidate box is intersected exactly (slab test in the box's frame).
struct RayCallback final : btBroadphaseRayCallback {
    btVector3 from, dir;  // dir is unit length
    float maxDistance;
    int mask;
    bool hitTriggers;
    PhysicsBody* best = nullptr;
    float bestDistance;
    btVector3 bestNormal{0, 0, 0};

    RayCallback(const btVector3& f, const btVector3& d, float maxDist, int m, bool t)
        : from(f), dir(d), maxDistance(maxDist), mask(m), hitTriggers(t), bestDistance(maxDist) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = maxDist;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        PhysicsBody* body = BodyOf(proxy);
        if (!body || !body->inWorld) return true;
        if (!hitTriggers && body->trigger) return true;
        if (!LayerMask::Contains(mask, body->collider->layer())) return true;

        const btTransform& x = body->object.getWorldTransform();
        const btVector3 half = body->shape.getHalfExtentsWithMargin();
        const btVector3 localFrom = x.invXform(from);
        const btVector3 localDir = x.getBasis().transpose() * dir;
        float enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
        int enterAxis = -1;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(localDir[i]) < 1e-12f) {
                if (std::fabs(localFrom[i]) > half[i]) return true;  // parallel and outside the slab
                continue;
            }
            float t1 = (-half[i] - localFrom[i]) / localDir[i];
            float t2 = (half[i] - localFrom[i]) / localDir[i];
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > enter) {
                enter = t1;
                enterAxis = i;
            }
            exit = std::min(exit, t2);
            if (enter > exit) return true;
        }
        // Behind the origin, or the origin is inside the box: not a hit.
        if (enterAxis < 0 || enter < 0) return true;
        if (enter > bestDistance || (best && enter == bestDistance)) return true;
        btVector3 normal(0, 0, 0);
        normal[enterAxis] = localDir[enterAxis] > 0 ? -1 : 1;
        best = body;
        bestDistance = enter;
        bestNormal = x.getBasis() * normal;
        return true;
    }
};

}  // namespace

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : m_Impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Colliders outliving the world (none in a normal shutdown) must not call back into it.
    for (PhysicsBody* b : m_Impl->bodies) {
        m_Impl->Leave(*b);
        b->collider->m_World = nullptr;
        b->collider->m_Body = nullptr;
    }
    for (KinematicBody* k : m_Impl->kinematicMarkers) k->m_World = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Get().System<PhysicsWorld>(); }

void PhysicsWorld::OnStage(FrameStage stage) {
    if (stage == FrameStage::Physics) DetectTriggers();
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider.m_Body || !collider.hasOwner()) return;
    Impl& im = *m_Impl;
    PhysicsBody* b;
    if (!im.free.empty()) {
        b = im.free.back();
        im.free.pop_back();
    } else {
        if (im.usedInLastChunk == Impl::k_BodiesPerChunk) {
            im.chunks.push_back(std::make_unique<PhysicsBody[]>(Impl::k_BodiesPerChunk));
            im.usedInLastChunk = 0;
        }
        b = &im.chunks.back()[im.usedInLastChunk++];
        im.storage.push_back(b);
    }
    b->collider = &collider;
    b->box = dynamic_cast<const BoxCollider*>(&collider);
    b->transform = &collider.transform();
    b->slot = static_cast<int>(im.bodies.size());
    b->inWorld = false;
    b->kinematic = false;
    b->id = 0;
    b->kinematicEpoch = 0;
    im.bodies.push_back(b);
    collider.m_World = this;
    collider.m_Body = b;
    // Present at once, so a query in the same frame sees a freshly activated collider.
    if (collider.enabled) im.Enter(*b);
}

void PhysicsWorld::Unregister(Collider& collider) {
    PhysicsBody* b = collider.m_Body;
    if (!b || collider.m_World != this) return;
    Impl& im = *m_Impl;
    im.Leave(*b);
    PhysicsBody* last = im.bodies.back();
    im.bodies[b->slot] = last;
    last->slot = b->slot;
    im.bodies.pop_back();
    b->slot = -1;
    b->collider = nullptr;
    b->box = nullptr;
    b->transform = nullptr;
    im.free.push_back(b);
    collider.m_World = nullptr;
    collider.m_Body = nullptr;
}

void PhysicsWorld::OnColliderEnabledChanged(Collider& collider) {
    PhysicsBody* b = collider.m_Body;
    if (!b || collider.m_World != this) return;
    if (collider.enabled)
        m_Impl->Enter(*b);
    else
        m_Impl->Leave(*b);
}

void PhysicsWorld::AddKinematicBody(KinematicBody& body) {
    auto& list = m_Impl->kinematicMarkers;
    if (std::find(list.begin(), list.end(), &body) != list.end()) return;
    list.push_back(&body);
    body.m_World = this;
    ++m_Impl->kinematicEpoch;
}

void PhysicsWorld::RemoveKinematicBody(KinematicBody& body) {
    auto& list = m_Impl->kinematicMarkers;
    auto it = std::find(list.begin(), list.end(), &body);
    if (it == list.end()) return;
    list.erase(it);
    body.m_World = nullptr;
    ++m_Impl->kinematicEpoch;
}

bool PhysicsWorld::Contains(const Collider& collider) const {
    return collider.m_World == this && collider.m_Body && collider.m_Body->inWorld;
}

void PhysicsWorld::SyncTransforms() { m_Impl->Sync(); }

void PhysicsWorld::DetectTriggers() {
    Impl& im = *m_Impl;
    if (im.dispatching) return;  // a notification handler cannot start another round
    im.Sync();

    im.hits.clear();
    for (PhysicsBody* k : im.kinematicBodies) {
        TriggerPairCallback cb(*k, im.NextStamp(), im.hits);
        im.world.contactTest(&k->object, cb);
    }
    std::sort(im.hits.begin(), im.hits.end(), [](const PairHit& x, const PairHit& y) { return x.key < y.key; });

    im.keys.clear();
    im.entries.clear();
    std::uint64_t previous = 0;
    for (const PairHit& h : im.hits) {
        if (h.key == previous) continue;  // found from both sides
        previous = h.key;
        im.keys.push_back(h.key);
        if (!std::binary_search(im.overlaps.begin(), im.overlaps.end(), h.key))
            im.entries.push_back({Ref<Collider>(h.a->collider), Ref<Collider>(h.b->collider), h.a->id, h.b->id});
    }
    im.overlaps.swap(im.keys);

    // An earlier notification this frame may have taken one of the pair out.
    auto stillIn = [this](Collider* c, std::uint32_t id) { return c && Contains(*c) && c->m_Body->id == id; };
    im.dispatching = true;
    for (const Impl::Entry& e : im.entries) {
        if (!stillIn(e.a.get(), e.idA) || !stillIn(e.b.get(), e.idB)) continue;
        Notify(e.a, e.b);
        Notify(e.b, e.a);
    }
    im.dispatching = false;
    im.entries.clear();
    im.receivers.clear();
}

void PhysicsWorld::Notify(const Ref<Collider>& self, const Ref<Collider>& other) {
    Collider* receiverCollider = self.get();
    if (!receiverCollider || !other) return;
    // Copied first: a handler may add components to the object.
    auto& receivers = m_Impl->receivers;
    receivers.clear();
    for (auto& comp : receiverCollider->sceneObject().components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(comp.get()))
            if (behaviour->isActiveAndEnabled()) receivers.emplace_back(behaviour);
    for (std::size_t i = 0; i < receivers.size(); ++i) {
        Behaviour* receiver = receivers[i].get();
        Collider* otherCollider = other.get();
        if (receiver && otherCollider && receiver->isActiveAndEnabled()) receiver->OnTriggerEnter(*otherCollider);
    }
}

namespace {
bool HitsTriggers(QueryTriggerInteraction triggers, bool global) {
    return triggers == QueryTriggerInteraction::UseGlobal ? global : triggers == QueryTriggerInteraction::Collide;
}
}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                           QueryTriggerInteraction triggers) {
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
        Log::Error("[physics] Raycast with a non-finite origin, direction or distance.");
        return false;
    }
    float length = direction.Length();
    if (length < math::k_Epsilon || maxDistance <= 0) return false;
    Impl& im = *m_Impl;
    im.Sync();
    Vec3 dir = direction / length;
    float distance = std::min(maxDistance, Physics::k_MaxRayDistance);
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + dir * distance);
    bool hitTriggers = HitsTriggers(triggers, m_QueriesHitTriggers);
    RayCallback cb(from, ToBt(dir), distance, layerMask, hitTriggers);
    im.broadphase.rayTest(from, to, cb);
    if (!cb.best || !cb.best->collider) return false;
    PhysicsBody* body = cb.best;
    hit.distance = cb.bestDistance;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(cb.bestNormal).Normalized();
    hit.collider = body->collider;
    return true;
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, Collider** results, int capacity, int layerMask,
                                QueryTriggerInteraction triggers) {
    if (capacity <= 0) return 0;
    if (!results) {
        Log::Error("[physics] OverlapSphere into a null buffer.");
        return 0;
    }
    if (!IsFinite(center) || !std::isfinite(radius) || radius < 0) {
        Log::Error("[physics] OverlapSphere with a non-finite centre or a bad radius.");
        return 0;
    }
    Impl& im = *m_Impl;
    im.Sync();
    im.querySphere.setUnscaledRadius(radius);
    im.queryObject.setCollisionShape(&im.querySphere);
    im.queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(im.NextStamp(), layerMask, HitsTriggers(triggers, m_QueriesHitTriggers));
    cb.buffer = results;
    cb.capacity = capacity;
    im.world.contactTest(&im.queryObject, cb);
    return cb.count;
}

void PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, int layerMask,
                                 QueryTriggerInteraction triggers) {
    if (!IsFinite(center) || !std::isfinite(radius) || radius < 0) {
        Log::Error("[physics] OverlapSphere with a non-finite centre or a bad radius.");
        return;
    }
    Impl& im = *m_Impl;
    im.Sync();
    im.querySphere.setUnscaledRadius(radius);
    im.queryObject.setCollisionShape(&im.querySphere);
    im.queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(im.NextStamp(), layerMask, HitsTriggers(triggers, m_QueriesHitTriggers));
    cb.out = &out;
    im.world.contactTest(&im.queryObject, cb);
}

int PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, Collider** results, int capacity,
                             int layerMask, QueryTriggerInteraction triggers) {
    if (capacity <= 0) return 0;
    if (!results) {
        Log::Error("[physics] OverlapBox into a null buffer.");
        return 0;
    }
    if (!IsFinite(center) || !IsFinite(halfExtents) || !IsFinite(orientation)) {
        Log::Error("[physics] OverlapBox with a non-finite centre, size or orientation.");
        return 0;
    }
    Impl& im = *m_Impl;
    im.Sync();
    Quat q = orientation.Normalized();
    im.queryBox.SetHalfExtents(ClampHalfExtents(halfExtents));
    im.queryObject.setCollisionShape(&im.queryBox);
    im.queryObject.setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(center)));
    OverlapCallback cb(im.NextStamp(), layerMask, HitsTriggers(triggers, m_QueriesHitTriggers));
    cb.buffer = results;
    cb.capacity = capacity;
    im.world.contactTest(&im.queryObject, cb);
    return cb.count;
}

int PhysicsWorld::registeredCount() const { return static_cast<int>(m_Impl->bodies.size()); }

int PhysicsWorld::inWorldCount() const { return m_Impl->world.getNumCollisionObjects(); }

int PhysicsWorld::overlapCount() const { return static_cast<int>(m_Impl->overlaps.size()); }

}  // namespace platform
