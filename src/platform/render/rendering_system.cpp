#include "platform/render/rendering_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/log.h"

namespace platform {

namespace {
// The primitives are content like any other: the asset loader owns them, so
// "Cube" in a content file and BuiltinMesh("Cube") are the same mesh (and batch together).
void MakePrimitiveMeshes(std::vector<std::pair<std::string, std::unique_ptr<Asset>>>& out) {
    for (const std::string& name : PrimitiveMeshNames()) {
        auto mesh = std::make_unique<Mesh>();
        mesh->SetData(*PrimitiveMeshData(name));
        out.emplace_back(name, std::move(mesh));
    }
}
const bool s_PrimitivesRegistered = Assets::AddBuiltinSource(&MakePrimitiveMeshes);
}  // namespace

RenderingSystem::RenderingSystem() { (void)s_PrimitivesRegistered; }

RenderingSystem::~RenderingSystem() = default;

RenderingSystem& RenderingSystem::Get() { return Engine::Get().System<RenderingSystem>(); }

Mesh* RenderingSystem::BuiltinMesh(std::string_view name) {
    if (!PrimitiveMeshData(name)) {
        Log::Error("[rendering] Unknown built-in mesh " + std::string(name) + ".");
        return nullptr;
    }
    return Assets::Get<Mesh>(name);
}

namespace {
template <class T>
void AddTo(std::vector<T*>& list, T& item) {
    if (item.renderSlot >= 0) return;
    item.renderSlot = static_cast<int>(list.size());
    list.push_back(&item);
}
// Keeps the order of the others (cameras and lights are few; order matters for ties).
template <class T>
void RemoveOrdered(std::vector<T*>& list, T& item) {
    if (item.renderSlot < 0) return;
    list.erase(list.begin() + item.renderSlot);
    for (std::size_t i = item.renderSlot; i < list.size(); ++i) list[i]->renderSlot = static_cast<int>(i);
    item.renderSlot = -1;
}
// Renderers are many: swap with the last.
template <class T>
void RemoveSwap(std::vector<T*>& list, T& item) {
    if (item.renderSlot < 0) return;
    std::size_t slot = item.renderSlot;
    list[slot] = list.back();
    list[slot]->renderSlot = static_cast<int>(slot);
    list.pop_back();
    item.renderSlot = -1;
}
}  // namespace

void RenderingSystem::Add(Renderer& r) {
    if (auto* m = dynamic_cast<MeshRenderer*>(&r)) {
        if (m->renderSlot >= 0) return;
        AddTo(m_MeshRenderers, *m);
        // Whatever a renderer before it left in this place is not its own.
        if (m_Counted.size() < m_MeshRenderers.size()) m_Counted.resize(m_MeshRenderers.size());
        m_Counted[m->renderSlot].mesh = nullptr;
        m_Counted[m->renderSlot].keyed = false;
        // A window will draw it: its levels of detail are built now, as it is
        // shown, rather than in the frame it first comes into view.
        if (m_Backend)
            if (Mesh* mesh = m->currentMesh()) mesh->PrepareLevels();
    } else if (auto* p = dynamic_cast<ParticleSystem*>(&r))
        AddTo(m_ParticleSystems, *p);
}

void RenderingSystem::Remove(Renderer& r) {
    if (auto* m = dynamic_cast<MeshRenderer*>(&r)) {
        if (m->renderSlot < 0) return;
        // The last renderer moves into the freed place, and what is kept of it with it.
        const std::size_t slot = m->renderSlot, last = m_MeshRenderers.size() - 1;
        if (slot != last) std::swap(m_Counted[slot], m_Counted[last]);
        RemoveSwap(m_MeshRenderers, *m);
    }
    else if (auto* p = dynamic_cast<ParticleSystem*>(&r))
        RemoveSwap(m_ParticleSystems, *p);
}

void RenderingSystem::SetBackend(RenderBackend* backend) {
    m_Backend = backend;
    if (m_Backend)
        for (MeshRenderer* r : m_MeshRenderers)
            if (Mesh* mesh = r->currentMesh()) mesh->PrepareLevels();
}

void RenderingSystem::Add(Camera& c) {
    AddTo(m_Cameras, c);
    m_CamerasSorted = false;
}
void RenderingSystem::Remove(Camera& c) { RemoveOrdered(m_Cameras, c); }
void RenderingSystem::Add(Light& l) { AddTo(m_Lights, l); }
void RenderingSystem::Remove(Light& l) { RemoveOrdered(m_Lights, l); }

const std::vector<Camera*>& RenderingSystem::cameras() {
    // Depth may change at any time: sort every call (a handful of cameras).
    // The list is in enable order, which an insertion sort keeps for equal
    // depths, and it needs no heap buffer (std::stable_sort takes one).
    for (std::size_t i = 1; i < m_Cameras.size(); ++i)
        for (std::size_t j = i; j > 0 && m_Cameras[j]->depth < m_Cameras[j - 1]->depth; --j)
            std::swap(m_Cameras[j], m_Cameras[j - 1]);
    for (std::size_t i = 0; i < m_Cameras.size(); ++i) m_Cameras[i]->renderSlot = static_cast<int>(i);
    m_CamerasSorted = true;
    return m_Cameras;
}

Camera* RenderingSystem::mainCamera() {
    const auto& cams = cameras();
    for (Camera* c : cams)
        if (!c->overlay) return c;
    return cams.empty() ? nullptr : cams.front();
}

void RenderingSystem::SetScreenSize(int width, int height) {
    m_ScreenWidth = std::max(1, width);
    m_ScreenHeight = std::max(1, height);
}

Color& RenderingSystem::GlobalSlot(int id) {
    if (id < 0) id = 0;
    if (static_cast<std::size_t>(id) >= m_Globals.size()) {
        m_Globals.resize(id + 1, Color::Clear());
        m_GlobalSet.resize(id + 1, false);
    }
    m_GlobalSet[id] = true;
    return m_Globals[id];
}

const Color* RenderingSystem::FindGlobal(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= m_Globals.size() || !m_GlobalSet[id]) return nullptr;
    return &m_Globals[id];
}

