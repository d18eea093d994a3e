// The built-in primitive shapes, generated once per process.
//   Cube      1 x 1 x 1, centred
//   Sphere    radius 0.5
//   Cylinder  radius 0.5, height 2 (y from -1 to 1)
//   Cone      base radius 0.5 at y = -0.5, apex at y = 0.5
//   Capsule   radius 0.5, height 2 (hemisphere centres at y = +-0.5)
//   Plane     10 x 10 on the xz plane, facing +y, 10 x 10 cells
//   Quad      1 x 1 on the xy plane, facing -z (towards a camera looking along +z)
// The round ones (sphere, cylinder, cone, capsule) also come coarser, with
// fewer segments around the y axis, for the levels of detail of meshes seen
// small on screen; the names above give the finest.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "platform/render/mesh.h"

namespace platform {

namespace {

// Segments around the y axis; rings pole to pole on spheres are half of that
// (the same angle between rings as between segments, so the outline is as round
// seen from the side as from above), even so that a capsule splits at a ring.
// The coarsest sphere (4 segments, 2 rings) is an octahedron.
int RingsFor(int segments) { return std::max(2, (segments / 2 + 1) / 2 * 2); }

struct Builder {
    MeshData d;
    std::uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        d.positions.push_back(p);
        d.normals.push_back(n.Normalized());
        d.colors.push_back(Color::White());
        d.uvs.push_back(uv);
        return static_cast<std::uint32_t>(d.positions.size() - 1);
    }
    // Adds a triangle wound so that it faces along its vertices' normals;
    // degenerate triangles (at the poles) are dropped.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        Vec3 pa = d.positions[a], pb = d.positions[b], pc = d.positions[c];
        Vec3 cross = Vec3::Cross(pb - pa, pc - pa);
        if (cross.SqrLength() < 1e-14f) return;
        Vec3 n = d.normals[a] + d.normals[b] + d.normals[c];
        if (Vec3::Dot(cross, n) < 0) std::swap(b, c);
        d.indices.push_back(a);
        d.indices.push_back(b);
        d.indices.push_back(c);
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t e) {
        Triangle(a, b, c);
        Triangle(a, c, e);
    }
};

void Face(Builder& b, Vec3 normal, Vec3 u, Vec3 v, Vec3 center, float halfU, float halfV, int cellsU = 1,
          int cellsV = 1) {
    std::uint32_t first = static_cast<std::uint32_t>(b.d.positions.size());
    for (int j = 0; j <= cellsV; ++j)
        for (int i = 0; i <= cellsU; ++i) {
            float s = static_cast<float>(i) / cellsU, t = static_cast<float>(j) / cellsV;
            Vec3 p = center + u * ((s * 2 - 1) * halfU) + v * ((t * 2 - 1) * halfV);
            b.Vertex(p, normal, {s, t});
        }
    for (int j = 0; j < cellsV; ++j)
        for (int i = 0; i < cellsU; ++i) {
            std::uint32_t a = first + j * (cellsU + 1) + i;
            b.Quad(a, a + 1, a + cellsU + 2, a + cellsU + 1);
        }
}

// A cube whose faces are cut into `cx`, `cy` and `cz` cells along x, y and z
// (1, 1, 1: the plain cube).
MeshData MakeCube(int cx = 1, int cy = 1, int cz = 1) {
    Builder b;
    Face(b, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0.5f, 0, 0}, 0.5f, 0.5f, cz, cy);
    Face(b, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {-0.5f, 0, 0}, 0.5f, 0.5f, cz, cy);
    Face(b, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0.5f, 0}, 0.5f, 0.5f, cx, cz);
    Face(b, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}, {0, -0.5f, 0}, 0.5f, 0.5f, cx, cz);
    Face(b, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 0.5f}, 0.5f, 0.5f, cx, cy);
    Face(b, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, -0.5f}, 0.5f, 0.5f, cx, cy);
    return b.d;
}

