// Pins down the window's picture: a small scene drawn through OpenGL (Mesa's
// software renderer under a virtual display) shows its meshes in their
// colours over the sky (a gradient from the horizon up and down), a camera
// over part of the window leaves the rest black, the curved world bends far objects down, fog tints
// them, 256 identical coins cost a handful of draw calls, a street split into
// clusters draws every cluster from one call, and the saved
// screenshot is the frame that was drawn. Skipped when no display exists.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/io/window.h"
#include "platform/render/rendering_system.h"
#include "platform/runtime/engine.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/ui.h"
#include "support/test_window.h"

using namespace platform;

namespace {

constexpr int k_W = 180, k_H = 320;

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    Color At(int x, int y) const {  // y from the top, as in the file
        const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
};

Image Load(const std::string& path) {
    Image img;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &img.w, &img.h, &n, 4);
    if (data) {
        img.rgba.assign(data, data + static_cast<std::size_t>(img.w) * img.h * 4);
        stbi_image_free(data);
    }
    return img;
}

class WindowRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>();
        window = std::make_unique<SdlWindow>();
        const WindowConfig cfg = testing_support::TestWindowConfig(k_W, k_H);
        if (!window->Open(cfg)) GTEST_SKIP() << "no display to open a window on";
        // RUNNER_GUI_SHOTS keeps the screenshots in that folder for a person to look at.
        const char* keep = std::getenv("RUNNER_GUI_SHOTS");
        m_Keep = keep && *keep;
        dir = m_Keep ? std::filesystem::path(keep)
                     : std::filesystem::temp_directory_path() / ("runner_gui_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);

        SceneObject* camObj = CreateObject("Camera");
        camObj->transform().SetPosition({0, 2, -6});
        camObj->transform().SetRotation(Quat::Euler(10, 0, 0));
        camera = camObj->AddComponent<Camera>();
        SceneObject* lightObj = CreateObject("Sun");
        lightObj->transform().SetRotation(Quat::Euler(50, -30, 0));
        lightObj->AddComponent<Light>();
    }
    void TearDown() override {
        window.reset();
        engine.reset();
        std::error_code ec;
        if (!dir.empty() && !m_Keep) std::filesystem::remove_all(dir, ec);
    }
    MeshRenderer* Add(const char* mesh, Vec3 pos, Color color, Vec3 scale = {1, 1, 1}) {
        SceneObject* o = CreateObject(mesh);
        o->transform().SetPosition(pos);
        o->transform().SetLocalScale(scale);
        o->AddComponent<MeshFilter>()->mesh = RenderingSystem::Get().BuiltinMesh(mesh);
        auto* r = o->AddComponent<MeshRenderer>();
        r->material.color = color;
        return r;
    }
    Image Shot(const char* name) {
        engine->Tick(1.0f / 60);
        std::string path = (dir / name).string();
        EXPECT_TRUE(window->SaveScreenshot(path));
        window->Present();
        return Load(path);
    }
    // Pixel position (from the top) of a world point on the screen.
    std::pair<int, int> ScreenOf(Vec3 world) {
        Vec3 s = camera->WorldToScreenPoint(world);
        return {static_cast<int>(s.x), k_H - 1 - static_cast<int>(s.y)};
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlWindow> window;
    std::filesystem::path dir;
    Camera* camera = nullptr;
    bool m_Keep = false;
};

TEST_F(WindowRenderTest, DrawsMeshesInTheirColoursOverTheSky) {
    Add("Plane", {0, 0, 10}, Color{0.2f, 0.7f, 0.2f}, {1, 1, 3});
    Add("Cube", {0, 0.5f, 0}, Color::Red());
    Add("Sphere", {-1.5f, 0.5f, 2}, Color::Blue());
    Image img = Shot("scene.png");
    ASSERT_EQ(img.w, k_W);
    ASSERT_EQ(img.h, k_H);

    auto [cx, cy] = ScreenOf({0, 0.5f, -0.5f});  // the cube's near face
    Color cube = img.At(cx, cy);
    EXPECT_GT(cube.r, 0.3f);
    EXPECT_LT(cube.g, 0.15f);
    EXPECT_LT(cube.b, 0.15f);
    auto [sx, sy] = ScreenOf({-1.5f, 0.5f, 1.5f});
    Color sphere = img.At(sx, sy);
    EXPECT_GT(sphere.b, sphere.r + 0.2f);
    // The top row is sky: bluish and brighter than the ground.
    Color sky = img.At(k_W / 2, 2);
    EXPECT_GT(sky.b, 0.6f);
    Color ground = img.At(k_W / 2, k_H - 3);
    EXPECT_GT(ground.g, ground.r);
}

