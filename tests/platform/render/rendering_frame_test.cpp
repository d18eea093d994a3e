// Pins down what a frame draws, as the headless backend records it: active,
// enabled renderers in a camera's culling mask and view; identical mesh and
// material share one instanced draw call; cameras render by depth; global
// shader values agree by name and by id; fog reaches full strength at its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/render/rendering_system.h"
#include "platform/runtime/engine.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

using testing_support::k_FrameStep;

// The default mask of -1 has all bits set, so such a camera accepts every layer. It is left
// unrotated, looking along +z from z = -10, and the tests place their boxes to suit.
Camera* MakeCamera(float depth = 0, int mask = -1) {
    SceneObject* o = CreateObject("Camera");
    o->transform().SetPosition({0, 2, -10});
    auto* cam = o->AddComponent<Camera>();
    cam->depth = depth;
    cam->cullingMask = mask;
    return cam;
}

// Meshes come from the shared built-in set, so renderers made with the same mesh name and colour
// can end up in one batch. An Engine must already exist, because the mesh is fetched through
// RenderingSystem.
MeshRenderer* MakeRenderer(Vec3 position, int layer = 0, Color color = Color::White(), const char* mesh = "Cube") {
    SceneObject* o = CreateObject("Box");
    o->transform().SetPosition(position);
    o->SetLayer(layer);
    o->AddComponent<MeshFilter>()->mesh = RenderingSystem::Get().BuiltinMesh(mesh);
    auto* r = o->AddComponent<MeshRenderer>();
    r->material.color = color;
    return r;
}

TEST(RenderFrame, CountsWhatTheMainCameraSeesPerLayer) {
    Engine engine;
    // Bit n of the mask admits layer n, so this camera sees layers 0 and 8 and nothing else.
    MakeCamera(0, (1 << 0) | (1 << 8));
    MakeRenderer({0, 0, 0}, 0);
    MakeRenderer({1, 0, 0}, 8);
    MakeRenderer({2, 0, 0}, 8);
    MakeRenderer({-1, 0, 0}, 5);  // UI layer: not in the mask
    engine.Tick(k_FrameStep);
    const RenderStats& s = RenderingSystem::Get().stats();
    EXPECT_EQ(s.cameras, 1);
    EXPECT_EQ(s.objectsDrawn, 3);
    EXPECT_EQ(s.objectsPerLayer[0], 1);
    EXPECT_EQ(s.objectsPerLayer[8], 2);
    EXPECT_EQ(s.objectsPerLayer[5], 0);
    // A cube has six faces of two triangles, so three drawn boxes give 36.
    EXPECT_EQ(s.triangles, 3 * 12);
    EXPECT_EQ(s.frame, engine.frameCount());
}

TEST(RenderFrame, InactiveDisabledAndMeshlessRenderersAreNotDrawn) {
    Engine engine;
    MakeCamera();
    MeshRenderer* shown = MakeRenderer({0, 0, 0});
    MeshRenderer* hidden = MakeRenderer({1, 0, 0});
    MeshRenderer* disabled = MakeRenderer({2, 0, 0});
    MeshRenderer* meshless = MakeRenderer({3, 0, 0});
    SceneObject* parent = CreateObject("Parent");
    MeshRenderer* child = MakeRenderer({-1, 0, 0});
    // The child stays active and enabled itself; it disappears only because its parent is
    // deactivated below.
    child->transform().SetParent(&parent->transform());

    hidden->sceneObject().SetActive(false);
    disabled->SetEnabled(false);
    // The renderer remains enabled and keeps its MeshFilter, so only the null mesh keeps it out of
    // the count.
    meshless->GetComponent<MeshFilter>()->mesh = nullptr;
    parent->SetActive(false);
    engine.Tick(k_FrameStep);
    EXPECT_EQ(RenderingSystem::Get().stats().objectsDrawn, 1);

    // Turning them back on brings them back; destroying one removes it for good.
    hidden->sceneObject().SetActive(true);
    disabled->SetEnabled(true);
    parent->SetActive(true);
    Destroy(&shown->sceneObject());
    engine.Tick(k_FrameStep);  // destruction happens after this frame's render
    // The shown, hidden, disabled and child boxes make four: the destroyed one is still drawn this
    // once, and the meshless one never is. The next frame drops to three.
    EXPECT_EQ(RenderingSystem::Get().stats().objectsDrawn, 4);
    engine.Tick(k_FrameStep);
    EXPECT_EQ(RenderingSystem::Get().stats().objectsDrawn, 3);
}