// Latitude-longitude surface of a sphere of `radius`, split at the equator
// and moved apart by `stretch` (0 gives a sphere, > 0 a capsule's ends).
void SphereBands(Builder& b, float radius, float stretch, int segments) {
    const int rings = RingsFor(segments);
    std::uint32_t first = static_cast<std::uint32_t>(b.d.positions.size());
    // One extra ring at the equator when stretched, so the halves can be apart.
    std::vector<float> lat;
    for (int r = 0; r <= rings; ++r) {
        lat.push_back(math::k_Pi * r / rings);
        if (stretch > 0 && r == rings / 2) lat.push_back(math::k_Pi * r / rings);
    }
    const int rows = static_cast<int>(lat.size());
    for (int r = 0; r < rows; ++r) {
        float phi = lat[r];
        bool upperHalf = stretch > 0 ? r <= rings / 2 : true;
        float yOffset = stretch > 0 ? (upperHalf ? stretch : -stretch) : 0;
        for (int s = 0; s <= segments; ++s) {
            float theta = 2 * math::k_Pi * s / segments;
            Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            float v = 1.0f - static_cast<float>(r) / (rows - 1);
            b.Vertex(n * radius + Vec3{0, yOffset, 0}, n, {static_cast<float>(s) / segments, v});
        }
    }
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = first + r * (segments + 1) + s;
            std::uint32_t c = a + segments + 1;
            b.Quad(a, a + 1, c + 1, c);
        }
}

MeshData MakeSphere(int segments) {
    Builder b;
    SphereBands(b, 0.5f, 0, segments);
    return b.d;
}

MeshData MakeCapsule(int segments) {
    Builder b;
    SphereBands(b, 0.5f, 0.5f, segments);
    return b.d;
}

void Disc(Builder& b, float y, float radius, Vec3 normal, int segments) {
    std::uint32_t centre = b.Vertex({0, y, 0}, normal, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(b.d.positions.size());
    for (int s = 0; s <= segments; ++s) {
        float theta = 2 * math::k_Pi * s / segments;
        float c = std::cos(theta), sn = std::sin(theta);
        b.Vertex({c * radius, y, sn * radius}, normal, {0.5f + c * 0.5f, 0.5f + sn * 0.5f});
    }
    for (int s = 0; s < segments; ++s) b.Triangle(centre, first + s, first + s + 1);
}

MeshData MakeCylinder(int segments) {
    Builder b;
    std::uint32_t first = static_cast<std::uint32_t>(b.d.positions.size());
    for (int s = 0; s <= segments; ++s) {
        float theta = 2 * math::k_Pi * s / segments;
        Vec3 n{std::cos(theta), 0, std::sin(theta)};
        float u = static_cast<float>(s) / segments;
        b.Vertex(n * 0.5f + Vec3{0, -1, 0}, n, {u, 0});
        b.Vertex(n * 0.5f + Vec3{0, 1, 0}, n, {u, 1});
    }
    for (int s = 0; s < segments; ++s) {
        std::uint32_t a = first + s * 2;
        b.Quad(a, a + 1, a + 3, a + 2);
    }
    Disc(b, 1, 0.5f, {0, 1, 0}, segments);
    Disc(b, -1, 0.5f, {0, -1, 0}, segments);
    return b.d;
}

MeshData MakeCone(int segments) {
    Builder b;
    // The side normal leans up by the slope: radius 0.5 over height 1.
    const float slope = 0.5f;
    for (int s = 0; s < segments; ++s) {
        float t0 = 2 * math::k_Pi * s / segments, t1 = 2 * math::k_Pi * (s + 1) / segments;
        float tm = (t0 + t1) * 0.5f;
        Vec3 n0 = Vec3{std::cos(t0), slope, std::sin(t0)}.Normalized();
        Vec3 n1 = Vec3{std::cos(t1), slope, std::sin(t1)}.Normalized();
        Vec3 nm = Vec3{std::cos(tm), slope, std::sin(tm)}.Normalized();
        float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
        std::uint32_t a = b.Vertex({std::cos(t0) * 0.5f, -0.5f, std::sin(t0) * 0.5f}, n0, {u0, 0});
        std::uint32_t c = b.Vertex({std::cos(t1) * 0.5f, -0.5f, std::sin(t1) * 0.5f}, n1, {u1, 0});
        std::uint32_t apex = b.Vertex({0, 0.5f, 0}, nm, {(u0 + u1) * 0.5f, 1});
        b.Triangle(a, c, apex);
    }
    Disc(b, -0.5f, 0.5f, {0, -1, 0}, segments);
    return b.d;
}

MeshData MakePlane() {
    Builder b;
    Face(b, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, 5, 5, 10, 10);
    return b.d;
}

MeshData MakeQuad() {
    Builder b;
    Face(b, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, 0.5f, 0.5f);
    return b.d;
}

const std::map<std::string, MeshData, std::less<>>& Library() {
    static const std::map<std::string, MeshData, std::less<>> lib = {
        {"Cube", MakeCube()},
        {"Sphere", MakeSphere(k_PrimitiveSegments)},
        {"Cylinder", MakeCylinder(k_PrimitiveSegments)},
        {"Cone", MakeCone(k_PrimitiveSegments)},
        {"Capsule", MakeCapsule(k_PrimitiveSegments)},
        {"Plane", MakePlane()},
        {"Quad", MakeQuad()},
    };
    return lib;
}

bool IsRound(std::string_view name) {
    return name == "Sphere" || name == "Cylinder" || name == "Cone" || name == "Capsule";
}

}  // namespace