// At half scale the scene is drawn into a quarter of the pixels and stretched
// over the whole window (its meshes stay where they were); the interface is
// drawn after it at full size, so its edges stay exact to the pixel.
TEST_F(WindowRenderTest, AScaledSceneFillsTheWindowUnderASharpInterface) {
    Add("Plane", {0, 0, 10}, Color{0.2f, 0.7f, 0.2f}, {1, 1, 3});
    Add("Cube", {0, 0.5f, 0}, Color::Red());
    SceneObject* menu = CreateObject("Menu");
    menu->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    SceneObject* band = CreateObject("Band", &menu->transform());
    auto* rt = band->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {0.5f, 0.1f};  // the left half of the bottom 32 rows
    rt->sizeDelta = {0, 0};
    std::unique_ptr<Sprite> white = Sprite::Make(SpriteShape::Solid, 4, 4, Color::White());
    band->AddComponent<platform::Image>()->sprite = white.get();

    window->renderer().SetSceneScale(0.5f);
    Image img = Shot("scaled.png");
    ASSERT_EQ(img.w, k_W);
    EXPECT_FLOAT_EQ(RenderingSystem::Get().stats().sceneScale, 0.5f);
    auto [cx, cy] = ScreenOf({0, 0.5f, -0.5f});
    Color cube = img.At(cx, cy);
    EXPECT_GT(cube.r, 0.3f) << "the cube is where it is at full scale";
    EXPECT_LT(cube.g, 0.15f);
    EXPECT_GT(img.At(k_W / 2, 2).b, 0.6f) << "the sky reaches the top of the window";
    EXPECT_GT(img.At(k_W - 2, k_H - 3).g, img.At(k_W - 2, k_H - 3).r) << "the ground reaches its corner";
    const int row = k_H - 10;
    EXPECT_GT(img.At(k_W / 2 - 1, row).r, 0.98f) << "the band's last column is white, not blurred";
    EXPECT_LT(img.At(k_W / 2, row).r, 0.9f) << "the scene starts in the very next column";

    window->renderer().SetSceneScale(1.0f);
    Shot("unscaled.png");
    EXPECT_FLOAT_EQ(RenderingSystem::Get().stats().sceneScale, 1.0f);
}

// The track mirrors half its segments with a scale of -1 across: such a mesh
// must show the same outer faces, lit the same way, as its unmirrored twin,
// not its inner faces (a road seen from below reads as a darker road).
TEST_F(WindowRenderTest, AMirroredMeshShowsItsOuterFacesLitLikeTheOriginal) {
    Add("Cube", {-1, 0.5f, 0}, Color{0.8f, 0.8f, 0.8f});
    Add("Cube", {1, 0.5f, 0}, Color{0.8f, 0.8f, 0.8f}, {-1, 1, 1});
    Add("Cube", {0, 0.5f, 3}, Color{0.8f, 0.8f, 0.8f}, {-1, -1, -1});  // mirrored on all three axes
    Image img = Shot("mirrored.png");
    const std::pair<Vec3, Vec3> faces[] = {
        {{-1, 0.5f, -0.5f}, {1, 0.5f, -0.5f}},  // near faces
        {{-1, 1.0f, 0.1f}, {1, 1.0f, 0.1f}},    // top faces
        {{-1, 0.5f, -0.5f}, {0, 0.5f, 2.5f}},   // near faces, the cube turned inside out three times
    };
    for (const auto& [plainPoint, mirroredPoint] : faces) {
        auto [px, py] = ScreenOf(plainPoint);
        auto [mx, my] = ScreenOf(mirroredPoint);
        const Color plain = img.At(px, py), mirrored = img.At(mx, my);
        EXPECT_GT(plain.r, 0.2f);
        EXPECT_NEAR(mirrored.r, plain.r, 0.03f) << "at " << mx << "," << my;
        EXPECT_NEAR(mirrored.g, plain.g, 0.03f) << "at " << mx << "," << my;
    }
}