void RenderingSystem::OnStage(FrameStage stage) {
    if (stage == FrameStage::Render) RenderFrame();
}

namespace {
struct Plane {
    Vec3 n;
    float d;
    float Distance(Vec3 p) const { return Vec3::Dot(n, p) + d; }
};

// Side planes (left, right) and near/far of a clip matrix. Top and bottom
// are left out on purpose: the curved world bends far scenery down into view.
int ExtractPlanes(const Mat4& m, Plane* out) {
    auto row = [&](int r) { return std::array<float, 4>{m.m[r], m.m[4 + r], m.m[8 + r], m.m[12 + r]}; };
    auto r0 = row(0), r2 = row(2), r3 = row(3);
    auto make = [](std::array<float, 4> a, std::array<float, 4> b, float s) {
        Plane p{{a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]}, a[3] + s * b[3]};
        float l = p.n.Length();
        if (l > 0) {
            p.n = p.n / l;
            p.d /= l;
        }
        return p;
    };
    out[0] = make(r3, r0, 1);   // left
    out[1] = make(r3, r0, -1);  // right
    out[2] = make(r3, r2, 1);   // near
    out[3] = make(r3, r2, -1);  // far
    return 4;
}

// An oriented box (centre, its axes scaled by the half sizes) against the planes.
struct WorldBox {
    Vec3 centre, axisX, axisY, axisZ;
    WorldBox(const Mat4& world, const Bounds& b)
        : centre(world.MultiplyPoint(b.center)),
          axisX(Vec3{world.m[0], world.m[1], world.m[2]} * b.extents.x),
          axisY(Vec3{world.m[4], world.m[5], world.m[6]} * b.extents.y),
          axisZ(Vec3{world.m[8], world.m[9], world.m[10]} * b.extents.z) {}
    // Half the box's thickness along `dir` (a unit vector).
    float Reach(Vec3 dir) const {
        return std::abs(Vec3::Dot(axisX, dir)) + std::abs(Vec3::Dot(axisY, dir)) + std::abs(Vec3::Dot(axisZ, dir));
    }
};

// Inlined: the headless frame tests every renderer of every camera with it.
[[gnu::always_inline]] inline bool BoxVisible(const Plane* planes, int count, const WorldBox& box) {
    for (int i = 0; i < count; ++i)
        if (planes[i].Distance(box.centre) < -box.Reach(planes[i].n)) return false;
    return true;
}

// Material's == with the cheap fields first: neighbouring renderers mostly
// differ, when they do, in colour or flags, and the texture is compared last.
bool SameLook(const Material& a, const Material& b) {
    return a.transparent == b.transparent && a.unlit == b.unlit && a.curved == b.curved && a.blinking == b.blinking &&
           a.color == b.color && a.emission == b.emission && a.texture == b.texture;
}

