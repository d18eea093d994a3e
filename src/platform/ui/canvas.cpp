/*
 * Works out how many pixels one canvas unit takes on a given screen, and makes the canvas known to
 * the rest of the UI. Awake stores it in the object's RectTransform, while enabling and disabling
 * add it to and remove it from the UI system.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_system.h"
#include "platform/ui/wide_placement.h"

namespace platform {

void Canvas::DescribeFields(FieldList<Canvas>& f) {
    f.Add("scaleMode", &Canvas::scaleMode).Range(0, 1);
    f.Add("referenceResolution", &Canvas::referenceResolution);
    f.Add("wideReferenceResolution", &Canvas::wideReferenceResolution);
    f.Add("screenMatchMode", &Canvas::screenMatchMode).Range(0, 2);
    f.Add("matchWidthOrHeight", &Canvas::matchWidthOrHeight).Range(0, 1);
    f.Add("scaleFactor", &Canvas::scaleFactor).Range(0.01, 100);
    f.Add("sortOrder", &Canvas::sortOrder).Range(-32768, 32767);
}

float Canvas::ComputeScale(int width, int height) const {
    float s = scaleFactor;
    Vec2 reference = referenceResolution;
    if (WidePlacement::IsWide(static_cast<float>(width), static_cast<float>(height)) &&
        wideReferenceResolution.x > 0 && wideReferenceResolution.y > 0)
        reference = wideReferenceResolution;
    // A zero size would have no finite logarithm or would divide by zero, so scaleFactor is kept
    // then.
    if (scaleMode == CanvasScaleMode::ScaleWithScreenSize && reference.x > 0 && reference.y > 0 && width > 0 &&
        height > 0) {
        // Blend in log space so that matching halfway between a twice-as-wide and a
        // half-as-high screen gives scale 1, not 1.25.
        float lw = std::log2(static_cast<float>(width) / reference.x);
        float lh = std::log2(static_cast<float>(height) / reference.y);
        // A 1080x2400 screen against 720x1280 has ratios 1.5 and 1.875: Expand gives 1.5, Shrink
        // 1.875, and a match of 0.5 about 1.68.
        switch (screenMatchMode) {
            case CanvasScreenMatch::Expand: s = std::exp2(std::min(lw, lh)); break;
            case CanvasScreenMatch::Shrink: s = std::exp2(std::max(lw, lh)); break;
            default: s = std::exp2(math::LerpUnclamped(lw, lh, math::Clamp01(matchWidthOrHeight))); break;
        }
    }
    return s > 1e-4f ? s : 1e-4f;
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas never finds itself.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->sceneObject().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Awake() {
    RectTransform* rt = RectTransform::Require(sceneObject());
    rt->m_Canvas.Reset(this);
}

void Canvas::OnEnable() { UiSystem::Get().AddCanvas(*this); }
void Canvas::OnDisable() {
    // During teardown the engine may already be gone, and the UI system is then left alone.
    if (Engine::Exists()) UiSystem::Get().RemoveCanvas(*this);
}

RUNNER_REGISTER_TYPE(Canvas)

}  // namespace platform
