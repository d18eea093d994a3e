// Pins down that the window draws the interface only as it changes: with a
// surface of its own for the scene (the browser's two canvases) a static
// menu is drawn once and then left alone, and any change to what it shows
// (a label's text or colour, a widget moved or hidden, a picture swapped or
// redrawn) draws it again, once; on the window's one framebuffer it is drawn
// every frame but its triangles are uploaded only when they change, and the
// kept ones still show the menu. Skipped when no display exists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include <stb/stb_image.h>

#include "platform/render/rendering_system.h"
#include "platform/runtime/engine.h"
#include "platform/sdl/scene_surface.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

// The scene's surface of a page, here the window itself: it counts the frames.
class CountingSurface final : public SceneSurface {
public:
    void BeginScene(int, int) override { ++scenes; }
    void BeginInterface() override {}
    int scenes = 0;
};

class WindowUiRedrawTest : public testing::Test {
protected:
    void SetUp() override {
        WindowConfig cfg;
        cfg.width = 270;
        cfg.height = 480;
        cfg.vsync = false;
        cfg.audio = false;
        if (!window.Open(cfg)) GTEST_SKIP() << "no display to open a window on";
        SceneObject* camObj = CreateObject("Camera");
        auto* cam = camObj->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color{0.1f, 0.1f, 0.3f, 1};

        SceneObject* root = CreateObject("Menu");
        root->AddComponent<Canvas>();
        SceneObject* labelObj = CreateObject("Label", &root->transform());
        labelObj->AddComponent<RectTransform>()->SetAnchored({0.5f, 0.75f}, {600, 120});
        label = labelObj->AddComponent<Text>();
        label->text = "RUN 1234";
        label->fontSize = 80;
        label->alignment = TextAnchor::MiddleCenter;
        label->color = Color::White();
        icon = CreateObject("Icon", &root->transform());
        iconRect = icon->AddComponent<RectTransform>();
        iconRect->SetAnchored({0.5f, 0.3f}, {200, 200});
        orange = Sprite::Make(SpriteShape::Solid, 16, 16, Color{1, 0.5f, 0, 1});
        green = Sprite::Make(SpriteShape::Solid, 16, 16, Color{0, 1, 0, 1});
        image = icon->AddComponent<Image>();
        image->sprite = orange.get();
    }
    void TearDown() override { window.Close(); }

    // One frame; true when the interface was drawn in it.
    bool Frame() {
        engine.Tick(1.0f / 60);
        return RenderingSystem::Get().stats().interfaceDrawn;
    }
    // The window's picture now, as RGBA rows from the top.
    std::vector<unsigned char> Shot(int& w, int& h) {
        const char* keep = std::getenv("RUNNER_GUI_SHOTS");
        std::filesystem::path dir = keep && *keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(dir);
        const std::string path = (dir / ("ui_redraw_" + std::to_string(::getpid()) + ".png")).string();
        std::vector<unsigned char> out;
        if (!window.SaveScreenshot(path)) return out;
        int n = 0;
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (!(keep && *keep)) std::filesystem::remove(path);
        if (!px) return out;
        out.assign(px, px + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(px);
        return out;
    }

    Engine engine;
    SdlWindow window;
    Text* label = nullptr;
    SceneObject* icon = nullptr;
    RectTransform* iconRect = nullptr;
    Image* image = nullptr;
    std::unique_ptr<Sprite> orange, green;
};

TEST_F(WindowUiRedrawTest, OnASurfaceOfItsOwnAStaticMenuIsDrawnOnceAndEachChangeDrawsItAgain) {
    CountingSurface surface;
    window.renderer().SetSceneSurface(&surface);
    EXPECT_TRUE(Frame()) << "the first frame draws the menu";
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Frame()) << "static frame " << i;
    const std::uint64_t draws = window.uiPainter().drawCount();

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"a label's text", [&] { label->text = "RUN 1235"; }},
        {"a label's colour", [&] { label->color = Color{1, 0, 0, 1}; }},
        {"a widget moved", [&] { iconRect->SetAnchored({0.5f, 0.35f}, {200, 200}); }},
        {"a widget hidden", [&] { icon->SetActive(false); }},
        {"a widget shown again", [&] { icon->SetActive(true); }},
        {"a picture swapped", [&] { image->sprite = green.get(); }},
        {"a picture redrawn in place", [&] {
             std::string error;
             green->color = Color{0, 0, 1, 1};
             ASSERT_TRUE(green->Rasterize(error)) << error;
         }},
        {"a picture replaced by a new one", [&] {
             green = Sprite::Make(SpriteShape::Solid, 16, 16, Color{0, 1, 1, 1});
             image->sprite = green.get();
         }},
    };
    int expectedDraws = 0;
    for (const Change& c : changes) {
        c.apply();
        EXPECT_TRUE(Frame()) << c.what << " draws the menu again";
        EXPECT_FALSE(Frame()) << c.what << ": the next frame rests";
        ++expectedDraws;
    }
    EXPECT_EQ(window.uiPainter().drawCount(), draws + expectedDraws) << "no draw beyond the changes";
    EXPECT_EQ(surface.scenes, 4 + 2 * static_cast<int>(std::size(changes))) << "the scene is drawn every frame";

    // A canvas cleared behind the painter's back (a resized page) is drawn again.
    window.uiPainter().Invalidate();
    EXPECT_TRUE(Frame());
    EXPECT_FALSE(Frame());
    window.renderer().SetSceneSurface(nullptr);
}

TEST_F(WindowUiRedrawTest, OnTheWindowTheKeptTrianglesStillShowTheMenuEveryFrame) {
    EXPECT_TRUE(Frame());
    const std::uint64_t uploads = window.uiPainter().uploadCount();
    const std::uint64_t draws = window.uiPainter().drawCount();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Frame()) << "drawn over the scene every frame";
    EXPECT_EQ(window.uiPainter().drawCount(), draws + 5);
    EXPECT_EQ(window.uiPainter().uploadCount(), uploads) << "nothing new to upload";

    // Drawn from the kept buffer: the label's glyphs and the orange picture are there.
    int w = 0, h = 0;
    std::vector<unsigned char> px = Shot(w, h);
    ASSERT_FALSE(px.empty());
    auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; };
    int bright = 0;
    for (int y = h / 4 - 20; y < h / 4 + 20; ++y)
        for (int x = w / 4; x < 3 * w / 4; ++x) bright += at(x, y)[0] > 200 && at(x, y)[1] > 200 && at(x, y)[2] > 200;
    EXPECT_GT(bright, 100) << "the label";
    EXPECT_GT(at(w / 2, h * 7 / 10)[0], 230) << "the picture";
    EXPECT_NEAR(at(w / 2, h * 7 / 10)[1], 128, 20);

    label->text = "RUN 99";
    EXPECT_TRUE(Frame());
    EXPECT_EQ(window.uiPainter().uploadCount(), uploads + 1) << "the new label is uploaded once";
    Frame();
    EXPECT_EQ(window.uiPainter().uploadCount(), uploads + 1);
}

}  // namespace