TEST(RenderFrame, ObjectsOutsideTheViewAreCulled) {
    Engine engine;
    MakeCamera();  // at z = -10 looking along +z
    MakeRenderer({0, 0, 5});
    MakeRenderer({0, 0, -20});    // behind
    MakeRenderer({500, 0, 5});    // far to the side
    MakeRenderer({0, 0, 2000});   // past the far plane
    engine.Tick(k_FrameStep);
    EXPECT_EQ(RenderingSystem::Get().stats().objectsDrawn, 1);
}

TEST(RenderFrame, IdenticalMeshAndMaterialShareOneDrawCall) {
    Engine engine;
    MakeCamera();
    // Columns cycle through x -1, 0 and 1 while each row lies 0.5 further on. The last index, 255,
    // falls in row 85 at z 47.5, so all 256 cylinders are in view.
    for (int i = 0; i < 256; ++i)
        MakeRenderer({static_cast<float>(i % 3) - 1, 0, 5 + 0.5f * static_cast<float>(i / 3)}, 8, Color::Yellow(),
                     "Cylinder");
    MakeRenderer({0, 0, 0}, 0, Color::Red());
    MakeRenderer({1, 0, 0}, 0, Color::Red());
    MakeRenderer({2, 0, 0}, 0, Color::Blue());
    engine.Tick(k_FrameStep);
    const RenderStats& s = RenderingSystem::Get().stats();
    EXPECT_EQ(s.objectsDrawn, 259);
    // Colour is part of the material, so the blue box cannot join the red ones although they share
    // the cube mesh.
    EXPECT_EQ(s.drawCalls, 3);  // coins, red boxes, the blue box

    // Transparent objects are drawn one by one, far to near.
    Engine engine2;
    // The first engine is still alive here, but objects now go to the newer one: the list below
    // holds three items, not the 259 from before.
    MakeCamera();
    MeshRenderer* near = MakeRenderer({0, 0, 0});
    MeshRenderer* far = MakeRenderer({0, 0, 20});
    near->material.transparent = far->material.transparent = true;
    MakeRenderer({0, 0, 5});
    engine2.Tick(k_FrameStep);
    const CameraDrawList& list = RenderingSystem::Get().drawLists()[0];
    ASSERT_EQ(list.items.size(), 3u);
    // The opaque box was created last yet is listed first. The transparent ones follow from the
    // back, z 20 before z 0, because blending needs what lies behind to be drawn already.
    EXPECT_FALSE(list.items[0].material->transparent);
    EXPECT_EQ(list.items[1].renderer, far);
    EXPECT_EQ(list.items[2].renderer, near);
    // One batch for the opaque box and one call for each transparent box.
    EXPECT_EQ(RenderingSystem::Get().stats().drawCalls, 3);
}

// Headless, only the figures of the lists are counted: the calls split at the
// instance limit like the lists' batches, keys that alternate still share
// their calls, and a box whose centre lies outside the view but which reaches
// into it is counted like the lists count it.
TEST(RenderFrame, HeadlessCountsAgreeWithTheListsAtTheInstanceLimit) {
    const int limit = RenderingSystem::k_MaxInstancesPerDraw;
    for (int each : {limit, limit + 1, 2 * limit + 1}) {
        Engine engine;
        MakeCamera();  // at z = -10 looking along +z
        for (int i = 0; i < 2 * each; ++i)
            MakeRenderer({0, 0, 5 + 0.005f * static_cast<float>(i)}, 0, i % 2 ? Color::Red() : Color::Blue());
        MakeRenderer({-20, 0, 0}, 0, Color::Green())->transform().SetLocalScale({36, 1, 1});  // reaches in
        MakeRenderer({-40, 0, 0}, 0, Color::Green());                                         // wholly outside
        engine.Tick(k_FrameStep);
        const RenderStats counted = RenderingSystem::Get().stats();
        const int callsPerColour = (each + limit - 1) / limit;
        EXPECT_EQ(counted.drawCalls, 2 * callsPerColour + 1) << each;
        EXPECT_EQ(counted.objectsDrawn, 2 * each + 1) << each;
        RenderingSystem::Get().drawLists();  // from here on the lists are built
        engine.Tick(k_FrameStep);
        EXPECT_EQ(RenderingSystem::Get().stats().drawCalls, counted.drawCalls) << each;
        EXPECT_EQ(RenderingSystem::Get().stats().objectsDrawn, counted.objectsDrawn) << each;
    }
}

