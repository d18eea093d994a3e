// The report's sceneScale: the share of the pixels the backend drew the 3D
// scene at, as the median and the smallest over the frames that drew.
#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "app/frame_figures.h"
#include "app/frame_report.h"
#include "app/startup_clock.h"
#include "platform/render/camera.h"
#include "platform/render/render_backend.h"
#include "platform/render/rendering_system.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {

// A backend that draws nothing and says it drew the scene at the next of `scales`.
class ScaleBackend final : public RenderBackend {
public:
    explicit ScaleBackend(std::vector<float> scales) : m_Scales(std::move(scales)) {}
    void RenderFrame(RenderingSystem& rendering) override {
        rendering.SetDrawnSceneScale(m_Scales[m_Next++ % m_Scales.size()]);
    }

private:
    std::vector<float> m_Scales;
    std::size_t m_Next = 0;
};

TEST(FrameReport, TheScenesScaleIsReportedAsItsMedianAndSmallest) {
    struct Case {
        std::vector<float> frames;
        double median, min;
    } cases[] = {
        {{1, 1, 1}, 1, 1},
        {{0.6f}, 0.6, 0.6},                 // a float's 0.6 is reported as 0.6
        {{1, 0.7f, 0.7f, 0.5f}, 0.7, 0.5},  // even count: the upper middle
        {{0.55f, 0.9f, 0.55f}, 0.55, 0.55},
    };
    for (const Case& c : cases) {
        Engine engine;
        auto& figures = engine.System<app::FrameFigures>();
        CreateObject("Camera")->AddComponent<Camera>();
        ScaleBackend backend(c.frames);
        RenderingSystem::Get().SetBackend(&backend);
        for (std::size_t i = 0; i < c.frames.size(); ++i) engine.Tick(1.0f / 60);
        const nlohmann::json j = app::FrameReportJson(figures, engine.System<app::StartupClock>());
        EXPECT_EQ(j["sceneScale"]["median"].get<double>(), c.median) << c.frames.size() << " frames";
        EXPECT_EQ(j["sceneScale"]["min"].get<double>(), c.min) << c.frames.size() << " frames";
        RenderingSystem::Get().SetBackend(nullptr);
    }
}

}  // namespace
