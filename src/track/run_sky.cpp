/*
 * Swaps the camera's clearing and the global sky gradient for colours read from a dome mesh, and
 * puts both back later. The applied flag ties the two halves together: the first successful Apply
 * saves the old look, and Restore acts only while that saved look is held.
 */
#include "track/run_sky.h"

#include <cmath>
#include <cstddef>

#include "platform/render/render_settings.h"

using namespace platform;

namespace game {

bool RunSky::GradientOf(const Mesh& dome, Gradient& out) {
    const std::vector<Vec3>& v = dome.vertices;
    if (v.empty() || dome.colors.size() != v.size()) return false;
    // All three searches start from vertex 0, and the strict comparisons keep the earliest vertex
    // on a tie.
    std::size_t top = 0, bottom = 0, horizon = 0;
    for (std::size_t i = 1; i < v.size(); ++i) {
        if (v[i].y > v[top].y) top = i;
        if (v[i].y < v[bottom].y) bottom = i;
        if (std::fabs(v[i].y) < std::fabs(v[horizon].y)) horizon = i;
    }
    out = {dome.colors[top], dome.colors[horizon], dome.colors[bottom]};
    return true;
}

void RunSky::Apply(Camera* camera, const Mesh* dome) {
    Gradient g;
    // Tested before anything is saved or changed, so an unusable dome leaves the current look
    // untouched.
    if (!camera || !dome || !GradientOf(*dome, g)) return;
    RenderSettingsValues& s = RenderSettings::values();
    if (!m_Applied) {
        m_Camera = camera;
        m_SavedClear = camera->clearFlags;
        m_SavedGradient = {s.skyTopColor, s.skyHorizonColor, s.skyBottomColor};
        m_Applied = true;
    }
    camera->clearFlags = CameraClearFlags::Skybox;
    s.skyTopColor = g.top;
    s.skyHorizonColor = g.horizon;
    s.skyBottomColor = g.bottom;
}

void RunSky::Restore() {
    if (!m_Applied) return;
    m_Applied = false;
    if (Camera* camera = m_Camera.get()) camera->clearFlags = m_SavedClear;
    m_Camera.Reset();
    RenderSettingsValues& s = RenderSettings::values();
    s.skyTopColor = m_SavedGradient.top;
    s.skyHorizonColor = m_SavedGradient.horizon;
    s.skyBottomColor = m_SavedGradient.bottom;
}

}  // namespace game