// Headless, what is kept of a renderer between frames follows it: a move (its
// own or its parent's), a new colour, a new mesh or new mesh data, and another
// renderer taking the place of one that went.
TEST(RenderFrame, HeadlessCountsFollowRenderersThatChangeBetweenFrames) {
    Engine engine;
    MakeCamera();  // at z = -10 looking along +z
    MeshRenderer* a = MakeRenderer({0, 0, 5}, 0, Color::Red());
    MeshRenderer* b = MakeRenderer({1, 0, 5}, 0, Color::Blue());
    MeshRenderer* c = MakeRenderer({2, 0, 5}, 0, Color::Green());
    SceneObject* parent = CreateObject("Segment");
    parent->transform().SetPosition({-1, 0, 5});
    MeshRenderer* d = MakeRenderer({0, 0, 0}, 0, Color::Green());
    d->transform().SetParent(&parent->transform(), false);
    auto counted = [&] {
        engine.Tick(k_FrameStep);
        const RenderStats& s = RenderingSystem::Get().stats();
        return std::vector<int>{s.objectsDrawn, s.drawCalls, s.triangles};
    };
    const int cube = 12, sphere = RenderingSystem::Get().BuiltinMesh("Sphere")->triangleCount();
    EXPECT_EQ(counted(), (std::vector<int>{4, 3, 4 * cube}));
    b->material.color = Color::Red();  // now one call with a
    EXPECT_EQ(counted(), (std::vector<int>{4, 2, 4 * cube}));
    a->transform().SetPosition({-40, 0, 0});  // out of view
    EXPECT_EQ(counted(), (std::vector<int>{3, 2, 3 * cube}));
    parent->transform().SetPosition({-40, 0, 5});  // takes d out of view with it
    EXPECT_EQ(counted(), (std::vector<int>{2, 2, 2 * cube}));
    a->transform().SetPosition({0, 0, 5});
    parent->transform().SetPosition({-1, 0, 5});
    c->GetComponent<MeshFilter>()->mesh = RenderingSystem::Get().BuiltinMesh("Sphere");  // apart from d now
    EXPECT_EQ(counted(), (std::vector<int>{4, 3, 3 * cube + sphere}));
    // The mesh's data replaced in place: its new bounds, far to the side, decide.
    Mesh* own = c->GetComponent<MeshFilter>()->mesh.get();
    MeshData far = *PrimitiveMeshData("Cube");
    for (Vec3& p : far.positions) p.x -= 60;
    own->SetData(far);
    EXPECT_EQ(counted(), (std::vector<int>{3, 2, 3 * cube}));
    own->SetData(*PrimitiveMeshData("Sphere"));
}

// Headless, what is kept of a renderer belongs to it, not to its place in the
// system's list: a renderer moved into the place of one that went, and a new
// one in a place left free, are each counted where they are. The renderers are
// made alike (same mesh, placed once) so that nothing but the place tells them apart.
TEST(RenderFrame, HeadlessCountsKeepNothingOfARendererThatWent) {
    Engine engine;
    MakeCamera();  // at z = -10 looking along +z
    MeshRenderer* away = MakeRenderer({-40, 0, 0});  // out of view
    MakeRenderer({0, 0, 5});
    MakeRenderer({1, 0, 5});
    engine.Tick(k_FrameStep);
    EXPECT_EQ(RenderingSystem::Get().stats().objectsDrawn, 2);
    away->SetEnabled(false);  // the last one takes its place
    engine.Tick(k_FrameStep);
    EXPECT_EQ(RenderingSystem::Get().stats().objectsDrawn, 2);
    MakeRenderer({2, 0, 5});  // into the place left at the end
    engine.Tick(k_FrameStep);
    EXPECT_EQ(RenderingSystem::Get().stats().objectsDrawn, 3);
    EXPECT_EQ(RenderingSystem::Get().stats().drawCalls, 1);
}

