// Pins down how the renderer spares work it cannot show: part meshes at
// coarser levels of detail the smaller they are seen, large part meshes split
// into clusters culled one by one, nothing listed past the fog's end, opaque
// batches drawn near to far, the seen clusters of one renderer batched
// together, and the headless count (no lists built) giving the figures the
// lists would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "platform/render/rendering_system.h"
#include "platform/runtime/engine.h"

using namespace platform;

// A named namespace: the tests build in unity batches with their neighbours.
namespace rendering_detail_test {

constexpr float k_Step = 1.0f / 60;

MeshPart Part(const char* primitive, Vec3 position, Vec3 scale) {
    MeshPart p;
    p.primitive = primitive;
    p.position = position;
    p.scale = scale;
    return p;
}

std::unique_ptr<Mesh> PartMesh(std::vector<MeshPart> parts) {
    auto mesh = std::make_unique<Mesh>();
    mesh->parts = std::move(parts);
    std::string error;
    EXPECT_TRUE(mesh->OnLoaded(error)) << error;
    return mesh;
}

Camera* MakeForwardCamera() {
    SceneObject* o = CreateObject("Camera");
    o->transform().SetPosition({0, 2, -10});  // looking along +z
    return o->AddComponent<Camera>();
}

void ExpectNearBounds(const Bounds& a, const Bounds& b, const std::string& what) {
    for (const auto& [p, q] : {std::pair{a.min(), b.min()}, std::pair{a.max(), b.max()}}) {
        EXPECT_NEAR(p.x, q.x, 1e-4f) << what;
        EXPECT_NEAR(p.y, q.y, 1e-4f) << what;
        EXPECT_NEAR(p.z, q.z, 1e-4f) << what;
    }
}

MeshRenderer* Draw(Mesh* mesh, Vec3 position) {
    SceneObject* o = CreateObject("Drawn");
    o->transform().SetPosition(position);
    o->AddComponent<MeshFilter>()->mesh = mesh;
    return o->AddComponent<MeshRenderer>();
}

}  // namespace rendering_detail_test

using namespace rendering_detail_test;

TEST(LevelOfDetail, RoundPartsCoarsenWithScreenSizeAndTinyPartsGo) {
    // A ball of radius 1 beside a long thin box (a pole) and a small bead.
    auto mesh = PartMesh({Part("Sphere", {0, 0, 0}, {2, 2, 2}), Part("Cube", {3, 0, 0}, {0.2f, 4, 0.2f}),
                          Part("Sphere", {0, 3, 0}, {0.1f, 0.1f, 0.1f})});
    const int full = mesh->triangleCount();
    EXPECT_EQ(&mesh->DetailFor(10000), mesh.get());  // seen huge: the mesh itself
    int previous = full;
    for (float ppu : {400.0f, 100.0f, 30.0f, 10.0f, 4.0f}) {
        const Mesh& level = mesh->DetailFor(ppu);
        EXPECT_LE(level.triangleCount(), previous) << ppu;
        previous = level.triangleCount();
    }
    EXPECT_LT(mesh->DetailFor(30).triangleCount(), full / 2);
    // Ten pixels per unit: the bead (half a pixel across) is gone, the ball
    // and the pole (40 pixels tall) stay, the pole with all its 12 triangles.
    const Mesh& far = mesh->DetailFor(10);
    EXPECT_GT(far.triangleCount(), 12);
    EXPECT_LT(far.triangleCount(), mesh->DetailFor(30).triangleCount());
    // A mesh without round or small parts has no coarser level.
    auto boxes = PartMesh({Part("Cube", {0, 0, 0}, {1, 1, 1}), Part("Cube", {2, 0, 0}, {1, 1, 1})});
    EXPECT_EQ(&boxes->DetailFor(20), boxes.get());
}

TEST(Clusters, ALongPartMeshSplitsAndItsHiddenEndIsNotListed) {
    Engine engine;
    MakeForwardCamera();
    // One street mesh from 30 units behind the camera to 30 ahead of it.
    auto street = PartMesh({Part("Cube", {0, 0, -40}, {2, 1, 2}), Part("Cube", {0, 0, 20}, {2, 1, 2})});
    ASSERT_EQ(street->clusters().size(), 2u);
    int triangles = 0;
    for (const auto& c : street->clusters()) triangles += c->triangleCount();
    EXPECT_EQ(triangles, street->triangleCount());
    // A small mesh stays whole.
    auto small = PartMesh({Part("Cube", {0, 0, 0}, {1, 1, 1}), Part("Cube", {1, 0, 0}, {1, 1, 1})});
    EXPECT_TRUE(small->clusters().empty());

    MeshRenderer* drawn = Draw(street.get(), {0, 0, 0});
    engine.Tick(k_Step);
    const CameraDrawList& list = RenderingSystem::Get().drawLists()[0];
    ASSERT_EQ(list.items.size(), 1u);  // the end behind the camera is culled
    EXPECT_EQ(list.items[0].renderer, drawn);
    EXPECT_EQ(list.objects, 1);
    EXPECT_EQ(list.triangles, 12);
}

