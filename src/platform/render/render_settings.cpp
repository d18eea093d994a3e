/*
 * Computes how strongly fog covers a point and exposes the settings held by the rendering system,
 * which culls by the same fog fields.
 */
#include "platform/render/render_settings.h"

#include <cmath>

#include "platform/render/rendering_system.h"

namespace platform {

void RenderSettingsValues::DescribeFields(FieldList<RenderSettingsValues>& f) {
    f.Add("fog", &RenderSettingsValues::fog);
    f.Add("fogColor", &RenderSettingsValues::fogColor);
    // The bounds are the first and last FogMode values, so a new mode needs a higher upper bound.
    f.Add("fogMode", &RenderSettingsValues::fogMode).Range(0, 1);
    f.Add("fogStartDistance", &RenderSettingsValues::fogStartDistance).Range(0, 1e6);
    f.Add("fogEndDistance", &RenderSettingsValues::fogEndDistance).Range(0, 1e6);
    f.Add("fogDensity", &RenderSettingsValues::fogDensity).Range(0, 100);
    f.Add("ambientLight", &RenderSettingsValues::ambientLight);
    f.Add("skyTopColor", &RenderSettingsValues::skyTopColor);
    f.Add("skyHorizonColor", &RenderSettingsValues::skyHorizonColor);
    f.Add("skyBottomColor", &RenderSettingsValues::skyBottomColor);
}

float RenderSettingsValues::FogFactor(float distance) const {
    if (!fog) return 0;
    // Negative distances count as 0, giving no fog; density 0.01 at 100 units gives 1 - exp(-1),
    // about 0.63.
    if (fogMode == FogMode::Exponential) return math::Clamp01(1.0f - std::exp(-fogDensity * std::max(distance, 0.0f)));
    // A start at or past the end is a hard edge at the end distance.
    if (fogEndDistance <= fogStartDistance) return distance >= fogEndDistance ? 1.0f : 0.0f;
    // Start is below end here, so the span is never zero; with 20 and 120, distance 70 gives 0.5.
    return math::InverseLerp(fogStartDistance, fogEndDistance, distance);
}

RenderSettingsValues& RenderSettings::values() { return RenderingSystem::Get().settings(); }

}  // namespace platform
