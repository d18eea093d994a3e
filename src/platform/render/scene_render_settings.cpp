/*
 * Replaces the engine's whole set of render settings with the component's own copy each time it is
 * enabled.
 */
#include "platform/render/scene_render_settings.h"

namespace platform {

void SceneRenderSettings::DescribeFields(FieldList<SceneRenderSettings>& f) {
    f.Inherit<Behaviour>();
    f.Add("settings", &SceneRenderSettings::settings);
}

void SceneRenderSettings::OnEnable() { RenderSettings::values() = settings; }

RUNNER_REGISTER_TYPE(SceneRenderSettings)

}  // namespace platform
