// Pins down rendering content read from files: a composite mesh asset merges
// its parts with their placement and colours, renderers and particle effects
// take their fields from a template, and a template's "Quad" is the same mesh
// as the built-in one, so copies batch together.
#include <gtest/gtest.h>

#include "platform/assets/assets.h"
#include "platform/render/rendering_system.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class RenderingContentTest : public testing_support::EngineFixture {
protected:
    std::string AssetsDir() const override { return testing_support::TestDir() + "/platform/fixtures/rendering"; }
};

TEST_F(RenderingContentTest, CompositeMeshFromFileMergesItsParts) {
    Mesh* mesh = Assets::Get<Mesh>("CartMesh");
    ASSERT_NE(mesh, nullptr);
    const MeshData& cube = *PrimitiveMeshData("Cube");
    const MeshData& cyl = *PrimitiveMeshData("Cylinder");
    ASSERT_EQ(mesh->vertexCount(), static_cast<int>(cube.positions.size() + cyl.positions.size()));
    Vec3 lo = mesh->bounds().min(), hi = mesh->bounds().max();
    EXPECT_NEAR(lo.x, -1, 1e-4f);
    EXPECT_NEAR(hi.x, 4, 1e-4f);
    EXPECT_NEAR(hi.y, 1.5f, 1e-4f);
    EXPECT_NEAR(lo.z, -2, 1e-4f);
    EXPECT_EQ(mesh->data().colors.front(), Color::Red());
    EXPECT_EQ(mesh->data().colors.back(), Color::Blue());
}

TEST_F(RenderingContentTest, TemplateCopiesDrawWithTheirFileSettings) {
    const SceneObject* tmpl = Assets::GetTemplate("Cart");
    ASSERT_NE(tmpl, nullptr);
    SceneObject* camObj = CreateObject("Camera");
    camObj->transform().SetPosition({0, 3, -15});
    camObj->AddComponent<Camera>();
    SceneObject* a = Instantiate(*tmpl);
    SceneObject* b = Instantiate(*tmpl);
    b->transform().SetPosition({0, 0, 5});

    auto* r = a->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->material.curved);
    EXPECT_EQ(r->currentMesh(), Assets::Get<Mesh>("CartMesh"));
    Transform* shadow = a->transform().Find("Shadow");
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->sceneObject().GetComponent<MeshRenderer>()->currentMesh(), RenderingSystem::Get().BuiltinMesh("Quad"));

    auto* sparks = a->GetComponentInChildren<ParticleSystem>();
    ASSERT_NE(sparks, nullptr);
    EXPECT_FALSE(sparks->looping);
    EXPECT_EQ(sparks->particleCount(), 12);  // played on awake, burst at 0

    Step();
    const RenderStats& s = RenderingSystem::Get().stats();
    EXPECT_EQ(s.objectsDrawn, 4);
    EXPECT_EQ(s.objectsPerLayer[9], 2);
    // Two carts in one instanced call, two transparent shadows one by one, two particle batches.
    EXPECT_EQ(s.drawCalls, 1 + 2 + 2);
    EXPECT_EQ(s.particles, 24);
}

}  // namespace