const MeshData* PrimitiveMeshData(std::string_view name) {
    const auto& lib = Library();
    auto it = lib.find(name);
    return it == lib.end() ? nullptr : &it->second;
}

const MeshData* PrimitiveMeshData(std::string_view name, int segments) {
    segments = std::clamp(segments, 3, k_PrimitiveSegments);
    if (segments == k_PrimitiveSegments || !IsRound(name)) return PrimitiveMeshData(name);
    // Built on first use; a handful of segment counts are ever asked for.
    static std::map<std::pair<std::string, int>, std::unique_ptr<MeshData>, std::less<>> coarse;
    auto key = std::make_pair(std::string(name), segments);
    auto it = coarse.find(key);
    if (it != coarse.end()) return it->second.get();
    MeshData d = name == "Sphere"     ? MakeSphere(segments)
                 : name == "Cylinder" ? MakeCylinder(segments)
                 : name == "Cone"     ? MakeCone(segments)
                                      : MakeCapsule(segments);
    return coarse.emplace(key, std::make_unique<MeshData>(std::move(d))).first->second.get();
}

const MeshData* BoxMeshData(int cellsX, int cellsY, int cellsZ) {
    cellsX = std::clamp(cellsX, 1, k_MaxBoxCells);
    cellsY = std::clamp(cellsY, 1, k_MaxBoxCells);
    cellsZ = std::clamp(cellsZ, 1, k_MaxBoxCells);
    if (cellsX == 1 && cellsY == 1 && cellsZ == 1) return PrimitiveMeshData("Cube");
    // Built on first use; the track's boxes come in a handful of lengths.
    static std::map<std::tuple<int, int, int>, std::unique_ptr<MeshData>> cut;
    auto key = std::make_tuple(cellsX, cellsY, cellsZ);
    auto it = cut.find(key);
    if (it != cut.end()) return it->second.get();
    return cut.emplace(key, std::make_unique<MeshData>(MakeCube(cellsX, cellsY, cellsZ))).first->second.get();
}

const std::vector<std::string>& PrimitiveMeshNames() {
    static const std::vector<std::string> names = {"Cube", "Sphere", "Cylinder", "Cone", "Capsule", "Plane", "Quad"};
    return names;
}

}  // namespace platform
