#include "platform/render/renderer.h"

#include "platform/render/rendering_system.h"

namespace platform {

void Renderer::DescribeFields(FieldList<Renderer>& f) {
    f.Inherit<Behaviour>();
    f.Add("material", &Renderer::material);
}

void Renderer::OnEnable() { RenderingSystem::Get().Add(*this); }

void Renderer::OnDisable() {
    // The engine may be shutting down; never create the system just to leave it.
    if (!Engine::Exists()) return;
    if (auto* r = Engine::Get().FindSystem<RenderingSystem>()) r->Remove(*this);
}

}  // namespace platform
