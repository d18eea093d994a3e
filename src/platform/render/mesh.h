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
// Drawing them cheaply: a mesh built only from parts is also kept at coarser
// levels of detail (its round parts with fewer segments, for where it is seen
// small), and one that spans more than k_ClusterSize is kept as clusters of
// parts grouped by where they stand, so that the renderer culls and details
// each on its own (a long street seen from one end is near at one end only).
//
// Conventions: left-handed, y up, z forward; a triangle (a, b, c) faces the
// side its normal points to: Cross(b - a, c - a) points outward (clockwise
// seen from the front). Built data is immutable except through SetData /
// Rebuild, which bump version() so a GPU backend re-uploads.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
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

    // The built data; empty for a mesh split into clusters, whose clusters hold
    // it. Built again here when ReleaseVertexData freed it.
    const MeshData& data() const;
    // Frees the built vertex arrays when they can be built again from what the
    // mesh was made of (its parts or raw arrays; a level's choice of segments
    // for its mesh's parts); data() builds the very same arrays again when
    // asked. A GPU backend calls it once it holds its own copy, so a window
    // keeps each mesh once. True when freed; data set by SetData is kept.
    bool ReleaseVertexData() const;
    const Bounds& bounds() const { return m_Bounds; }
    // Of the whole mesh (clusters together).
    int vertexCount() const { return m_VertexCount; }
    int triangleCount() const { return m_TriangleCount; }
    // Bumped on every change of the built data.
    std::uint32_t version() const { return m_Version; }

    // --- levels of detail and clusters (meshes built from parts only) ------------
    // Horizontal size of a cluster's cell, in mesh units; a mesh whose bounds are
    // wider or longer than this is split.
    static constexpr float k_ClusterSize = 8;
    // How far, in pixels, a coarser level's outline may stray from the finest.
    static constexpr float k_DetailTolerance = 4.0f;
    // Builds the levels below if they are not yet (the renderer asks when a
    // window will draw the mesh; headless they are never needed).
    void PrepareLevels();
    // This mesh as drawn where one mesh unit covers `pixelsPerUnit` pixels on
    // screen: each round part with the fewest segments that keep its outline
    // within k_DetailTolerance, and parts smaller than a pixel left out.
    // Itself when seen large and for raw vertex meshes. Levels not prepared
    // yet are built on this first call (sharing what they have in common).
    Mesh& DetailFor(float pixelsPerUnit);
    // The clusters of a large part mesh (empty for others); each is a mesh of
    // its own with its own bounds and levels, together the same triangles as this one.
    const std::vector<std::unique_ptr<Mesh>>& clusters() const { return m_Clusters; }
    // Every mesh DetailFor can give, finest first: this one and the coarser
    // levels it owns (only this one before PrepareLevels).
    std::vector<const Mesh*> LevelMeshes() const;

private:
    static constexpr int k_Levels = 15;  // level k serves up to 512 / 2^(k/2) pixels per unit (down to 4)
    void BuildClusters();
    void BuildLevels();
    void DropDerived();

    void SetBuilt(MeshData data);

    // The arrays as built from the content fields (or, for a level, from
    // m_LevelOf's parts with m_LevelSegments), as OnLoaded and BuildLevels make them.
    MeshData BuildFromSource() const;

    mutable MeshData m_Data;
    mutable bool m_DataReleased = false;  // m_Data freed by ReleaseVertexData
    const Mesh* m_LevelSource = nullptr;  // a level: the mesh whose parts it draws
    std::vector<int> m_LevelSegments;     // a level: segments per part of m_LevelSource (0: left out)
    int m_VertexCount = 0, m_TriangleCount = 0;
    bool m_LevelsBuilt = false;
    Bounds m_Bounds;
    std::uint32_t m_Version = 0;
    bool m_Clustered = false;  // a cluster or level itself: never split again
    bool m_Procedural = false; // data set by SetData: the parts no longer describe it
    std::array<std::unique_ptr<Mesh>, k_Levels> m_Levels;  // the levels this mesh owns
    std::array<Mesh*, k_Levels> m_LevelOf{};  // the mesh of each level (this, owned, or a finer one); null: no levels
    std::vector<std::unique_ptr<Mesh>> m_Clusters;
};

// Segments around the axis of the finest round primitives.
constexpr int k_PrimitiveSegments = 24;

// The vertex data of a built-in primitive by name, or null when there is no
// such primitive. Built once per process and never changed.
const MeshData* PrimitiveMeshData(std::string_view name);
// The same primitive with `segments` around its axis (clamped to 3..k_PrimitiveSegments)
// when it is round, the ordinary one otherwise; built on first use, then kept.
const MeshData* PrimitiveMeshData(std::string_view name, int segments);
// Most cells a face of a cut box is split into along one axis.
constexpr int k_MaxBoxCells = 64;
// The unit cube with its faces cut into `cellsX`, `cellsY` and `cellsZ` cells
// along each axis (each clamped to 1..k_MaxBoxCells): the same box, with
// vertices along its length. 1, 1, 1 is the plain "Cube".
const MeshData* BoxMeshData(int cellsX, int cellsY, int cellsZ);
// The vertex data a part placed by `transform` is built from: its primitive,
// with `segments` around its axis when round. A box longer along z (the way
// the track runs) than a cluster's cell is cut into cells no longer than that
// along it: the curved world bends each vertex down with its distance ahead,
// so a road with vertices at its ends only would be drawn as a straight chord
// under the bend, stepping away from the next one. Null for an unknown primitive.
const MeshData* PartMeshData(const MeshPart& part, const Mat4& transform, int segments = k_PrimitiveSegments);
// The names of the built-in primitives.
const std::vector<std::string>& PrimitiveMeshNames();
// Fills in smooth normals from the triangles (area weighted); used when a mesh has none.
void ComputeNormals(MeshData& data);

}  // namespace platform
