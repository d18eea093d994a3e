// Meshes: the vertex data every renderer draws, as a data asset.
//
// A mesh is built from content in two ways, which may be combined:
//   - "parts": primitives ("Cube", "Sphere", "Cylinder", "Cone", "Capsule",
//     "Plane", "Quad") each placed with a position, rotation (Euler degrees)
//     and scale and tinted with a vertex colour, merged into one mesh, so
//     characters, obstacles and pickups can be modelled in a data file:
//       {"address": "CoinMesh", "asset": {"type": "Mesh", "parts": [
//          {"primitive": "Cylinder", "rotation": [90, 0, 0], "scale": [0.6, 0.05, 0.6],
//           "color": "#ffd700"}]}}
//   - raw arrays "vertices", "normals", "colors", "uv", "triangles" (missing
//     normals are computed, missing colours are white, missing uvs zero).
// The built-in primitives are also whole meshes at the addresses "Cube",
// "Sphere", ... (registered with the asset loader; see RenderingSystem::BuiltinMesh).
//
// Conventions: left-handed, y up, z forward; a triangle (a, b, c) faces the
// side its normal points to: Cross(b - a, c - a) points outward (clockwise
// seen from the front). Built data is immutable except through SetData /
// Rebuild, which bump version() so a GPU backend re-uploads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace platform {

// Axis-aligned box given by its centre and half sizes.
struct Bounds {
    Vec3 center;
    Vec3 extents;  // half size on each axis, never negative
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    // The smallest box holding every point (an empty list gives a zero box at the origin).
    static Bounds FromPoints(const std::vector<Vec3>& points);
};

// Vertex arrays of a built mesh; every per-vertex array has positions.size() entries.
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;    // unit length
    std::vector<Color> colors;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;  // three per triangle
    void Clear();
    // Appends `other` transformed by `m` (normals by its inverse transpose) and tinted by `tint`.
    void Append(const MeshData& other, const Mat4& m, Color tint);
};

// One primitive of a composite mesh.
struct MeshPart {
    std::string primitive = "Cube";
    Vec3 position;
    Vec3 rotation;  // Euler angles, degrees
    Vec3 scale{1, 1, 1};
    Color color = Color::White();
    static void DescribeFields(FieldList<MeshPart>& f);
};

class Mesh : public Asset {
public:
    // --- content fields (read from JSON; call Rebuild after changing them in code)
    std::vector<MeshPart> parts;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Color> colors;
    std::vector<Vec2> uv;
    std::vector<int> triangles;
    static void DescribeFields(FieldList<Mesh>& f);

    // Builds the vertex data from the content fields (the loader calls it);
    // false with `error` set when an array has the wrong length, an index is
    // out of range or a primitive name is unknown. The old data is kept then.
    bool OnLoaded(std::string& error) override;
    bool Rebuild(std::string& error) { return OnLoaded(error); }
    // Replaces the built data directly (procedural meshes); normals are
    // computed when absent, colours default to white and uvs to zero.
    void SetData(MeshData data);

    const MeshData& data() const { return m_Data; }
    const Bounds& bounds() const { return m_Bounds; }
    int vertexCount() const { return static_cast<int>(m_Data.positions.size()); }
    int triangleCount() const { return static_cast<int>(m_Data.indices.size() / 3); }
    // Bumped on every change of the built data.
    std::uint32_t version() const { return m_Version; }

private:
    MeshData m_Data;
    Bounds m_Bounds;
    std::uint32_t m_Version = 0;
};

// The vertex data of a built-in primitive by name, or null when there is no
// such primitive. Built once per process and never changed.
const MeshData* PrimitiveMeshData(std::string_view name);
// The names of the built-in primitives.
const std::vector<std::string>& PrimitiveMeshNames();
// Fills in smooth normals from the triangles (area weighted); used when a mesh has none.
void ComputeNormals(MeshData& data);

}  // namespace platform
