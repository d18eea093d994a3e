// What the renderer counted in each frame, summarised for the report:
// triangles, draw calls and fragments per pixel, each as the median and the
// largest value over the frames that drew something. Kept in fixed-size
// histograms, so a run of any length takes the same memory and a frame costs
// a few additions.
//
// Rules: an engine service; create it with Engine::System<FrameFigures>().
// It reads RenderStats at the end of every frame once a renderer exists.
#pragma once

#include <array>
#include <cstdint>

#include "platform/runtime/engine.h"

namespace app {

class FrameFigures final : public platform::EngineSystem {
public:
    // Counts in buckets of `width`; values past the last bucket count in it.
    class Histogram {
    public:
        explicit Histogram(double width) : m_Width(width) {}
        void Add(double value);
        // The upper median (of an even count, the larger middle value), to the bucket; 0 when empty.
        double Median() const;
        double max() const { return m_Max; }
        std::int64_t count() const { return m_Count; }

    private:
        static constexpr int k_Buckets = 4096;
        double m_Width;
        std::array<std::int64_t, k_Buckets> m_Counts{};
        std::int64_t m_Count = 0;
        double m_Max = 0;
    };

    void OnStage(platform::FrameStage stage) override;
    const Histogram& triangles() const { return m_Triangles; }
    const Histogram& drawCalls() const { return m_DrawCalls; }
    const Histogram& fragmentsPerPixel() const { return m_Fragments; }
    const Histogram& sceneScale() const { return m_SceneScale; }
    // The smallest scene scale drawn at (1 before any frame).
    double minSceneScale() const { return m_MinSceneScale; }

private:
    Histogram m_Triangles{50};     // triangles, to 50
    Histogram m_DrawCalls{1};      // exact up to 4095
    Histogram m_Fragments{0.005};  // fragments per pixel, to 0.005
    Histogram m_SceneScale{0.05};  // the scene's share of the pixels, to the scaler's steps
    double m_MinSceneScale = 1;
};

}  // namespace app
