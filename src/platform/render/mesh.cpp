/*
 * Turns content fields or ready-made arrays into the vertex arrays that get drawn, and can free
 * those arrays and build them again. OnLoaded checks the raw arrays, fills their defaults, appends
 * each part and hands the result to SetBuilt; SetData takes the same last step for procedural
 * arrays. SetBuilt stores the data with its bounds, counts and version, which outlive the arrays.
 * ReleaseVertexData drops arrays that have a source, and data() has BuildFromSource repeat the
 * build, so both build paths must stay in step.
 */
#include "platform/render/mesh.h"

#include <cmath>

namespace platform {

RUNNER_REGISTER_TYPE(Mesh)

Bounds Bounds::FromPoints(const std::vector<Vec3>& points) {
    if (points.empty()) return {};
    Vec3 lo = points.front(), hi = points.front();
    for (const Vec3& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void MeshData::Clear() {
    positions.clear();
    normals.clear();
    colors.clear();
    uvs.clear();
    indices.clear();
}

// Needs `other` to have a normal, colour and uv for each position, as FillDefaults leaves them,
// and to be a separate object, since its size bounds the loop.
void MeshData::Append(const MeshData& other, const Mat4& m, Color tint) {
    // Taken before the loop adds vertices: with 24 already here, index 0 of `other` becomes 24.
    auto base = static_cast<std::uint32_t>(positions.size());
    // Normals go through the inverse transpose so that non-uniform scales keep them perpendicular.
    Mat4 inv = m.Inverse();
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(m.MultiplyPoint(other.positions[i]));
        Vec3 n = other.normals[i];
        Vec3 t{inv.m[0] * n.x + inv.m[1] * n.y + inv.m[2] * n.z, inv.m[4] * n.x + inv.m[5] * n.y + inv.m[6] * n.z,
               inv.m[8] * n.x + inv.m[9] * n.y + inv.m[10] * n.z};
        normals.push_back(t.Normalized());
        const Color& c = other.colors[i];
        colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
        uvs.push_back(other.uvs[i]);
    }
    // A mirroring scale (odd number of negative axes) turns triangles inside out: flip them back.
    float det = Vec3::Dot(Vec3::Cross({m.m[0], m.m[1], m.m[2]}, {m.m[4], m.m[5], m.m[6]}), {m.m[8], m.m[9], m.m[10]});
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        std::uint32_t a = other.indices[i] + base, b = other.indices[i + 1] + base, c = other.indices[i + 2] + base;
        // A scale of (-1, 1, 1) gives -1, so (0, 1, 2) is stored as (0, 2, 1).
        if (det < 0) std::swap(b, c);
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
}

// Vertices shared by faces get a blended normal, separate copies keep their own. Indices are not
// checked here, so they must already be below positions.size().
void ComputeNormals(MeshData& d) {
    d.normals.assign(d.positions.size(), Vec3{});
    for (std::size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        Vec3 a = d.positions[d.indices[i]], b = d.positions[d.indices[i + 1]], c = d.positions[d.indices[i + 2]];
        Vec3 n = Vec3::Cross(b - a, c - a);  // length is twice the area: larger faces weigh more
        for (int k = 0; k < 3; ++k) d.normals[d.indices[i + k]] += n;
    }
    for (Vec3& n : d.normals) {
        n = n.Normalized();
        if (n.SqrLength() == 0) n = Vec3::Up();
    }
}

void MeshPart::DescribeFields(FieldList<MeshPart>& f) {
    f.Add("primitive", &MeshPart::primitive);
    f.Add("position", &MeshPart::position);
    f.Add("rotation", &MeshPart::rotation);
    f.Add("scale", &MeshPart::scale);
    f.Add("color", &MeshPart::color);
}

void Mesh::DescribeFields(FieldList<Mesh>& f) {
    f.Inherit<Asset>();
    f.Add("parts", &Mesh::parts);
    f.Add("vertices", &Mesh::vertices);
    f.Add("normals", &Mesh::normals);
    f.Add("colors", &Mesh::colors);
    f.Add("uv", &Mesh::uv);
    f.Add("triangles", &Mesh::triangles).Range(0, 16777215);
}

namespace {
// An array of the wrong length is replaced whole: 3 colours for 4 positions become 4 whites.
// Afterwards the per-vertex arrays match in length, which Append relies on.
void FillDefaults(MeshData& d) {
    if (d.colors.size() != d.positions.size()) d.colors.assign(d.positions.size(), Color::White());
    if (d.uvs.size() != d.positions.size()) d.uvs.assign(d.positions.size(), Vec2{});
    if (d.normals.size() != d.positions.size())
        ComputeNormals(d);
    else
        for (Vec3& n : d.normals) n = n.Normalized();
}
}  // namespace

const MeshData& Mesh::data() const {
    if (m_DataReleased) {
        // Leaves m_Version alone, since the arrays come back the same and an uploaded copy still
        // holds.
        m_Data = BuildFromSource();
        m_DataReleased = false;
    }
    return m_Data;
}

bool Mesh::ReleaseVertexData() const {
    if (m_DataReleased || m_Data.positions.empty()) return false;
    // Procedural data cannot be built again; a clustered mesh holds none itself.
    const bool fromContent = !m_Procedural && (!parts.empty() || !vertices.empty());
    // A level counts as procedural because SetData filled it, yet m_LevelSource lets it be
    // rebuilt.
    if (!m_LevelSource && !fromContent) return false;
    // A fresh MeshData gives the memory back, where Clear would keep the capacity.
    m_Data = MeshData{};
    m_DataReleased = true;
    return true;
}

// Reads the content fields as they are now, so a change to them without Rebuild would give arrays
// that no longer fit the stored bounds and counts.
MeshData Mesh::BuildFromSource() const {
    MeshData built;
    if (m_LevelSource) {
        const std::vector<MeshPart>& source = m_LevelSource->parts;
        for (std::size_t i = 0; i < source.size() && i < m_LevelSegments.size(); ++i) {
            if (m_LevelSegments[i] == 0) continue;
            const MeshPart& p = source[i];
            const Mat4 m = Mat4::TRS(p.position, Quat::Euler(p.rotation), p.scale);
            built.Append(*PartMeshData(p, m, m_LevelSegments[i]), m, p.color);
        }
        FillDefaults(built);  // as SetData did
    } else {
        built.positions = vertices;
        built.normals = normals;
        built.colors = colors;
        built.uvs = uv;
        built.indices.assign(triangles.begin(), triangles.end());
        FillDefaults(built);
        for (const MeshPart& p : parts) {
            const Mat4 m = Mat4::TRS(p.position, Quat::Euler(p.rotation), p.scale);
            built.Append(*PartMeshData(p, m), m, p.color);
        }
    }
    built.positions.shrink_to_fit();
    built.normals.shrink_to_fit();
    built.colors.shrink_to_fit();
    built.uvs.shrink_to_fit();
    built.indices.shrink_to_fit();
    return built;
}

bool Mesh::OnLoaded(std::string& error) {
    MeshData built;
    const std::size_t n = vertices.size();
    if (!normals.empty() && normals.size() != n) {
        error = "normals has " + std::to_string(normals.size()) + " entries for " + std::to_string(n) + " vertices";
        return false;
    }
    if (!colors.empty() && colors.size() != n) {
        error = "colors has " + std::to_string(colors.size()) + " entries for " + std::to_string(n) + " vertices";
        return false;
    }
    if (!uv.empty() && uv.size() != n) {
        error = "uv has " + std::to_string(uv.size()) + " entries for " + std::to_string(n) + " vertices";
        return false;
    }
    if (triangles.size() % 3 != 0) {
        error = "triangles has " + std::to_string(triangles.size()) + " indices, not a multiple of 3";
        return false;
    }
    // Must pass before FillDefaults, as ComputeNormals looks positions up by these indices
    // unchecked. With 4 vertices, 3 passes and 4 is refused.
    for (int i : triangles) {
        if (i < 0 || static_cast<std::size_t>(i) >= n) {
            error = "triangle index " + std::to_string(i) + " is out of range (" + std::to_string(n) + " vertices)";
            return false;
        }
    }
    built.positions = vertices;
    built.normals = normals;
    built.colors = colors;
    built.uvs = uv;
    built.indices.assign(triangles.begin(), triangles.end());
    // Has to run before parts are appended: 4 raw vertices without colours plus 24 from a part
    // would have 24 colours for 28 positions, and all tints would be reset to white.
    FillDefaults(built);

    for (std::size_t i = 0; i < parts.size(); ++i) {
        const MeshPart& p = parts[i];
        const Mat4 m = Mat4::TRS(p.position, Quat::Euler(p.rotation), p.scale);
        const MeshData* prim = PartMeshData(p, m);
        if (!prim) {
            error = "parts/" + std::to_string(i) + ": unknown primitive \"" + p.primitive + "\"";
            return false;
        }
        built.Append(*prim, m, p.color);
    }
    // Order matters: BuildClusters reads the bounds set here, gives up while m_Procedural is set,
    // and adds to m_Clusters, which DropDerived empties first. Until this line a failure leaves
    // the mesh untouched.
    SetBuilt(std::move(built));
    m_Procedural = false;
    DropDerived();
    BuildClusters();
    // The clusters hold the triangles now; only the figures of the whole stay.
    if (!m_Clusters.empty()) m_Data = MeshData{};
    return true;
}

void Mesh::SetBuilt(MeshData data) {
    m_Data = std::move(data);
    // Left set, this flag would make data() overwrite the new arrays with a rebuild.
    m_DataReleased = false;
    // Built by appending: give back what the arrays grew past their size.
    m_Data.positions.shrink_to_fit();
    m_Data.normals.shrink_to_fit();
    m_Data.colors.shrink_to_fit();
    m_Data.uvs.shrink_to_fit();
    m_Data.indices.shrink_to_fit();
    m_Bounds = Bounds::FromPoints(m_Data.positions);
    m_VertexCount = static_cast<int>(m_Data.positions.size());
    m_TriangleCount = static_cast<int>(m_Data.indices.size() / 3);
    ++m_Version;
}

void Mesh::SetData(MeshData data) {
    FillDefaults(data);
    SetBuilt(std::move(data));
    // Procedural data no longer matches the parts: no levels, no clusters.
    m_Procedural = true;
    // BuildLevels sets the source after calling SetData, because it is cleared here.
    m_LevelSource = nullptr;
    m_LevelSegments.clear();
    // Destroys the owned levels and clusters, so references to them from DetailFor or clusters()
    // end here.
    DropDerived();
}

}  // namespace platform