// Whether `a` is `b` bit for bit: then it has b's key (Material::Key reads the
// bits), which is all the headless count keeps of a renderer's material.
bool SameBits(const Material& a, const Material& b) {
    return std::memcmp(&a.color, &b.color, sizeof(Color)) == 0 &&
           std::memcmp(&a.emission, &b.emission, sizeof(Color)) == 0 && a.transparent == b.transparent &&
           a.unlit == b.unlit && a.curved == b.curved && a.blinking == b.blinking && a.texture == b.texture;
}

float MaxScale(const Mat4& m) {
    float sx = Vec3{m.m[0], m.m[1], m.m[2]}.Length();
    float sy = Vec3{m.m[4], m.m[5], m.m[6]}.Length();
    float sz = Vec3{m.m[8], m.m[9], m.m[10]}.Length();
    return std::max(sx, std::max(sy, sz));
}

// A matrix with a negative determinant mirrors what it draws (the track
// mirrors half its segments this way), which turns its triangles' winding on
// screen: the backend must cull the other side for it.
[[gnu::always_inline]] inline bool Mirrors(const Mat4& m) {
    const float det = Vec3::Dot(Vec3::Cross({m.m[0], m.m[1], m.m[2]}, {m.m[4], m.m[5], m.m[6]}), {m.m[8], m.m[9], m.m[10]});
    return det < 0;
}

// What the headless count keeps of a renderer placed by `t` with `mesh`: the
// mesh's bounds in the world (the centre as Mat4::MultiplyPoint works it out,
// the same floats: nothing is contracted) and whether the placement mirrors.
template <class Kept>
void Keep(Kept& kept, const Mesh* mesh, const Transform& t) {
    const Mat4& world = t.localToWorldMatrix();
    const Bounds& b = mesh->bounds();
    const Vec3 p = b.center;
    const float* m = world.m;
    Vec3 centre{m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (w != 0 && w != 1) centre = {centre.x / w, centre.y / w, centre.z / w};
    kept.centre = centre;
    kept.axisX = Vec3{m[0], m[1], m[2]} * b.extents.x;
    kept.axisY = Vec3{m[4], m[5], m[6]} * b.extents.y;
    kept.axisZ = Vec3{m[8], m[9], m[10]} * b.extents.z;
    kept.mirrored = Mirrors(world);
    kept.mesh = mesh;
    kept.meshVersion = mesh->version();
    kept.worldVersion = t.worldVersion();
}

// The four planes side by side, so that a box's centre is tested against all
// of them at once: each lane works Plane::Distance out with the same floats in
// the same order, so the answers are the scalar ones bit for bit.
using Float4 = float __attribute__((vector_size(16)));
struct PlaneSet {
    Float4 nx, ny, nz, d;
    explicit PlaneSet(const Plane* planes) {
        for (int i = 0; i < 4; ++i) {
            nx[i] = planes[i].n.x;
            ny[i] = planes[i].n.y;
            nz[i] = planes[i].n.z;
            d[i] = planes[i].d;
        }
    }
    // True when the point is inside (or on) every plane.
    [[gnu::always_inline]] bool Inside(Vec3 p) const {
        const Float4 distance = ((nx * p.x + ny * p.y) + nz * p.z) + d;
        const auto inside = distance >= Float4{0, 0, 0, 0};
        return (inside[0] & inside[1] & inside[2] & inside[3]) != 0;
    }
};

// BoxVisible for a kept box. A centre inside a plane passes it whatever the
// box's size, so the box's reach is worked out only for a centre outside one
// (the same answer); most centres are inside all four, which one test of the
// four together tells.
template <class Kept>
[[gnu::always_inline]] inline bool KeptBoxVisible(const PlaneSet& set, const Plane* planes, int count,
                                                  const Kept& kept) {
    if (count == 4 && set.Inside(kept.centre)) return true;
    for (int i = 0; i < count; ++i) {
        const float d = planes[i].Distance(kept.centre);
        if (d >= 0) continue;
        const Vec3 n = planes[i].n;
        if (d < -(std::abs(Vec3::Dot(kept.axisX, n)) + std::abs(Vec3::Dot(kept.axisY, n)) + std::abs(Vec3::Dot(kept.axisZ, n))))
            return false;
    }
    return true;
}

// Mirrored and plain instances are never drawn by one call: they cull opposite sides.
std::uint64_t BatchKey(const Mesh* mesh, std::uint64_t materialKey, bool mirrored) {
    std::uint64_t h = materialKey;
    h ^= reinterpret_cast<std::uintptr_t>(mesh) * 0x9e3779b97f4a7c15ull;
    if (mirrored) h ^= 0xc2b2ae3d27d4eb4full;
    return h;
}

// The clusters of a large mesh are drawn per renderer (each its own ranges of
// the mesh's buffer, with its own matrix), never as instances of another's.
std::uint64_t ClusteredKey(const Mesh* whole, std::uint64_t materialKey, bool mirrored, const MeshRenderer* r) {
    return BatchKey(whole, materialKey, mirrored) ^ (reinterpret_cast<std::uintptr_t>(r) * 0xff51afd7ed558ccdull);
}
}  // namespace

