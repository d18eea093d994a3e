// The --report json summary of a headless run: the draw calls of each frame,
// as the renderer counted them, reported as a median and a maximum (zeros when
// no frame drew anything), next to the frame costs; and what the bot bought.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "app/headless_report.h"
#include "platform/headless/headless_loop.h"
#include "platform/render/rendering_system.h"
#include "platform/runtime/engine.h"

using namespace platform;

namespace {

void MakeBox(Vec3 position, Color color) {
    SceneObject* o = CreateObject("Box");
    o->transform().SetPosition(position);
    o->AddComponent<MeshFilter>()->mesh = RenderingSystem::Get().BuiltinMesh("Cube");
    o->AddComponent<MeshRenderer>()->material.color = color;
}

}  // namespace

TEST(HeadlessReport, DrawCallsOfARealRunAreCountedPerFrame) {
    Engine engine;
    SceneObject* cam = CreateObject("Camera");
    cam->transform().SetPosition({0, 2, -10});
    cam->AddComponent<Camera>();
    MakeBox({0, 0, 0}, Color::White());
    MakeBox({1, 0, 0}, Color::White());  // same mesh and material: one call for both

    // Three frames draw one call; before the fourth, three boxes of their own
    // colours appear, so that frame draws four.
    int frame = 0;
    HeadlessLoop loop(engine);
    HeadlessRunStats stats = loop.Run(4 * HeadlessLoop::k_DefaultStep, [&] {
        if (++frame == 3) {
            MakeBox({-1, 0, 0}, Color::Red());
            MakeBox({2, 0, 0}, Color::Blue());
            MakeBox({0, 1, 0}, Color::Yellow());
        }
        return false;
    });
    ASSERT_EQ(stats.frames, 4);
    ASSERT_EQ(stats.drawCalls.count(), 4);
    EXPECT_EQ(stats.drawCalls.max(), RenderingSystem::Get().stats().drawCalls);

    nlohmann::json j = nlohmann::json::parse(app::HeadlessReportJson(stats));
    EXPECT_EQ(j["drawCalls"]["median"], 1);
    EXPECT_EQ(j["drawCalls"]["max"], 4);
    EXPECT_EQ(j["frames"], 4);
}

TEST(HeadlessReport, DrawCallMedianAndMaximum) {
    struct Row {
        std::vector<int> calls;
        int median, max;
    };
    const Row rows[] = {
        {{}, 0, 0},               // nothing rendered (no renderer in the scene)
        {{7}, 7, 7},
        {{5, 3, 4}, 4, 5},        // order of frames does not matter
        {{0, 9}, 9, 9},           // even count: the upper of the middle two
        {{2, 2, 2, 40, 3}, 2, 40},  // one heavy frame moves the maximum only
    };
    for (const Row& r : rows) {
        HeadlessRunStats stats;
        for (int calls : r.calls) stats.drawCalls.Record(calls);
        stats.frames = static_cast<std::int64_t>(r.calls.size());
        nlohmann::json j = nlohmann::json::parse(app::HeadlessReportJson(stats));
        EXPECT_EQ(j["drawCalls"]["median"], r.median) << r.calls.size() << " frames";
        EXPECT_EQ(j["drawCalls"]["max"], r.max) << r.calls.size() << " frames";
    }
}

// A headless run without --seconds goes on until the game quits: the loop must
// neither reserve statistics for a practically infinite number of frames nor
// grow them per frame.
TEST(HeadlessReport, EndlessAndHugeRunsKeepTheirStatisticsBounded) {
    for (double seconds : {std::numeric_limits<double>::infinity(), 1e12, 1e9}) {
        Engine engine;
        int frame = 0;
        HeadlessLoop loop(engine);
        HeadlessRunStats stats = loop.Run(seconds, [&] { return ++frame == 5; });
        EXPECT_EQ(stats.frames, 5) << seconds;
        EXPECT_EQ(stats.frameMicros.count(), 5) << seconds;
        nlohmann::json j = nlohmann::json::parse(app::HeadlessReportJson(stats));
        EXPECT_GE(j["frameMicros"]["max"].get<double>(), j["frameMicros"]["p99"].get<double>());
        EXPECT_GE(j["frameMicros"]["p99"].get<double>(), j["frameMicros"]["median"].get<double>());
    }
}

TEST(HeadlessReport, PurchasesAreListedInOrderAndEmptyWithoutAny) {
    HeadlessRunStats stats;
    nlohmann::json none = nlohmann::json::parse(app::HeadlessReportJson(stats));
    ASSERT_TRUE(none["purchases"].is_array());
    EXPECT_TRUE(none["purchases"].empty());
    const std::vector<std::string> bought = {"power-up:Magnet", "character:Raccoon", "accessory:Zudaza:Party Hat"};
    nlohmann::json j = nlohmann::json::parse(app::HeadlessReportJson(stats, {}, nullptr, bought));
    EXPECT_EQ(j["purchases"].get<std::vector<std::string>>(), bought);
}
