// A camera drawing a band of a portrait menu moves to its wide viewport on a
// screen wider than tall, and back when the screen turns tall again; a
// square screen is tall, as it is for the user interface.
#include <gtest/gtest.h>

#include "platform/render/rendering_system.h"
#include "platform/render/wide_viewport.h"
#include "platform/runtime/engine.h"

using namespace platform;

TEST(WideViewport, TheCameraTakesTheViewportOfTheScreensShape) {
    struct Case {
        int w, h;
        Vec2 position, size;
    };
    const Vec2 tallPos{0, 0.41f}, tallSize{1, 0.33f}, widePos{0.28f, 0.37f}, wideSize{0.44f, 0.45f};
    const Case cases[] = {
        {540, 960, tallPos, tallSize},
        {844, 390, widePos, wideSize},
        {1000, 1000, tallPos, tallSize},
        {1001, 1000, widePos, wideSize},
        {390, 844, tallPos, tallSize},  // turned back
    };
    Engine engine;
    SceneObject* o = CreateObject("Preview");
    auto* camera = o->AddComponent<Camera>();
    auto* wide = o->AddComponent<WideViewport>();
    wide->tallPosition = tallPos;
    wide->tallSize = tallSize;
    wide->widePosition = widePos;
    wide->wideSize = wideSize;
    for (const Case& c : cases) {
        RenderingSystem::Get().SetScreenSize(c.w, c.h);
        engine.Tick(1.0f / 60);
        EXPECT_EQ(camera->viewportPosition, c.position) << c.w << "x" << c.h;
        EXPECT_EQ(camera->viewportSize, c.size) << c.w << "x" << c.h;
    }
}
