/*
 * Keeps the light enrolled with the rendering system while it is enabled; disabling skips the
 * removal when the engine or that system is absent.
 */
#include "platform/render/light.h"

#include "platform/render/rendering_system.h"

namespace platform {

RUNNER_REGISTER_TYPE(Light)

void Light::DescribeFields(FieldList<Light>& f) {
    f.Inherit<Behaviour>();
    f.Add("color", &Light::color);
    f.Add("intensity", &Light::intensity).Range(0, 100);
}

void Light::OnEnable() { RenderingSystem::Get().Add(*this); }

void Light::OnDisable() {
    if (!Engine::Exists()) return;
    if (auto* r = Engine::Get().FindSystem<RenderingSystem>()) r->Remove(*this);
}

}  // namespace platform