// Pure colours make each part of the gradient easy to tell apart: with a
// camera looking level, the horizon runs across the middle of the window, the
// top row looks 30 degrees up (half of the 60-degree view) and the bottom row
// as far down, where the gradient is sin(30 deg) ^ 0.6 = 0.66 of the way out.
TEST_F(WindowRenderTest, TheSkyRunsFromTheHorizonUpToItsTopAndDownToItsBottom) {
    RenderSettingsValues& sky = RenderSettings::values();
    const RenderSettingsValues saved = sky;
    sky.skyTopColor = Color::Red();
    sky.skyHorizonColor = Color::Green();
    sky.skyBottomColor = Color::Blue();
    camera->transform().SetRotation(Quat::Euler(0, 0, 0));
    Image img = Shot("sky_gradient.png");
    sky = saved;
    ASSERT_EQ(img.w, k_W);
    for (int x : {2, k_W / 2, k_W - 3}) {
        const Color top = img.At(x, 0), middle = img.At(x, k_H / 2), bottom = img.At(x, k_H - 1);
        EXPECT_NEAR(top.r, 0.66f, 0.04f) << "at column " << x;
        EXPECT_NEAR(top.g, 0.34f, 0.04f) << "at column " << x;
        EXPECT_LT(top.b, 0.02f) << "at column " << x;
        EXPECT_GT(middle.g, 0.9f) << "at column " << x;
        EXPECT_NEAR(bottom.b, 0.66f, 0.04f) << "at column " << x;
        EXPECT_NEAR(bottom.g, 0.34f, 0.04f) << "at column " << x;
        EXPECT_LT(bottom.r, 0.02f) << "at column " << x;
    }
}

// A camera that draws the whole window paints every pixel itself; one over
// part of it must not leave what earlier frames left in the rest.
TEST_F(WindowRenderTest, ACameraOverPartOfTheWindowLeavesTheRestBlack) {
    Add("Plane", {0, 0, 10}, Color{0.2f, 0.7f, 0.2f}, {1, 1, 3});
    Image whole;
    for (int i = 0; i < 3; ++i) whole = Shot("whole_view.png");  // every buffer of the window has been drawn
    ASSERT_EQ(whole.w, k_W);
    EXPECT_GT(whole.At(k_W - 3, 2).b, 0.6f) << "the sky reaches the right edge";
    camera->viewportSize = {0.5f, 1};
    Image half = Shot("half_view.png");
    for (int y : {2, k_H / 2, k_H - 3}) {
        const Color left = half.At(2, y), right = half.At(k_W - 3, y);
        EXPECT_GT(left.r + left.g + left.b, 0.3f) << "row " << y << " of the camera's half";
        EXPECT_LT(right.r + right.g + right.b, 0.02f) << "row " << y << " of the other half";
    }
}

TEST_F(WindowRenderTest, CurvedWorldBendsFarObjectsDown) {
    MeshRenderer* far = Add("Cube", {0, 2, 30}, Color::Red(), {3, 3, 3});
    far->material.curved = true;
    far->material.unlit = true;
    auto [x, y] = ScreenOf({0, 2, 30});
    Image flat = Shot("flat.png");
    EXPECT_GT(flat.At(x, y).r, 0.8f);
    Shader::SetGlobalFloat("_CurveStrength", 0.01f);  // 30 units ahead: about 9 units down
    Image bent = Shot("bent.png");
    Color at = bent.At(x, y);
    EXPECT_FALSE(at.r > 0.8f && at.g < 0.2f) << "the cube should have moved down out of this pixel";
    // It is still on screen, lower.
    bool found = false;
    for (int yy = y; yy < k_H && !found; ++yy)
        if (bent.At(x, yy).r > 0.8f && bent.At(x, yy).g < 0.2f) found = true;
    EXPECT_TRUE(found);
}

TEST_F(WindowRenderTest, FogTintsDistantObjects) {
    MeshRenderer* far = Add("Cube", {0, 2, 40}, Color::Red(), {4, 4, 4});
    far->material.unlit = true;
    auto [x, y] = ScreenOf({0, 2, 38});
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color{0, 1, 0, 1});
    RenderSettings::values().fogStartDistance = 5;
    RenderSettings::values().fogEndDistance = 42;
    // The face 38 units away is nine tenths into the fog.
    Image img = Shot("fog.png");
    Color c = img.At(x, y);
    EXPECT_GT(c.g, 0.8f);
    EXPECT_LT(c.r, 0.2f);
    // Past the fog's end it is not drawn at all: the sky shows there.
    RenderSettings::values().fogEndDistance = 30;
    Image hidden = Shot("fog_hidden.png");
    EXPECT_EQ(RenderingSystem::Get().stats().objectsDrawn, 0);
    EXPECT_LT(hidden.At(x, y).g, 0.9f);
}