// A road running the whole street must not drag the props standing in its
// cell into every frame at full detail: parts larger than a cell are
// clustered on their own, so a tree far ahead is drawn as coarsely as it
// would be on its own.
TEST(Clusters, APartLongerThanACellDoesNotStretchTheClusterOfItsNeighbours) {
    const MeshPart road = Part("Cube", {0, -0.1f, 30}, {3.6f, 0.2f, 60});
    const MeshPart crown = Part("Sphere", {1, 1, 30}, {1.5f, 1.5f, 1.5f});
    const MeshPart nearCrown = Part("Sphere", {1, 1, 2}, {1.5f, 1.5f, 1.5f});
    auto listedTriangles = [](std::vector<MeshPart> parts) {
        Engine engine;
        MakeForwardCamera();
        auto street = PartMesh(std::move(parts));
        Draw(street.get(), {0, 0, 0});
        engine.Tick(k_Step);
        return RenderingSystem::Get().drawLists()[0].triangles;
    };
    const int street = listedTriangles({road, crown, nearCrown});
    const int alone = listedTriangles({road, nearCrown}) + listedTriangles({crown, Part("Cube", {0, 0, 60}, {1, 1, 1})}) - 12;
    EXPECT_EQ(street, alone);
    // The far crown is coarser than the near one.
    EXPECT_LT(listedTriangles({crown, Part("Cube", {0, 0, 60}, {1, 1, 1})}) - 12, listedTriangles({road, nearCrown}) - 12);
}

// A row of props beside the camera is seen only where the view's side reaches
// it, further on, so it is drawn more coarsely than the same row straight ahead.
TEST(LevelOfDetail, PropsBesideTheCameraAreDetailedForWhereTheyComeIntoView) {
    auto listedTriangles = [](float across) {
        Engine engine;
        MakeForwardCamera();  // at z = -10
        std::vector<MeshPart> row;
        for (int i = 0; i < 7; ++i) row.push_back(Part("Sphere", {across, 0, -9.5f + static_cast<float>(i)}, {1, 1, 1}));
        auto mesh = PartMesh(std::move(row));
        Draw(mesh.get(), {0, 2, 0});
        engine.Tick(k_Step);
        const CameraDrawList& list = RenderingSystem::Get().drawLists()[0];
        EXPECT_EQ(list.objects, 1) << across;
        return std::pair{list.triangles, mesh->triangleCount()};
    };
    const auto [ahead, full] = listedTriangles(0);
    EXPECT_EQ(ahead, full);  // right in front of the camera: the finest
    const auto [beside, sameFull] = listedTriangles(2);
    EXPECT_GT(beside, 0);
    EXPECT_LT(beside, full / 2);
}

// A window's backend frees a mesh's own arrays once its buffers hold them;
// whoever asks for them later gets the very same arrays, built again from the
// parts, the raw arrays, or a level's choice of segments, and the mesh keeps
// its version (the backend does not upload it again). Data set in code stays.
TEST(Meshes, ReleasedVertexDataIsBuiltAgainExactly) {
    auto parts = PartMesh({Part("Sphere", {0, 1, 0}, {1, 1.2f, 1}), Part("Cylinder", {1, 0, 0}, {0.2f, 1, 0.2f}),
                           Part("Cube", {0, 0, 1}, {0.5f, 0.5f, 0.5f})});
    auto raw = std::make_unique<Mesh>();
    raw->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    raw->colors = {Color::Red(), Color::Green(), Color::Blue(), Color::White()};
    raw->triangles = {0, 2, 1, 1, 2, 3};
    std::string error;
    ASSERT_TRUE(raw->OnLoaded(error)) << error;
    auto street = PartMesh({Part("Cube", {0, 0, -20}, {2, 1, 2}), Part("Sphere", {0, 0, 20}, {2, 2, 2})});
    ASSERT_FALSE(street->clusters().empty());
    const Mesh& level = parts->DetailFor(10);
    ASSERT_NE(&level, parts.get());
    const Mesh* cases[] = {parts.get(), raw.get(), &level, street->clusters().back().get(),
                           &street->clusters().back()->DetailFor(5)};
    for (const Mesh* m : cases) {
        const MeshData before = m->data();
        const std::uint32_t version = m->version();
        ASSERT_FALSE(before.positions.empty());
        EXPECT_TRUE(m->ReleaseVertexData());
        const MeshData& again = m->data();
        EXPECT_EQ(again.positions, before.positions);
        EXPECT_EQ(again.normals, before.normals);
        EXPECT_EQ(again.colors, before.colors);
        EXPECT_EQ(again.uvs, before.uvs);
        EXPECT_EQ(again.indices, before.indices);
        EXPECT_EQ(m->version(), version);
        EXPECT_EQ(m->vertexCount(), static_cast<int>(before.positions.size()));
    }
    Mesh procedural;
    procedural.SetData(*PrimitiveMeshData("Cube"));
    EXPECT_FALSE(procedural.ReleaseVertexData());
    EXPECT_EQ(procedural.data().positions.size(), PrimitiveMeshData("Cube")->positions.size());
}

