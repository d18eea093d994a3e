/*
 * Start and LateUpdate both pass the current screen size to Apply, which overwrites the viewport
 * of the Camera on the same object, so a viewport set elsewhere lasts only until the next
 * LateUpdate here.
 */
#include "platform/render/wide_viewport.h"

#include "platform/render/camera.h"
#include "platform/render/rendering_system.h"

namespace platform {

void WideViewport::DescribeFields(FieldList<WideViewport>& f) {
    f.Add("tallPosition", &WideViewport::tallPosition);
    f.Add("tallSize", &WideViewport::tallSize);
    f.Add("widePosition", &WideViewport::widePosition);
    f.Add("wideSize", &WideViewport::wideSize);
}

void WideViewport::Apply(int width, int height) {
    Camera* camera = sceneObject().GetComponent<Camera>();
    if (!camera) return;
    // The comparison is strict, so a square screen of 800 x 800 takes the tall pair.
    const bool wide = width > height;  // as WidePlacement::IsWide: the UI and the picture switch together
    camera->viewportPosition = wide ? widePosition : tallPosition;
    camera->viewportSize = wide ? wideSize : tallSize;
}

void WideViewport::Start() {
    const RenderingSystem& r = RenderingSystem::Get();
    Apply(r.screenWidth(), r.screenHeight());
}

void WideViewport::LateUpdate() {
    const RenderingSystem& r = RenderingSystem::Get();
    Apply(r.screenWidth(), r.screenHeight());
}

RUNNER_REGISTER_TYPE(WideViewport)

}  // namespace platform
