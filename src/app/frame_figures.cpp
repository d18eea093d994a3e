#include "app/frame_figures.h"

#include <algorithm>
#include <cmath>

#include "platform/render/rendering_system.h"

namespace app {

void FrameFigures::Histogram::Add(double value) {
    value = std::max(value, 0.0);
    // The 1e-9 stops a quotient that rounds just below a whole number from falling one bucket
    // short.
    const int bucket = std::min(k_Buckets - 1, static_cast<int>(std::floor(value / m_Width + 1e-9)));
    ++m_Counts[bucket];
    ++m_Count;
    m_Max = std::max(m_Max, value);
}

double FrameFigures::Histogram::Median() const {
    if (m_Count == 0) return 0;
    const std::int64_t rank = m_Count / 2;  // zero-based: the upper middle
    std::int64_t seen = 0;
    for (int b = 0; b < k_Buckets; ++b) {
        seen += m_Counts[b];
        // Returns the bucket's lower edge: 120 triangles at width 50 read as 100.
        if (seen > rank) return std::min(b * m_Width, m_Max);
    }
    return m_Max;
}

void FrameFigures::OnStage(platform::FrameStage stage) {
    if (stage != platform::FrameStage::EndOfFrame) return;
    // Looked up, not created: a game that draws nothing has no renderer to ask.
    const auto* rendering = platform::Engine::Get().FindSystem<platform::RenderingSystem>();
    if (!rendering || rendering->stats().cameras == 0) return;
    const platform::RenderStats& s = rendering->stats();
    m_Triangles.Add(s.triangles);
    m_DrawCalls.Add(s.drawCalls);
    m_Fragments.Add(s.fragmentsPerPixel);
    // To the scaler's steps exactly: a float's 0.7 is a hair under the bucket's edge.
    m_SceneScale.Add(std::round(s.sceneScale * 20.0) / 20.0 + 1e-6);
    if (s.sceneScale < m_MinSceneScale) m_MinSceneScale = s.sceneScale;
}

}  // namespace app