// The track mirrors segments with a scale of -1 across; the backend culls the
// other side of a mirrored item, so the list marks it and never batches it
// with plain copies of the same mesh.
TEST(RenderFrame, MirroredItemsAreMarkedAndDrawnApartFromPlainOnes) {
    Engine engine;
    MakeCamera();
    struct Case {
        // An item is mirrored when parent and own scale together hold an odd number of negative
        // factors. Two of them cancel out, whether on two axes of one object or on the parent and
        // child.
        Vec3 parentScale, scale;
        bool mirrored;
    };
    const Case cases[] = {
        {{1, 1, 1}, {1, 1, 1}, false},   {{1, 1, 1}, {-1, 1, 1}, true},  {{1, 1, 1}, {-1, -1, 1}, false},
        {{1, 1, 1}, {-1, -1, -1}, true}, {{-1, 1, 1}, {1, 1, 1}, true},  {{-1, 1, 1}, {-1, 1, 1}, false},
        {{1, 1, 1}, {2, 0.5f, 3}, false},
    };
    std::vector<MeshRenderer*> renderers;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SceneObject* parent = CreateObject("Segment");
        parent->transform().SetPosition({static_cast<float>(i) - 3, 0, 5});
        parent->transform().SetLocalScale(cases[i].parentScale);
        MeshRenderer* r = MakeRenderer({0, 0, 0});
        r->transform().SetParent(&parent->transform(), false);
        // The local scale is written after parenting, so the table's value is what finally
        // applies, whatever SetParent did to the scale before.
        r->transform().SetLocalScale(cases[i].scale);
        renderers.push_back(r);
    }
    engine.Tick(k_FrameStep);
    const CameraDrawList& list = RenderingSystem::Get().drawLists()[0];
    ASSERT_EQ(list.items.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Items are grouped for batching, so their order need not follow creation; each is looked
        // up by its renderer instead of by index.
        auto it = std::find_if(list.items.begin(), list.items.end(),
                               [&](const DrawItem& d) { return d.renderer == renderers[i]; });
        ASSERT_NE(it, list.items.end());
        EXPECT_EQ(it->mirrored, cases[i].mirrored) << "case " << i;
    }
    // Same mesh and material: one call for the plain boxes, one for the mirrored ones.
    ASSERT_EQ(list.batches.size(), 2u);
    // A batch is a run of neighbouring items given by its first index and count, so comparing each
    // with the run's first item shows that no batch mixes the two kinds.
    for (const DrawBatch& b : list.batches)
        for (int k = b.first; k < b.first + b.count; ++k)
            EXPECT_EQ(list.items[k].mirrored, list.items[b.first].mirrored);
    EXPECT_EQ(RenderingSystem::Get().stats().drawCalls, 2);
}

TEST(RenderFrame, CamerasRenderByDepthAndMainIsTheLowest) {
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    // The cameras are created in the opposite order to their depths, so creation order cannot pass
    // for depth order. Their masks are complements, which puts each box in exactly one list.
    Camera* preview = MakeCamera(5, 1 << 5);
    preview->overlay = true;
    Camera* world = MakeCamera(-1, ~(1 << 5));
    MakeRenderer({0, 0, 0}, 0);
    MakeRenderer({0, 1, 0}, 5);
    engine.Tick(k_FrameStep);
    EXPECT_EQ(Camera::main(), world);
    const auto& lists = RenderingSystem::Get().drawLists();
    ASSERT_EQ(RenderingSystem::Get().drawListCount(), 2);
    EXPECT_EQ(lists[0].camera, world);
    EXPECT_EQ(lists[1].camera, preview);
    EXPECT_EQ(lists[0].items.size(), 1u);
    EXPECT_EQ(lists[1].items.size(), 1u);
    EXPECT_EQ(lists[1].items[0].renderer->layer(), 5);

    world->sceneObject().SetActive(false);
    engine.Tick(k_FrameStep);
    // With the lower camera inactive, the remaining one becomes main even though it is an overlay
    // with a higher depth.
    EXPECT_EQ(Camera::main(), preview);
    EXPECT_EQ(RenderingSystem::Get().stats().cameras, 1);
}

