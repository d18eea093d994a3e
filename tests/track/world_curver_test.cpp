// Pins down the world curve: the strength set on the component (0.01 by
// default) reaches the global shader value "_CurveStrength" every frame.
#include <gtest/gtest.h>

#include "platform/render/shader.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"
#include "track/world_curver.h"

using namespace platform;

TEST(WorldCurverTest, PublishesItsStrengthEveryFrame) {
    Engine engine;
    auto* curver = CreateObject("Curver")->AddComponent<game::WorldCurver>();
    engine.Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_CurveStrength"), 0.01f);
    curver->curveStrength = -0.03f;
    engine.Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_CurveStrength"), -0.03f);
}
