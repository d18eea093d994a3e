// Levels of detail and clusters of part meshes (see mesh.h).
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "platform/core/log.h"
#include "platform/render/mesh.h"

namespace platform {

namespace {

// Segment counts a coarser round part may get (the finest is k_PrimitiveSegments).
constexpr int k_SegmentSteps[] = {4, 6, 8, 10, 12, 16, 20};

// Radius of a part's primitive in mesh units (the primitives are about one unit across).
float PartRadius(const MeshPart& p) {
    return 0.5f * std::max(std::abs(p.scale.x), std::max(std::abs(p.scale.y), std::abs(p.scale.z)));
}

// Radius of the circle a round part's segments go around, in mesh units: a
// cylinder's or cone's segments only shape its cross-section (x and z), so a
// thin pole's length asks for no more of them; a sphere or capsule is curved
// along y too, where its rings follow the segments.
float RoundRadius(const MeshPart& p) {
    if (p.primitive == "Cylinder" || p.primitive == "Cone") return 0.5f * std::max(std::abs(p.scale.x), std::abs(p.scale.z));
    return PartRadius(p);
}

// The fewest segments whose polygon stays within the tolerance of a circle of
// `radiusPixels`: the gap at a side's middle is r (1 - cos(pi / n)).
int SegmentsFor(float radiusPixels) {
    const float tolerance = Mesh::k_DetailTolerance;
    if (radiusPixels <= tolerance) return k_SegmentSteps[0];
    const float needed = math::k_Pi / std::acos(1.0f - tolerance / radiusPixels);
    for (int n : k_SegmentSteps)
        if (n >= needed) return n;
    return k_PrimitiveSegments;
}

// Parts whose radius on screen is below this many pixels are left out.
constexpr float k_SmallestPixels = 0.5f;

// Each level serves screen sizes down to 1/sqrt(2) of the one before: halving
// steps would draw a part up to twice as finely as its size on screen needs.
float LevelPixelsPerUnit(int level) { return 512.0f * std::exp2(-0.5f * static_cast<float>(level)); }

// Whether a part reaches further across or along than a cluster's cell. Such
// parts (a road, a kerb, a fence rail running the whole street) go into a
// cluster of their own: in the cell of their centre they would stretch that
// cell's bounds over the whole mesh, so the cell would never be culled and
// its small parts would always be drawn as finely as the nearest point of the road.
bool SpansCells(const MeshPart& p) {
    // The primitives never change: their bounds are worked out once each.
    static std::map<const MeshData*, Bounds> s_PrimitiveBounds;
    const MeshData* prim = PrimitiveMeshData(p.primitive);
    if (!prim) return false;
    auto found = s_PrimitiveBounds.find(prim);
    if (found == s_PrimitiveBounds.end()) found = s_PrimitiveBounds.emplace(prim, Bounds::FromPoints(prim->positions)).first;
    const Bounds& b = found->second;
    const Mat4 m = Mat4::TRS(p.position, Quat::Euler(p.rotation), p.scale);
    // The part's box turned into the mesh: its reach along x and z.
    const Vec3 e = b.extents;
    const float reachX = std::abs(m.m[0]) * e.x + std::abs(m.m[4]) * e.y + std::abs(m.m[8]) * e.z;
    const float reachZ = std::abs(m.m[2]) * e.x + std::abs(m.m[6]) * e.y + std::abs(m.m[10]) * e.z;
    return 2 * reachX > Mesh::k_ClusterSize || 2 * reachZ > Mesh::k_ClusterSize;
}

}  // namespace

const MeshData* PartMeshData(const MeshPart& part, const Mat4& m, int segments) {
    if (part.primitive != "Cube") return PrimitiveMeshData(part.primitive, segments);
    // The bend goes with the distance ahead, along z (the way the track and its
    // camera run): each edge of the unit cube turned into the mesh is cut by
    // its reach along z, in cells. Across the track the bend is the same
    // everywhere, so a wide box is not cut across.
    int cells[3];
    for (int axis = 0; axis < 3; ++axis) {
        const float reach = std::abs(m.m[4 * axis + 2]);
        // A hair under a whole number of cells is that many, not one more.
        cells[axis] = std::max(1, static_cast<int>(std::ceil(reach / Mesh::k_ClusterSize - 1e-4f)));
    }
    return BoxMeshData(cells[0], cells[1], cells[2]);
}

void Mesh::DropDerived() {
    for (auto& l : m_Levels) l.reset();
    m_LevelOf.fill(nullptr);
    m_LevelsBuilt = false;
    m_Clusters.clear();
}

void Mesh::PrepareLevels() {
    if (m_LevelsBuilt) return;
    m_LevelsBuilt = true;
    for (auto& c : m_Clusters) c->PrepareLevels();
    BuildLevels();
}

void Mesh::BuildLevels() {
    if (m_Procedural || parts.empty() || !vertices.empty() || !m_Clusters.empty()) return;
    // Segments of each part at each level (0: left out); a level equal to the
    // finer one shares its mesh, and one equal to the finest is this mesh.
    std::vector<int> previous, current(parts.size());
    const std::vector<int> finest = [&] {
        std::vector<int> f(parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i)
            f[i] = PrimitiveMeshData(parts[i].primitive, 3) == PrimitiveMeshData(parts[i].primitive) ? 1 : k_PrimitiveSegments;
        return f;
    }();
    for (int level = 0; level < k_Levels; ++level) {
        const float ppu = LevelPixelsPerUnit(level);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const float radiusPixels = PartRadius(parts[i]) * ppu;
            const bool round = finest[i] == k_PrimitiveSegments;
            current[i] = radiusPixels < k_SmallestPixels ? 0 : round ? SegmentsFor(RoundRadius(parts[i]) * ppu) : 1;
        }
        if (current == finest) {
            m_LevelOf[level] = this;
        } else if (level > 0 && current == previous) {
            m_LevelOf[level] = m_LevelOf[level - 1];
        } else {
            MeshData d;
            for (std::size_t i = 0; i < parts.size(); ++i) {
                if (current[i] == 0) continue;
                const MeshPart& p = parts[i];
                const Mat4 m = Mat4::TRS(p.position, Quat::Euler(p.rotation), p.scale);
                d.Append(*PartMeshData(p, m, current[i]), m, p.color);
            }
            auto m = std::make_unique<Mesh>();
            m->m_Clustered = true;
            m->SetData(std::move(d));
            // It can build its arrays again from this mesh's parts once a GPU holds them.
            m->m_LevelSource = this;
            m->m_LevelSegments = current;
            m_LevelOf[level] = m.get();
            m_Levels[level] = std::move(m);
        }
        previous = current;
    }
}