namespace {
// Distance beyond which fog hides everything: the end of linear fog, or where
// exponential fog leaves less than a thousandth of the colour. Infinite without fog.
float FogHideDistance(const RenderSettingsValues& s) {
    if (!s.fog) return std::numeric_limits<float>::infinity();
    if (s.fogMode == FogMode::Linear) return std::max(s.fogEndDistance, s.fogStartDistance);
    return s.fogDensity > 0 ? 6.91f / s.fogDensity : std::numeric_limits<float>::infinity();
}
}  // namespace

void RenderingSystem::BuildDrawList(Camera& camera, CameraDrawList& out) { BuildDrawList(camera, out, false); }

void RenderingSystem::BuildDrawList(Camera& camera, CameraDrawList& out, bool countOnly) {
    out.Clear();
    m_OpaqueKeys.clear();
    out.camera = &camera;
    out.view = camera.ViewMatrix();
    // Camera::aspect() with the sizes at hand (it looks the system up through the engine).
    const float viewW = static_cast<float>(m_ScreenWidth) * camera.viewportSize.x;
    const float viewH = static_cast<float>(m_ScreenHeight) * camera.viewportSize.y;
    const float aspect = viewH > 0 ? viewW / viewH : 1.0f;
    out.projection = camera.ProjectionMatrix(aspect);
    Mat4 viewProj = out.projection * out.view;
    Plane planes[4];
    int planeCount = ExtractPlanes(viewProj, planes);
    const PlaneSet planeSet(planes);
    const int mask = camera.cullingMask;
    Vec3 camPos = camera.transform().position();
    Vec3 camFwd = camera.transform().forward();
    const float fogHide = FogHideDistance(m_Settings);
    // Screen pixels covered by one world unit at view depth 1 (perspective) or anywhere (orthographic).
    const float viewportPixels = std::max(1.0f, camera.viewportSize.y * static_cast<float>(m_ScreenHeight));
    const float pixelsPerUnit =
        camera.orthographic
            ? viewportPixels / (2 * std::max(camera.orthographicSize, 1e-4f))
            : viewportPixels / (2 * std::tan(camera.fieldOfView * 0.5f * math::k_Pi / 180.0f));
    const float nearest = std::max(camera.nearClipPlane, 1e-3f);
    const Vec3 camRight = camera.transform().right();
    // How far the view reaches sideways per unit of depth (the tangent of half its width).
    const float halfWidthSlope =
        std::max(1e-3f, std::tan(camera.fieldOfView * 0.5f * math::k_Pi / 180.0f) * std::max(aspect, 1e-3f));

    // Renderers placed together (a segment's props, a row of coins) often carry
    // equal materials: the last key is reused when the material matches.
    const Material* keyedMaterial = nullptr;
    std::uint64_t materialKey = 0;
    auto keyOf = [&](const Material& m) {
        if (&m != keyedMaterial && (!keyedMaterial || !SameLook(m, *keyedMaterial))) {
            keyedMaterial = &m;
            materialKey = m.Key();
        }
        return materialKey;
    };
    // Adds `mesh` (drawn with `world`) unless it is out of view or hidden by fog;
    // true when it was added.
    auto consider = [&](MeshRenderer* r, Mesh* mesh, const Mesh* whole, const Mat4& world, float scale) {
        if (mesh->triangleCount() == 0) return false;
        const WorldBox box(world, mesh->bounds());
        if (!BoxVisible(planes, planeCount, box)) return false;
        // The curved world bends the height of things, never their distance
        // across and ahead, so that part of the distance alone decides the fog.
        const Vec3 v = out.view.MultiplyPoint(box.centre);
        const float radius = std::sqrt(box.axisX.SqrLength() + box.axisY.SqrLength() + box.axisZ.SqrLength());
        if (std::sqrt(v.x * v.x + v.z * v.z) - radius > fogHide) return false;
        const float depth = Vec3::Dot(box.centre - camPos, camFwd);
        // The nearest depth at which the box can be seen decides how large its
        // parts may look: its nearest point ahead, and for a box off to a side
        // the depth where the view's side first reaches it (a tree beside the
        // camera is only seen further on, and so smaller).
        const float across = std::abs(Vec3::Dot(box.centre - camPos, camRight)) - box.Reach(camRight);
        const float seenFrom = std::max(depth - box.Reach(camFwd), across / halfWidthSlope);
        const float ppu = camera.orthographic ? pixelsPerUnit * scale : pixelsPerUnit * scale / std::max(seenFrom, nearest);
        Mesh& drawn = mesh->DetailFor(ppu);
        DrawItem item;
        item.renderer = r;
        item.mesh = &drawn;
        item.material = &r->material;
        item.world = world;
        item.whole = whole;
        item.mirrored = Mirrors(world);
        item.batchKey = whole ? ClusteredKey(whole, keyOf(r->material), item.mirrored, r)
                              : BatchKey(&drawn, keyOf(r->material), item.mirrored);
        item.viewDepth = depth;
        out.items.push_back(item);
        return true;
    };
    for (MeshRenderer* r : m_MeshRenderers) {
        if (!(mask & (1 << r->layer()))) continue;
        Mesh* mesh = r->currentMesh();
        if (!mesh || mesh->triangleCount() == 0) continue;
        bool seen = false;
        if (countOnly) {
            // Nothing will draw this list: one test of the whole, counted at full
            // detail (the window's figures come from the real lists).
            CountedRenderer& kept = m_Counted[r->renderSlot];
            const Transform& t = r->transform();
            if (kept.mesh != mesh || kept.meshVersion != mesh->version() || kept.worldVersion != t.worldVersion())
                Keep(kept, mesh, t);
            if (!kept.keyed || !SameBits(r->material, kept.material)) {
                kept.material = r->material;
                kept.materialKey = r->material.Key();
                kept.keyed = true;
            }
            if (!KeptBoxVisible(planeSet, planes, planeCount, kept)) continue;
            out.triangles += mesh->triangleCount();
            if (kept.material.transparent)
                ++out.drawCalls;  // transparent items are drawn one by one
            else if (mesh->clusters().empty())
                m_OpaqueKeys.push_back(BatchKey(mesh, kept.materialKey, kept.mirrored));
            else
                m_OpaqueKeys.push_back(ClusteredKey(mesh, kept.materialKey, kept.mirrored, r));
            seen = true;
        } else if (mesh->clusters().empty()) {
            const Mat4& world = r->transform().localToWorldMatrix();
            seen = consider(r, mesh, nullptr, world, MaxScale(world));
        } else {
            const Mat4& world = r->transform().localToWorldMatrix();
            // Cull and detail the whole first: most of a far street goes in one test.
            if (!BoxVisible(planes, planeCount, WorldBox(world, mesh->bounds()))) continue;
            const float scale = MaxScale(world);
            for (const auto& cluster : mesh->clusters()) seen = consider(r, cluster.get(), mesh, world, scale) || seen;
        }
        if (seen) {
            ++out.objects;
            ++out.objectsPerLayer[r->layer()];
        }
    }
    if (countOnly) out.drawCalls += CountOpaqueCalls();
    // Opaque first, grouped by batch, each batch near to far; transparent after, far to near.
    std::sort(out.items.begin(), out.items.end(), [](const DrawItem& a, const DrawItem& b) {
        bool ta = a.material->transparent, tb = b.material->transparent;
        if (ta != tb) return !ta;
        if (ta) return a.viewDepth > b.viewDepth;
        if (a.batchKey != b.batchKey) return a.batchKey < b.batchKey;
        return a.viewDepth < b.viewDepth;
    });
    int opaqueBatches = 0;
    for (int i = 0; i < static_cast<int>(out.items.size()); ++i) {
        const DrawItem& it = out.items[i];
        const DrawItem* head = out.batches.empty() ? nullptr : &out.items[out.batches.back().first];
        // A batch is drawn with its first item's mesh, material and winding:
        // instances of one mesh, or the clusters of one renderer's mesh.
        const bool same = head && (it.whole ? head->whole == it.whole && head->renderer == it.renderer
                                            : !head->whole && head->mesh == it.mesh);
        bool join = same && !it.material->transparent && head->batchKey == it.batchKey &&
                    head->mirrored == it.mirrored && out.batches.back().count < k_MaxInstancesPerDraw;
        if (join)
            ++out.batches.back().count;
        else
            out.batches.push_back({i, 1});
        if (!it.material->transparent) opaqueBatches = static_cast<int>(out.batches.size());
        out.triangles += it.mesh->triangleCount();
    }
    // Opaque batches near to far (by their nearest instance), so that the depth
    // test spares the shading of what lies behind.
    std::sort(out.batches.begin(), out.batches.begin() + opaqueBatches, [&](const DrawBatch& a, const DrawBatch& b) {
        return out.items[a.first].viewDepth < out.items[b.first].viewDepth;
    });
    if (!countOnly) out.drawCalls = static_cast<int>(out.batches.size());

    for (ParticleSystem* p : m_ParticleSystems) {
        if (!(mask & (1 << p->layer())) || p->particleCount() == 0) continue;
        out.particleSystems.push_back(p);
        out.particles += p->particleCount();
        out.triangles += p->particleCount() * 2;
        out.drawCalls += 1;  // one streamed quad batch per system
    }
}