TEST_F(WindowRenderTest, TwoHundredFiftySixCoinsCostFewDrawCalls) {
    for (int i = 0; i < 256; ++i) {
        MeshRenderer* coin = Add("Cylinder", {static_cast<float>(i % 4) - 1.5f, 0.5f, 2 + 0.4f * (i / 4)},
                                 Color::Yellow(), {0.3f, 0.05f, 0.3f});
        coin->sceneObject().SetLayer(8);
    }
    Image img = Shot("coins.png");
    EXPECT_EQ(RenderingSystem::Get().stats().objectsDrawn, 256);
    // One call for the sky and one for the coins.
    EXPECT_LE(window->renderer().lastDrawCalls(), 3);
    auto [x, y] = ScreenOf({-0.5f, 0.5f, 2});
    Color c = img.At(x, y);
    EXPECT_GT(c.r, 0.4f);
    EXPECT_GT(c.g, 0.3f);
    EXPECT_LT(c.b, 0.2f);
}

// Each cluster of a large mesh lies somewhere else in one shared buffer, at
// each of its levels: every block of the street must show in its own colour
// (a wrong range would draw another block's triangles, or none), the plain
// street and its mirrored copy each in one call.
TEST_F(WindowRenderTest, AStreetSplitIntoClustersDrawsEveryClusterInOneCall) {
    auto street = std::make_unique<Mesh>();
    const Color colours[] = {Color::Red(), Color::Green(), Color::Blue(), Color{1, 1, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        MeshPart block;
        block.primitive = i % 2 ? "Sphere" : "Cube";  // round parts have coarser levels
        // Each higher than the one before, so that none hides the next.
        block.position = {0, 0.5f + 3.0f * static_cast<float>(i), 9.0f * static_cast<float>(i)};
        block.color = colours[i];
        street->parts.push_back(block);
    }
    std::string error;
    ASSERT_TRUE(street->OnLoaded(error)) << error;
    ASSERT_EQ(street->clusters().size(), 4u);
    auto place = [&](Vec3 at, Vec3 scale) {
        SceneObject* o = CreateObject("Street");
        o->transform().SetPosition(at);
        o->transform().SetLocalScale(scale);
        o->AddComponent<MeshFilter>()->mesh = street.get();
        o->AddComponent<MeshRenderer>()->material.unlit = true;
    };
    place({-1.2f, 0, 0}, {1, 1, 1});
    place({1.2f, 0, 0}, {-1, 1, 1});
    Image img = Shot("clusters.png");
    EXPECT_EQ(window->renderer().lastDrawCalls(), 3);  // the two streets and the sky
    for (float side : {-1.2f, 1.2f})
        for (int i = 0; i < 4; ++i) {
            // The middle of each block's near face (a sphere's nearest point).
            auto [x, y] = ScreenOf({side, 0.5f + 3.0f * static_cast<float>(i), 9.0f * static_cast<float>(i) - 0.5f});
            const Color c = img.At(x, y), want = colours[i];
            EXPECT_NEAR(c.r, want.r, 0.1f) << "block " << i << " at " << side;
            EXPECT_NEAR(c.g, want.g, 0.1f) << "block " << i << " at " << side;
            EXPECT_NEAR(c.b, want.b, 0.1f) << "block " << i << " at " << side;
        }
}

TEST_F(WindowRenderTest, ParticlesAndTransparentShadowsAreBlended) {
    Add("Plane", {0, 0, 5}, Color::White());
    MeshRenderer* shadow = Add("Quad", {0, 0.01f, 0}, Color{0, 0, 0, 0.5f}, {1.5f, 1.5f, 1});
    shadow->transform().SetRotation(Quat::Euler(90, 0, 0));  // lie flat, facing up
    shadow->material.transparent = true;
    shadow->material.unlit = true;
    auto [x, y] = ScreenOf({0, 0.01f, 0});
    auto [gx, gy] = ScreenOf({1.8f, 0.0f, 0.5f});
    Image img = Shot("shadow.png");
    Color under = img.At(x, y), beside = img.At(gx, gy);
    EXPECT_LT(under.r, beside.r * 0.75f);  // darker, yet not black
    EXPECT_GT(under.r, 0.05f);

    SceneObject* fx = CreateObject("Sparks");
    fx->SetActive(false);
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->bursts = {{0, 200}};
    ps->startSpeed = 0;
    ps->startSize = 0.6f;
    ps->shape = ParticleShape::Sphere;
    ps->shapeRadius = 0.3f;
    ps->startColor = Color{1, 0, 1, 1};
    ps->endColor = Color{1, 0, 1, 1};
    ps->seed = 5;
    fx->transform().SetPosition({0, 1.5f, 0});
    fx->SetActive(true);
    auto [px, py] = ScreenOf({0, 1.5f, 0});
    Image sparks = Shot("sparks.png");
    Color p = sparks.At(px, py);
    EXPECT_GT(p.r, 0.6f);
    EXPECT_GT(p.b, 0.6f);
    EXPECT_LT(p.g, 0.4f);
}

}  // namespace