TEST(ShaderGlobals, NameAndIdAgreeAndIdsAreStable) {
    Engine engine;
    int curve = Shader::PropertyToID("_CurveStrength");
    EXPECT_EQ(Shader::PropertyToID("_CurveStrength"), curve);
    EXPECT_NE(Shader::PropertyToID("_BlinkingValue"), curve);
    EXPECT_GT(curve, 0);
    EXPECT_EQ(Shader::PropertyName(curve), "_CurveStrength");
    // An unknown id gives an empty name instead of failing.
    EXPECT_EQ(Shader::PropertyName(999999), "");

    EXPECT_EQ(Shader::GetGlobalFloat(curve), 0.0f);  // unset
    // Writing by id and reading by name, then the reverse, shows that both forms reach the same
    // stored value.
    Shader::SetGlobalFloat(curve, 0.01f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_CurveStrength"), 0.01f);
    Shader::SetGlobalFloat("_CurveStrength", 0.02f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(curve), 0.02f);

    // Four different components make a swapped or lost channel visible.
    Shader::SetGlobalColor("_Tint", Color{0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(Shader::GetGlobalColor(Shader::PropertyToID("_Tint")), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    Shader::SetGlobalVector("_Wind", Vec3{1, 2, 3});
    EXPECT_EQ(Shader::GetGlobalVector("_Wind"), (Vec3{1, 2, 3}));
    EXPECT_EQ(Shader::GetGlobalColor("_Unset"), Color::Clear());
}

TEST(ShaderGlobals, ValuesBelongToTheirEngine) {
    // The id is requested before any engine exists and must still be the same after one has been
    // destroyed: ids outlive engines, values do not.
    int id = Shader::PropertyToID("_BlinkingValue");
    {
        Engine engine;
        Shader::SetGlobalFloat(id, 1.0f);
    }
    Engine engine;
    EXPECT_EQ(Shader::GetGlobalFloat(id), 0.0f);
    EXPECT_EQ(Shader::PropertyToID("_BlinkingValue"), id);
}

TEST(RenderSettingsTest, FogFactorFollowsModeAndRange) {
    Engine engine;
    RenderSettingsValues& v = RenderSettings::values();
    EXPECT_FALSE(RenderSettings::fog());
    // With fog switched off the factor is 0 at any distance, however far.
    EXPECT_EQ(v.FogFactor(1000), 0.0f);
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color::Red());
    EXPECT_EQ(RenderSettings::fogColor(), Color::Red());
    v.fogStartDistance = 10;
    v.fogEndDistance = 30;
    struct Case { float distance, factor; };
    // Between start and end the factor is (distance - 10) / 20, so 20 gives 0.5; outside the range
    // it is held at 0 or 1.
    for (Case c : {Case{0, 0}, Case{10, 0}, Case{20, 0.5f}, Case{30, 1}, Case{90, 1}})
        EXPECT_NEAR(v.FogFactor(c.distance), c.factor, 1e-5f) << c.distance;
    v.fogEndDistance = 10;  // degenerate range: a hard edge, never a division by zero
    EXPECT_EQ(v.FogFactor(9.9f), 0.0f);
    EXPECT_EQ(v.FogFactor(10), 1.0f);
    v.fogMode = FogMode::Exponential;
    v.fogDensity = 0.1f;
    // Density times distance is 0.1 * 10 = 1, giving about 0.632. The collapsed start and end
    // distances left from above play no part in this mode.
    EXPECT_NEAR(v.FogFactor(10), 1 - std::exp(-1.0f), 1e-5f);
}

TEST(RenderSettingsTest, SceneComponentAppliesItsValues) {
    Engine engine;
    auto* s = CreateObject("Look")->AddComponent<SceneRenderSettings>();
    (void)s;
    SceneObject* o = CreateObject("Look2");
    // The object is inactive before the component is added, so the fields can be filled in first.
    // Nothing is applied until the activation below, as the fog check in between shows.
    o->SetActive(false);
    auto* settings = o->AddComponent<SceneRenderSettings>();
    settings->settings.fog = true;
    settings->settings.fogColor = Color::Blue();
    EXPECT_FALSE(RenderSettings::fog());
    o->SetActive(true);
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogColor(), Color::Blue());
}

}  // namespace