// The curved world bends each vertex down with the square of its distance
// ahead, so a road whose vertices stand only at its ends is drawn as a straight
// chord under the bend and steps away from the next segment's road. A box
// longer along z (the way the track runs) than a cluster's cell is cut into
// cells no longer than that, on every path its triangles are built by: the
// whole mesh, a cluster, a coarser level and arrays built again after a
// release. Across the track the bend is the same everywhere: no cut there.
TEST(Meshes, ABoxLongerThanACellHasVerticesAlongItsLength) {
    // The longest reach of a triangle's edge along z, and how far a chord's
    // middle strays from the bent surface under the game's bend of 0.01 per
    // unit squared.
    auto check = [](const MeshData& d, const std::string& what) {
        float longest = 0, sag = 0;
        for (std::size_t i = 0; i + 2 < d.indices.size(); i += 3)
            for (int k = 0; k < 3; ++k) {
                const Vec3 a = d.positions[d.indices[i + k]], b = d.positions[d.indices[i + (k + 1) % 3]];
                longest = std::max(longest, std::abs(a.z - b.z));
                const float mid = (a.z + b.z) * 0.5f;
                sag = std::max(sag, std::abs(0.01f * (a.z * a.z + b.z * b.z) * 0.5f - 0.01f * mid * mid));
            }
        EXPECT_LE(longest, Mesh::k_ClusterSize + 1e-3f) << what;
        EXPECT_LE(sag, 0.01f * 16 + 1e-4f) << what;  // a chord of 8 sags by 8^2 / 4 times the bend
    };
    struct Case {
        const char* name;
        MeshPart part;
        int triangles;  // of the box as built
    };
    MeshPart turned = Part("Cube", {0, 0, 0}, {0.05f, 0.08f, 34});
    turned.rotation = {0, 90, 0};  // a rail lying across the track
    MeshPart slanted = Part("Cube", {0, 0, 10}, {1, 0.24f, 40});
    slanted.rotation = {0, 30, 0};
    const Case cases[] = {
        // 40 long: five cells along its sides, top and bottom, its ends whole.
        {"road", Part("Cube", {0, -0.05f, 20}, {1, 0.24f, 40}), 4 * 5 * 2 + 2 * 2},
        // 13 wide, 17 long: three cells along, none across.
        {"ground", Part("Cube", {8, -0.1f, 8.5f}, {13, 0.1f, 17}), 4 * 3 * 2 + 2 * 2},
        {"slanted", slanted, 0},
        // Across the track, exactly a cell long, or tall: the plain cube.
        {"rail across", turned, 12},
        {"one cell", Part("Cube", {0, 0, 0}, {1, 1, 8}), 12},
        {"tower", Part("Cube", {0, 10, 0}, {3, 20, 3}), 12},
    };
    for (const Case& c : cases) {
        auto whole = PartMesh({c.part});
        check(whole->data(), c.name);
        if (c.triangles > 0) {
            EXPECT_EQ(whole->triangleCount(), c.triangles) << c.name;
        }
        // The same box: cutting it moves none of its faces.
        const Bounds plain = Bounds::FromPoints([&] {
            MeshData d;
            d.Append(*PrimitiveMeshData("Cube"), Mat4::TRS(c.part.position, Quat::Euler(c.part.rotation), c.part.scale),
                     Color::White());
            return d.positions;
        }());
        ExpectNearBounds(whole->bounds(), plain, c.name);
        whole->ReleaseVertexData();
        check(whole->data(), std::string(c.name) + " built again");
    }
    // A street: the road and a big crown reach over cells, so they share a
    // cluster, whose coarser levels cut the road as finely.
    auto street = PartMesh({Part("Cube", {0, -0.05f, 20}, {1, 0.24f, 40}), Part("Sphere", {3, 5, 20}, {10, 10, 10}),
                            Part("Cube", {0, 0, 50}, {1, 1, 1})});
    ASSERT_EQ(street->clusters().size(), 2u);
    for (const auto& cluster : street->clusters()) {
        check(cluster->data(), "cluster");
        const Mesh& level = cluster->DetailFor(5);
        check(level.data(), "level");
        if (cluster->triangleCount() > 12) {
            EXPECT_NE(&level, cluster.get());
        }
    }
}

