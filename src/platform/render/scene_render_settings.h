// SceneRenderSettings: the fog, ambient light and sky a scene file sets.
#pragma once

#include "platform/core/reflect.h"
#include "platform/render/render_settings.h"
#include "platform/scene/scene.h"

namespace platform {

// Applies its values to RenderSettings when enabled (put one in a scene file).
class SceneRenderSettings : public Behaviour {
public:
    RenderSettingsValues settings;
    static void DescribeFields(FieldList<SceneRenderSettings>& f);
    void OnEnable() override;
};

}  // namespace platform