int RenderingSystem::CountOpaqueCalls() {
    // The calls the lists would make: one per batch key, split at the instance
    // limit. The keys are counted in a small open-addressed table (cheaper than
    // sorting them), kept between calls: a slot belongs to this count only when
    // it carries this count's stamp, so nothing is cleared and, once the table
    // is large enough, nothing is allocated.
    std::size_t size = std::max<std::size_t>(16, m_KeyTable.size());
    while (size < 2 * m_OpaqueKeys.size()) size *= 2;
    if (++m_KeyStamp == 0 || size != m_KeyTable.size()) {
        m_KeyTable.assign(size, KeyCount{});
        m_KeyStamp = 1;
    }
    const std::size_t slotMask = size - 1;
    const std::uint32_t stamp = m_KeyStamp;
    int calls = 0;
    for (std::uint64_t key : m_OpaqueKeys) {
        std::size_t slot = static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> 40) & slotMask;
        while (m_KeyTable[slot].stamp == stamp && m_KeyTable[slot].key != key) slot = (slot + 1) & slotMask;
        KeyCount& kc = m_KeyTable[slot];
        if (kc.stamp != stamp) {
            kc = {key, 0, stamp};
        }
        if (kc.count++ % k_MaxInstancesPerDraw == 0) ++calls;  // the first of a key, or one past a full call
    }
    return calls;
}

