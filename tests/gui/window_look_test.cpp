// Pins down the looks the window adds to the UI and to meshes: a nine-sliced
// rounded panel keeps small round corners when stretched (a plain stretch
// would smear them), a radial fill shows only its share, a pressed button is
// drawn darker through its tint, and a mesh material's texture is sampled
// (a missing one is reported once and drawn untextured). Skipped without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include <stb/stb_image.h>

#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/input/input_system.h"
#include "platform/render/rendering_system.h"
#include "platform/runtime/engine.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/ui.h"
#include "support/test_window.h"

using namespace platform;

namespace {

constexpr int k_W = 270, k_H = 480;

class WindowLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>();
        window = std::make_unique<SdlWindow>();
        const WindowConfig cfg = testing_support::TestWindowConfig(k_W, k_H);
        if (!window->Open(cfg)) GTEST_SKIP() << "no display to open a window on";
        SceneObject* camObj = CreateObject("Camera");
        camObj->transform().SetPosition({0, 0, -4});
        camera = camObj->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color::Black();
        // A canvas whose units are the window's pixels.
        SceneObject* root = CreateObject("Canvas");
        root->AddComponent<Canvas>()->referenceResolution = {static_cast<float>(k_W), static_cast<float>(k_H)};
        canvas = &root->transform();
    }
    void TearDown() override {
        window.reset();
        engine.reset();
    }
    // An image at (x, y, w, h) pixels from the bottom-left.
    Image* AddImage(float x, float y, float w, float h, Sprite* sprite) {
        SceneObject* o = CreateObject("Image", canvas);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->sizeDelta = {w, h};
        rt->anchoredPosition = {x, y};
        auto* img = o->AddComponent<Image>();
        img->sprite = sprite;
        return img;
    }
    // Draws two frames and reads the screenshot back; pixel (x, y) counts y from the bottom.
    void Shoot() {
        for (int i = 0; i < 2; ++i) engine->Tick(1.0f / 60);
        std::string path =
            (std::filesystem::temp_directory_path() / ("runner_look_" + std::to_string(::getpid()) + ".png")).string();
        ASSERT_TRUE(window->SaveScreenshot(path));
        int n = 0;
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
        std::filesystem::remove(path);
        ASSERT_NE(px, nullptr);
        pixels.assign(px, px + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(px);
        window->Present();
    }
    Color At(int x, int y) const {
        const unsigned char* p = &pixels[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlWindow> window;
    Camera* camera = nullptr;
    Transform* canvas = nullptr;
    std::vector<unsigned char> pixels;
    int w = 0, h = 0;
};

TEST_F(WindowLookTest, SlicedPanelsKeepTheirCornersAndRadialFillsShowTheirShare) {
    std::unique_ptr<Sprite> rounded = Sprite::Make(SpriteShape::RoundedRect, 64, 64, Color::White());
    ASSERT_EQ(rounded->sliceBorder(), 12.0f);
    // Two wide panels from the same 64x64 rounded sprite: sliced above, stretched below.
    AddImage(10, 300, 250, 60, rounded.get())->type = ImageType::Sliced;
    AddImage(10, 200, 250, 60, rounded.get());
    // A solid square filled halfway from the top, clockwise: the right half.
    Image* pie = AddImage(85, 40, 100, 100, nullptr);
    pie->type = ImageType::Filled;
    pie->fillMethod = FillMethod::Radial360;
    pie->fillOrigin = 2;
    pie->fillAmount = 0.5f;
    pie->color = Color{0, 1, 0, 1};
    Shoot();
    // 15 pixels in along the bottom edge: past a 12-pixel corner, inside a corner stretched four times.
    EXPECT_GT(At(25, 302).r, 0.9f) << "the sliced corner stays small";
    EXPECT_LT(At(25, 201).r, 0.1f) << "the stretched corner is smeared";
    EXPECT_LT(At(11, 301).r, 0.5f) << "the sliced corner is still round";
    EXPECT_GT(At(135, 330).r, 0.9f) << "the middle is filled";
    EXPECT_GT(At(160, 90).g, 0.9f);
    EXPECT_LT(At(110, 90).g, 0.1f);
}

TEST_F(WindowLookTest, PressedAndDisabledButtonsAreTinted) {
    Image* normal = AddImage(10, 300, 100, 60, nullptr);
    Image* pressed = AddImage(150, 300, 100, 60, nullptr);
    Image* disabled = AddImage(10, 100, 100, 60, nullptr);
    normal->sceneObject().AddComponent<Button>();
    pressed->sceneObject().AddComponent<Button>();
    disabled->sceneObject().AddComponent<Button>()->interactable = false;
    engine->Tick(1.0f / 60);
    InputSystem::Get().PushFingerDown(0, {200, 330});  // held over the second button
    Shoot();
    const float n = At(60, 330).r, p = At(200, 330).r, d = At(60, 130).r;
    EXPECT_GT(n, 0.95f);
    EXPECT_LT(p, n - 0.1f);
    EXPECT_LT(d, n - 0.2f) << "disabled is dimmed and half transparent over the black background";
}

TEST_F(WindowLookTest, MeshMaterialsSampleTheirTexture) {
    Assets::RegisterBuiltin("test/red", Sprite::Make(SpriteShape::Solid, 8, 8, Color{1, 0, 0, 1}));
    auto cube = [&](float x, const char* texture) {
        SceneObject* o = CreateObject("Cube");
        o->transform().SetPosition({x, 0, 0});
        o->AddComponent<MeshFilter>()->mesh = RenderingSystem::Get().BuiltinMesh("Cube");
        auto* r = o->AddComponent<MeshRenderer>();
        r->material.unlit = true;
        r->material.texture = texture;
    };
    cube(-1, "test/red");
    cube(1, "test/nothing");
    LogCapture log;
    Shoot();
    Vec3 left = camera->WorldToScreenPoint({-1, 0, -0.5f}), right = camera->WorldToScreenPoint({1, 0, -0.5f});
    Color l = At(static_cast<int>(left.x), static_cast<int>(left.y));
    Color r = At(static_cast<int>(right.x), static_cast<int>(right.y));
    EXPECT_GT(l.r, 0.9f);
    EXPECT_LT(l.g, 0.1f) << "white times the red texture";
    EXPECT_GT(r.g, 0.9f) << "no texture: the material's white";
    EXPECT_EQ(log.Count(LogLevel::Warning, "Unable to find the texture test/nothing"), 1);
}

}  // namespace