std::vector<const Mesh*> Mesh::LevelMeshes() const {
    std::vector<const Mesh*> meshes{this};
    for (const auto& level : m_Levels)
        if (level) meshes.push_back(level.get());
    return meshes;
}

Mesh& Mesh::DetailFor(float pixelsPerUnit) {
    if (!m_LevelsBuilt) PrepareLevels();
    if (!m_LevelOf[0] || !(pixelsPerUnit < LevelPixelsPerUnit(0))) return *this;
    // The coarsest level still fine enough: level k serves up to 512 / 2^(k/2) pixels per unit.
    int level = 0;
    while (level + 1 < k_Levels && LevelPixelsPerUnit(level + 1) >= pixelsPerUnit) ++level;
    return *m_LevelOf[level];
}

void Mesh::BuildClusters() {
    if (m_Clustered || m_Procedural || parts.size() < 2 || !vertices.empty()) return;
    const Vec3 size = m_Bounds.size();
    if (size.x <= k_ClusterSize && size.z <= k_ClusterSize) return;
    // Parts by the horizontal cell their centre stands in, each cell a mesh;
    // the parts larger than a cell together in one more.
    constexpr std::pair<int, int> k_Spanning{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    std::map<std::pair<int, int>, std::vector<MeshPart>> cells;
    for (const MeshPart& p : parts) {
        if (SpansCells(p)) {
            cells[k_Spanning].push_back(p);
            continue;
        }
        const int cx = static_cast<int>(std::floor(p.position.x / k_ClusterSize));
        const int cz = static_cast<int>(std::floor(p.position.z / k_ClusterSize));
        cells[{cx, cz}].push_back(p);
    }
    if (cells.size() < 2) return;
    for (auto& [cell, cellParts] : cells) {
        auto m = std::make_unique<Mesh>();
        m->m_Clustered = true;
        m->parts = std::move(cellParts);
        std::string error;
        if (!m->OnLoaded(error)) {  // cannot happen: the whole mesh was built from the same parts
            Log::Error("[render] Unable to split mesh " + address() + ": " + error);
            m_Clusters.clear();
            return;
        }
        m_Clusters.push_back(std::move(m));
    }
}

}  // namespace platform
