// Scene-wide look: fog, ambient light and the sky gradient drawn behind
// everything. Values belong to the running engine; the game switches fog on
// with a theme's colour at run start, scenes set the rest with a
// SceneRenderSettings component.
#pragma once

#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace platform {

enum class FogMode { Linear = 0, Exponential = 1 };

struct RenderSettingsValues {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    FogMode fogMode = FogMode::Linear;
    float fogStartDistance = 20;   // world units from the camera (linear fog)
    float fogEndDistance = 120;    // world units; full fog colour from here on
    float fogDensity = 0.01f;      // per world unit (exponential fog)
    Color ambientLight{0.45f, 0.45f, 0.5f, 1};
    Color skyTopColor{0.35f, 0.6f, 0.95f, 1};      // straight up
    Color skyHorizonColor{0.8f, 0.9f, 1.0f, 1};    // at the horizon
    Color skyBottomColor{0.55f, 0.6f, 0.65f, 1};   // straight down
    static void DescribeFields(FieldList<RenderSettingsValues>& f);
    // How much of the fog colour covers a point `distance` units from the camera, 0..1 (0 with fog off).
    float FogFactor(float distance) const;
};

class RenderSettings {
public:
    // The running engine's settings (read by renderers every frame; write freely).
    static RenderSettingsValues& values();
    static bool fog() { return values().fog; }
    static void SetFog(bool on) { values().fog = on; }
    static Color fogColor() { return values().fogColor; }
    static void SetFogColor(Color c) { values().fogColor = c; }
    static Color ambientLight() { return values().ambientLight; }
    static void SetAmbientLight(Color c) { values().ambientLight = c; }
};

}  // namespace platform
