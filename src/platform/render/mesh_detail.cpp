// Levels of detail and clusters of part meshes (see mesh.h).
#include <algorithm>
#include <cmath>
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

float LevelPixelsPerUnit(int level) { return 512.0f / static_cast<float>(1 << level); }

}  // namespace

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
            current[i] = radiusPixels < k_SmallestPixels ? 0 : round ? SegmentsFor(radiusPixels) : 1;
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
                d.Append(*PrimitiveMeshData(p.primitive, current[i]), Mat4::TRS(p.position, Quat::Euler(p.rotation), p.scale),
                         p.color);
            }
            auto m = std::make_unique<Mesh>();
            m->m_Clustered = true;
            m->SetData(std::move(d));
            m_LevelOf[level] = m.get();
            m_Levels[level] = std::move(m);
        }
        previous = current;
    }
}

Mesh& Mesh::DetailFor(float pixelsPerUnit) {
    if (!m_LevelsBuilt) PrepareLevels();
    if (!m_LevelOf[0] || !(pixelsPerUnit < LevelPixelsPerUnit(0))) return *this;
    // The coarsest level still fine enough: level k serves up to 512 / 2^k pixels per unit.
    int level = 0;
    while (level + 1 < k_Levels && LevelPixelsPerUnit(level + 1) >= pixelsPerUnit) ++level;
    return *m_LevelOf[level];
}

void Mesh::BuildClusters() {
    if (m_Clustered || m_Procedural || parts.size() < 2 || !vertices.empty()) return;
    const Vec3 size = m_Bounds.size();
    if (size.x <= k_ClusterSize && size.z <= k_ClusterSize) return;
    // Parts by the horizontal cell their centre stands in; each cell a mesh.
    std::map<std::pair<int, int>, std::vector<MeshPart>> cells;
    for (const MeshPart& p : parts) {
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