void RenderingSystem::BuildLists(bool countOnly) {
    const auto& cams = cameras();
    if (m_DrawLists.size() < cams.size()) m_DrawLists.resize(cams.size());
    m_DrawListCount = static_cast<int>(cams.size());
    m_Stats = RenderStats{};
    m_Stats.frame = Engine::Get().frameCount();
    m_Stats.cameras = m_DrawListCount;
    for (int i = 0; i < m_DrawListCount; ++i) {
        CameraDrawList& list = m_DrawLists[i];
        BuildDrawList(*cams[i], list, countOnly);
        m_Stats.objectsDrawn += list.objects;
        for (int l = 0; l < LayerMask::k_LayerCount; ++l) m_Stats.objectsPerLayer[l] += list.objectsPerLayer[l];
        m_Stats.drawCalls += list.drawCalls;
        m_Stats.triangles += list.triangles;
        m_Stats.particles += list.particles;
        m_Stats.particleSystems += static_cast<int>(list.particleSystems.size());
    }
}

void RenderingSystem::RenderFrame() {
    // Without a backend nothing draws the lists: only what they would hold is counted,
    // unless someone looked at them (a test), from then on they are kept.
    BuildLists(!m_Backend && !m_ListsWanted);
    if (m_Backend) m_Backend->RenderFrame(*this);
}

const std::vector<CameraDrawList>& RenderingSystem::drawLists() {
    if (!m_ListsWanted) {
        m_ListsWanted = true;
        if (!m_Backend) BuildLists(false);  // this frame's lists, from the scene as it stands
    }
    return m_DrawLists;
}

}  // namespace platform
