// Pins down the user interface in the window: a label is drawn in DejaVu
// Sans with visible contrast inside its rectangle, an image shows its
// sprite's colour, and the real font replaces the headless text metric while
// the window is open. Skipped when no display exists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include <stb/stb_image.h>

#include "platform/render/rendering_system.h"
#include "platform/runtime/engine.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

TEST(WindowUi, TextAndImagesAreDrawnOverTheScene) {
    Engine engine;
    SdlWindow window;
    WindowConfig cfg;
    cfg.width = 270;
    cfg.height = 480;
    cfg.vsync = false;
    cfg.audio = false;
    if (!window.Open(cfg)) GTEST_SKIP() << "no display to open a window on";
    // The font's own metrics: a narrow 'i' and a wide 'W' differ.
    const TextMetrics& m = UiSystem::Get().textMetrics();
    EXPECT_LT(m.Advance(U'i', 20), m.Advance(U'W', 20));

    SceneObject* camObj = CreateObject("Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color{0.1f, 0.1f, 0.3f, 1};

    SceneObject* root = CreateObject("Menu");
    root->AddComponent<Canvas>();
    SceneObject* label = CreateObject("Label", &root->transform());
    label->AddComponent<RectTransform>()->SetAnchored({0.5f, 0.75f}, {600, 120});
    auto* text = label->AddComponent<Text>();
    text->text = "RUN 1234";
    text->fontSize = 80;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::White();
    SceneObject* icon = CreateObject("Icon", &root->transform());
    icon->AddComponent<RectTransform>()->SetAnchored({0.5f, 0.3f}, {200, 200});
    std::unique_ptr<Sprite> sprite = Sprite::Make(SpriteShape::Solid, 16, 16, Color{1, 0.5f, 0, 1});
    icon->AddComponent<Image>()->sprite = sprite.get();

    for (int i = 0; i < 2; ++i) engine.Tick(1.0f / 60);
    const char* keep = std::getenv("RUNNER_GUI_SHOTS");
    std::filesystem::path dir = keep && *keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(dir);
    std::string path = (dir / ("ui_" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(window.SaveScreenshot(path));
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    if (!(keep && *keep)) std::filesystem::remove(path);
    auto at = [&](int x, int y) { return px + (static_cast<std::size_t>(y) * w + x) * 4; };

    // The label's band (a quarter of the way down) has bright glyph pixels and dark gaps.
    int bright = 0, dark = 0;
    for (int y = h / 4 - 20; y < h / 4 + 20; ++y)
        for (int x = w / 4; x < 3 * w / 4; ++x) {
            const unsigned char* p = at(x, y);
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++bright;
            if (p[0] < 60 && p[2] < 110) ++dark;
        }
    EXPECT_GT(bright, 100);
    EXPECT_GT(dark, 100);
    // The image sits 70% of the way down, in its sprite's orange.
    const unsigned char* c = at(w / 2, h * 7 / 10);
    EXPECT_GT(c[0], 230);
    EXPECT_NEAR(c[1], 128, 20);
    EXPECT_LT(c[2], 30);
    stbi_image_free(px);

    window.Close();
    EXPECT_FLOAT_EQ(UiSystem::Get().textMetrics().Advance(U'i', 20), UiSystem::Get().textMetrics().Advance(U'W', 20));
}

}  // namespace
