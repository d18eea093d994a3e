// Pins down the mesh data the renderers draw: the built-in primitives have
// the documented sizes, outward normals and triangles that face their
// normals; composite meshes merge their parts with each part's placement and
// colour; raw arrays are checked and completed.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/render/rendering_system.h"
#include "platform/runtime/engine.h"
#include "support/math_expect.h"

using namespace platform;

namespace {

using testing_support::ExpectNear;

// One row of the primitive table. The name is both the key passed to PrimitiveMeshData and the
// suffix of the generated test's name, so it must be unique and hold only letters, digits or
// underscores.
struct PrimitiveCase {
    const char* name;
    Vec3 extents;   // expected half size
    bool closed;    // every normal points away from the centre
};

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveCase> {};

// Checks the array sizes first, because the loops further down index normals by vertex and read
// indices three at a time without testing again.
TEST_P(PrimitiveMeshTest, HasDocumentedBoundsAndFacesItsNormals) {
    const PrimitiveCase& c = GetParam();
    const MeshData* d = PrimitiveMeshData(c.name);
    ASSERT_NE(d, nullptr);
    // An empty index list would pass the multiple-of-3 check and skip the winding loop, so
    // emptiness is ruled out on its own.
    ASSERT_GT(d->indices.size(), 0u);
    ASSERT_EQ(d->indices.size() % 3, 0u);
    ASSERT_EQ(d->normals.size(), d->positions.size());
    ASSERT_EQ(d->colors.size(), d->positions.size());
    ASSERT_EQ(d->uvs.size(), d->positions.size());

    Bounds b = Bounds::FromPoints(d->positions);
    ExpectNear(b.center, {0, 0, 0});
    ExpectNear(b.extents, c.extents);

    for (const Vec3& n : d->normals) EXPECT_NEAR(n.Length(), 1.0f, 1e-4f);
    // Flat meshes are left out because they pass through the origin: on the Plane a normal of (0,
    // 1, 0) dotted with a position at y = 0 gives 0, which the strict comparison would reject.
    if (c.closed) {
        for (std::size_t i = 0; i < d->positions.size(); ++i)
            EXPECT_GT(Vec3::Dot(d->normals[i], d->positions[i]), 0.0f) << c.name << " vertex " << i;
    }
    // Every triangle is wound to face the way its vertices' normals point.
    for (std::size_t i = 0; i < d->indices.size(); i += 3) {
        std::uint32_t a = d->indices[i], bb = d->indices[i + 1], cc = d->indices[i + 2];
        // Stops the test before an index past the end is used to read positions and normals.
        ASSERT_LT(std::max({a, bb, cc}), d->positions.size());
        // The cross product of two edges points to the side the triangle is wound to face. A
        // triangle with no area gives zero and so fails the check as well.
        Vec3 cross = Vec3::Cross(d->positions[bb] - d->positions[a], d->positions[cc] - d->positions[a]);
        // Summing the three corner normals gives one direction to compare with, even where the
        // corners of a curved surface point different ways.
        Vec3 n = d->normals[a] + d->normals[bb] + d->normals[cc];
        EXPECT_GT(Vec3::Dot(cross, n), 0.0f) << c.name << " triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Builtins, PrimitiveMeshTest,
                         ::testing::Values(PrimitiveCase{"Cube", {0.5f, 0.5f, 0.5f}, true},
                                           PrimitiveCase{"Sphere", {0.5f, 0.5f, 0.5f}, true},
                                           PrimitiveCase{"Cylinder", {0.5f, 1.0f, 0.5f}, true},
                                           PrimitiveCase{"Cone", {0.5f, 0.5f, 0.5f}, true},
                                           PrimitiveCase{"Capsule", {0.5f, 1.0f, 0.5f}, true},
                                           PrimitiveCase{"Plane", {5.0f, 0.0f, 5.0f}, false},
                                           PrimitiveCase{"Quad", {0.5f, 0.5f, 0.0f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveMesh, FlatOnesFaceTheirDocumentedSide) {
    for (const Vec3& n : PrimitiveMeshData("Plane")->normals) ExpectNear(n, {0, 1, 0});
    for (const Vec3& n : PrimitiveMeshData("Quad")->normals) ExpectNear(n, {0, 0, -1});
    EXPECT_EQ(PrimitiveMeshData("Teapot"), nullptr);
}

// Ties the two lookups together: each listed name must give a Mesh with as many vertices as the
// raw data of that name. An unknown name gives null from both, but the rendering system also logs
// an error naming it.
TEST(PrimitiveMesh, EngineHandsOutEveryBuiltinAsAMesh) {
    Engine engine;
    for (const std::string& name : PrimitiveMeshNames()) {
        Mesh* m = RenderingSystem::Get().BuiltinMesh(name);
        ASSERT_NE(m, nullptr) << name;
        EXPECT_EQ(m->vertexCount(), static_cast<int>(PrimitiveMeshData(name)->positions.size()));
    }
    // Created before the failing lookup so that it is in place when the error is logged.
    LogCapture log;
    EXPECT_EQ(RenderingSystem::Get().BuiltinMesh("Teapot"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Teapot"));
}

TEST(CompositeMesh, MergesPartsWithTheirPlacementAndColour) {
    Mesh mesh;
    MeshPart body;
    body.primitive = "Cube";
    body.position = {0, 1, 0};
    body.scale = {2, 1, 4};
    body.color = Color::Red();
    MeshPart wheel;
    wheel.primitive = "Cylinder";
    wheel.position = {3, 0, 0};
    wheel.rotation = {0, 0, 90};  // lies along x: its 2-unit height now spans x 2..4
    wheel.scale = {1, 1, 1};
    wheel.color = Color::Blue();
    mesh.parts = {body, wheel};
    std::string error;
    ASSERT_TRUE(mesh.OnLoaded(error)) << error;

    const MeshData& cube = *PrimitiveMeshData("Cube");
    const MeshData& cyl = *PrimitiveMeshData("Cylinder");
    ASSERT_EQ(mesh.vertexCount(), static_cast<int>(cube.positions.size() + cyl.positions.size()));
    EXPECT_EQ(mesh.triangleCount(), static_cast<int>((cube.indices.size() + cyl.indices.size()) / 3));

    // The cube spans x -1..1, y 0.5..1.5, z -2..2; the wheel x 2..4, y and z -0.5..0.5.
    ExpectNear(mesh.bounds().min(), {-1, -0.5f, -2});
    // Here x = 4 comes from the wheel while y = 1.5 and z = 2 come from the cube, so bounds that
    // left out either part would fail.
    ExpectNear(mesh.bounds().max(), {4, 1.5f, 2});

    const MeshData& d = mesh.data();
    // Parts are merged in the order listed, so vertices below nc belong to the cube and the rest
    // to the wheel. The loops below depend on this split.
    std::size_t nc = cube.positions.size();
    for (std::size_t i = 0; i < d.positions.size(); ++i) {
        EXPECT_EQ(d.colors[i], i < nc ? Color::Red() : Color::Blue());
        // The cube's scale of (2, 1, 4) would stretch or shrink its normals if they were not
        // brought back to unit length.
        EXPECT_NEAR(d.normals[i].Length(), 1.0f, 1e-4f);
    }
    // Second part's indices point at its own vertices.
    for (std::size_t i = cube.indices.size(); i < d.indices.size(); ++i) EXPECT_GE(d.indices[i], nc);
    // The cube's faces keep their directions under the non-uniform scale.
    for (std::size_t i = 0; i < nc; ++i) ExpectNear(d.normals[i], cube.normals[i]);
    // The wheel's cap normals now point along x, its new axis.
    int capNormals = 0;
    // Caps face both ways along the axis, hence the absolute value. A quarter turn about z carries
    // y onto x, so this count must equal the number of normals along y in the untouched cylinder.
    for (std::size_t i = nc; i < d.positions.size(); ++i)
        if (std::fabs(std::fabs(d.normals[i].x) - 1) < 1e-4f) ++capNormals;
    int cylCaps = 0;
    for (const Vec3& n : cyl.normals)
        if (std::fabs(std::fabs(n.y) - 1) < 1e-4f) ++cylCaps;
    // Compared with a count taken from the source mesh, so the test holds however many segments
    // the cylinder has.
    EXPECT_EQ(capNormals, cylCaps);
}

// A scale of -1 on one axis reverses the winding of each triangle, so the merge has to swap it
// back or the faces would point inwards.
TEST(CompositeMesh, MirroredPartStillFacesOutwards) {
    Mesh mesh;
    MeshPart p;
    p.primitive = "Cube";
    p.scale = {-1, 1, 1};
    mesh.parts = {p};
    std::string error;
    ASSERT_TRUE(mesh.OnLoaded(error)) << error;
    const MeshData& d = mesh.data();
    for (std::size_t i = 0; i < d.indices.size(); i += 3) {
        Vec3 a = d.positions[d.indices[i]], b = d.positions[d.indices[i + 1]], c = d.positions[d.indices[i + 2]];
        // The cube is centred on the origin, so a triangle's centroid is itself an outward
        // direction. The check uses winding alone and does not read the stored normals.
        Vec3 centre = (a + b + c) / 3.0f;
        EXPECT_GT(Vec3::Dot(Vec3::Cross(b - a, c - a), centre), 0.0f);
    }
}

TEST(RawMesh, ComputesMissingNormalsAndDefaults) {
    Mesh mesh;
    // One triangle on the xz plane, wound to face up.
    mesh.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // The edges from vertex 0 are (0, 0, 1) and (1, 0, 0); their cross product is (0, 1, 0), the
    // normal expected below.
    mesh.triangles = {0, 1, 2};
    std::string error;
    ASSERT_TRUE(mesh.OnLoaded(error)) << error;
    for (const Vec3& n : mesh.data().normals) ExpectNear(n, {0, 1, 0});
    // Colours and uvs were not given either, yet both must come out with one entry per vertex.
    for (const Color& c : mesh.data().colors) EXPECT_EQ(c, Color::White());
    EXPECT_EQ(mesh.data().uvs.size(), 3u);
    EXPECT_EQ(mesh.triangleCount(), 1);
}

// A row holds the arrays put on a mesh that has already loaded well. Empty normals or colors mean
// "not given" and are valid, so each row breaks just one thing, and fragment is text the error
// must contain.
struct BadRaw {
    const char* what;
    std::vector<Vec3> normals;
    std::vector<Color> colors;
    // Signed, so that a row can hold -1, which must be reported as out of range and not wrap to a
    // huge unsigned index.
    std::vector<int> triangles;
    std::vector<MeshPart> parts;
    const char* fragment;
};

TEST(RawMesh, RejectsInconsistentArraysAndKeepsOldData) {
    MeshPart teapot;
    teapot.primitive = "Teapot";
    const std::vector<BadRaw> cases = {
        {"short normals", {{0, 1, 0}}, {}, {0, 1, 2}, {}, "normals"},
        {"long colours", {}, {Color::Red(), Color::Red(), Color::Red(), Color::Red()}, {0, 1, 2}, {}, "colors"},
        {"index out of range", {}, {}, {0, 1, 3}, {}, "out of range"},
        {"negative index", {}, {}, {0, -1, 2}, {}, "out of range"},
        {"partial triangle", {}, {}, {0, 1}, {}, "multiple of 3"},
        {"unknown primitive", {}, {}, {0, 1, 2}, {teapot}, "Teapot"},
    };
    for (const BadRaw& c : cases) {
        // A fresh mesh for each row, loaded once with good data, so there is something to keep and
        // no row affects the next.
        Mesh mesh;
        mesh.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
        mesh.triangles = {0, 1, 2};
        std::string error;
        ASSERT_TRUE(mesh.OnLoaded(error));
        // Taken after the good load; a rejected load must leave it unchanged, as nothing was
        // replaced.
        auto version = mesh.version();
        mesh.normals = c.normals;
        mesh.colors = c.colors;
        mesh.triangles = c.triangles;
        mesh.parts = c.parts;
        EXPECT_FALSE(mesh.OnLoaded(error)) << c.what;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.what << ": " << error;
        // Still the triangle of the first load, although the source arrays now hold the bad
        // values: the partial row has only two indices, which would make no whole triangle.
        EXPECT_EQ(mesh.triangleCount(), 1) << c.what;
        EXPECT_EQ(mesh.version(), version) << c.what;
    }
}

}  // namespace
