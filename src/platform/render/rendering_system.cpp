#include "platform/render/rendering_system.h"

#include <algorithm>
#include <cmath>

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
    if (auto* m = dynamic_cast<MeshRenderer*>(&r))
        AddTo(m_MeshRenderers, *m);
    else if (auto* p = dynamic_cast<ParticleSystem*>(&r))
        AddTo(m_ParticleSystems, *p);
}

void RenderingSystem::Remove(Renderer& r) {
    if (auto* m = dynamic_cast<MeshRenderer*>(&r))
        RemoveSwap(m_MeshRenderers, *m);
    else if (auto* p = dynamic_cast<ParticleSystem*>(&r))
        RemoveSwap(m_ParticleSystems, *p);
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
    // The list is in enable order, so a stable sort keeps that for equal depths.
    std::stable_sort(m_Cameras.begin(), m_Cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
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

bool SphereVisible(const Plane* planes, int count, Vec3 c, float r) {
    for (int i = 0; i < count; ++i)
        if (planes[i].Distance(c) < -r) return false;
    return true;
}

float MaxScale(const Mat4& m) {
    float sx = Vec3{m.m[0], m.m[1], m.m[2]}.Length();
    float sy = Vec3{m.m[4], m.m[5], m.m[6]}.Length();
    float sz = Vec3{m.m[8], m.m[9], m.m[10]}.Length();
    return std::max(sx, std::max(sy, sz));
}

std::uint64_t BatchKey(const Mesh* mesh, const Material& mat) {
    std::uint64_t h = mat.Key();
    h ^= reinterpret_cast<std::uintptr_t>(mesh) * 0x9e3779b97f4a7c15ull;
    return h;
}
}  // namespace

void RenderingSystem::BuildDrawList(Camera& camera, CameraDrawList& out) {
    out.Clear();
    out.camera = &camera;
    out.view = camera.ViewMatrix();
    out.projection = camera.ProjectionMatrix(camera.aspect());
    Mat4 viewProj = out.projection * out.view;
    Plane planes[4];
    int planeCount = ExtractPlanes(viewProj, planes);
    const int mask = camera.cullingMask;
    Vec3 camPos = camera.transform().position();
    Vec3 camFwd = camera.transform().forward();

    for (MeshRenderer* r : m_MeshRenderers) {
        if (!(mask & (1 << r->layer()))) continue;
        Mesh* mesh = r->currentMesh();
        if (!mesh || mesh->triangleCount() == 0) continue;
        const Mat4& world = r->transform().localToWorldMatrix();
        const Bounds& b = mesh->bounds();
        Vec3 centre = world.MultiplyPoint(b.center);
        float radius = b.extents.Length() * MaxScale(world);
        if (!SphereVisible(planes, planeCount, centre, radius)) continue;
        DrawItem item;
        item.renderer = r;
        item.mesh = mesh;
        item.material = &r->material;
        item.world = world;
        item.batchKey = BatchKey(mesh, r->material);
        item.viewDepth = Vec3::Dot(centre - camPos, camFwd);
        out.items.push_back(item);
    }
    // Opaque first, grouped by batch; transparent after, far to near.
    std::sort(out.items.begin(), out.items.end(), [](const DrawItem& a, const DrawItem& b) {
        bool ta = a.material->transparent, tb = b.material->transparent;
        if (ta != tb) return !ta;
        if (ta) return a.viewDepth > b.viewDepth;
        return a.batchKey < b.batchKey;
    });
    for (int i = 0; i < static_cast<int>(out.items.size()); ++i) {
        const DrawItem& it = out.items[i];
        bool join = !out.batches.empty() && !it.material->transparent &&
                    out.items[out.batches.back().first].batchKey == it.batchKey &&
                    out.batches.back().count < k_MaxInstancesPerDraw;
        if (join)
            ++out.batches.back().count;
        else
            out.batches.push_back({i, 1});
        out.triangles += it.mesh->triangleCount();
    }
    out.drawCalls = static_cast<int>(out.batches.size());

    for (ParticleSystem* p : m_ParticleSystems) {
        if (!(mask & (1 << p->layer())) || p->particleCount() == 0) continue;
        out.particleSystems.push_back(p);
        out.particles += p->particleCount();
        out.triangles += p->particleCount() * 2;
        out.drawCalls += 1;  // one streamed quad batch per system
    }
}

void RenderingSystem::RenderFrame() {
    const auto& cams = cameras();
    if (m_DrawLists.size() < cams.size()) m_DrawLists.resize(cams.size());
    m_DrawListCount = static_cast<int>(cams.size());
    m_Stats = RenderStats{};
    m_Stats.frame = Engine::Get().frameCount();
    m_Stats.cameras = m_DrawListCount;
    for (int i = 0; i < m_DrawListCount; ++i) {
        CameraDrawList& list = m_DrawLists[i];
        BuildDrawList(*cams[i], list);
        m_Stats.objectsDrawn += static_cast<int>(list.items.size());
        for (const DrawItem& it : list.items) ++m_Stats.objectsPerLayer[it.renderer->layer()];
        m_Stats.drawCalls += list.drawCalls;
        m_Stats.triangles += list.triangles;
        m_Stats.particles += list.particles;
        m_Stats.particleSystems += static_cast<int>(list.particleSystems.size());
    }
    if (m_Backend) m_Backend->RenderFrame(*this);
}

}  // namespace platform