TEST(RenderFrame, NothingPastTheFogsEndIsListedAndOpaqueBatchesGoNearToFar) {
    Engine engine;
    MakeForwardCamera();
    auto far = PartMesh({Part("Cube", {0, 0, 0}, {1, 1, 1})});
    auto nearMesh = PartMesh({Part("Cylinder", {0, 0, 0}, {1, 1, 1})});
    MeshRenderer* farBox = Draw(far.get(), {0, 0, 30});
    MeshRenderer* nearOne = Draw(nearMesh.get(), {0, 0, 5});
    Draw(far.get(), {0, 0, 200});  // beyond the fog
    RenderSettings::SetFog(true);
    RenderSettings::values().fogMode = FogMode::Linear;
    RenderSettings::values().fogStartDistance = 10;
    RenderSettings::values().fogEndDistance = 100;
    engine.Tick(k_Step);
    const CameraDrawList& list = RenderingSystem::Get().drawLists()[0];
    ASSERT_EQ(list.items.size(), 2u);
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.items[list.batches[0].first].renderer, nearOne);
    EXPECT_EQ(list.items[list.batches[1].first].renderer, farBox);
}

TEST(RenderFrame, HeadlessCountMatchesTheListsFigures) {
    Engine engine;
    MakeForwardCamera();
    auto cube = PartMesh({Part("Cube", {0, 0, 0}, {1, 1, 1})});
    for (int i = 0; i < 600; ++i) Draw(cube.get(), {static_cast<float>(i % 5) - 2, 0, 5 + 0.1f * static_cast<float>(i)});
    Draw(cube.get(), {0, 0, -30});  // behind the camera
    MeshRenderer* glass = Draw(cube.get(), {1, 1, 3});
    glass->material.transparent = true;
    MeshRenderer* other = Draw(cube.get(), {-1, 1, 3});
    other->material.color = Color::Red();
    engine.Tick(k_Step);
    const RenderStats counted = RenderingSystem::Get().stats();  // nothing asked for the lists yet
    RenderingSystem::Get().drawLists();                          // builds them and their figures
    const RenderStats& listed = RenderingSystem::Get().stats();
    EXPECT_EQ(counted.objectsDrawn, 602);
    EXPECT_EQ(counted.objectsDrawn, listed.objectsDrawn);
    EXPECT_EQ(counted.triangles, listed.triangles);
    // 600 white cubes in two calls (at most 512 instances a call), the red one, the transparent one.
    EXPECT_EQ(counted.drawCalls, 4);
    EXPECT_EQ(counted.drawCalls, listed.drawCalls);
}

// A street seen whole, cluster by cluster, is one batch per renderer: its
// clusters are drawn together from one buffer, at their own levels, while two
// renderers of the same street (each with its own matrix) never share one.
TEST(RenderFrame, TheSeenClustersOfOneRendererAreOneBatch) {
    Engine engine;
    MakeForwardCamera();
    auto street = PartMesh({Part("Cube", {0, 0, 0}, {2, 1, 2}), Part("Sphere", {0, 1, 9}, {2, 2, 2}),
                            Part("Cube", {0, 0, 18}, {2, 1, 2}), Part("Sphere", {0, 1, 27}, {2, 2, 2})});
    ASSERT_EQ(street->clusters().size(), 4u);
    Draw(street.get(), {-3, 0, 0});
    MeshRenderer* mirrored = Draw(street.get(), {3, 0, 0});
    mirrored->transform().SetLocalScale({-1, 1, 1});
    auto cube = PartMesh({Part("Cube", {0, 0, 0}, {1, 1, 1})});
    Draw(cube.get(), {0, 0, 5});
    Draw(cube.get(), {0, 0, 8});
    engine.Tick(k_Step);
    const RenderStats counted = RenderingSystem::Get().stats();
    const CameraDrawList& list = RenderingSystem::Get().drawLists()[0];
    EXPECT_EQ(RenderingSystem::Get().stats().drawCalls, counted.drawCalls);
    ASSERT_EQ(list.batches.size(), 3u);  // each street, the two cubes together
    EXPECT_EQ(counted.drawCalls, 3);
    int streets = 0;
    for (const DrawBatch& b : list.batches) {
        const DrawItem& head = list.items[b.first];
        if (!head.whole) {
            EXPECT_EQ(b.count, 2);
            continue;
        }
        ++streets;
        EXPECT_EQ(head.whole, street.get());
        EXPECT_EQ(b.count, 4);  // every cluster, the far spheres coarser than the near one
        for (int i = b.first; i < b.first + b.count; ++i) EXPECT_EQ(list.items[i].renderer, head.renderer);
        EXPECT_LT(list.items[b.first + b.count - 1].mesh->triangleCount(), list.items[b.first + 1].mesh->triangleCount());
    }
    EXPECT_EQ(streets, 2);
}
