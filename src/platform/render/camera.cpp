/*
 * Turns a camera's settings and transform into matrices and screen positions, and enrols the
 * camera with the rendering system while it is enabled. WorldToScreenPoint chains the other
 * methods: ViewMatrix, then ProjectionMatrix with the ratio from aspect(), then the viewport
 * rectangle in pixels. Nothing is cached here, so each call uses the current transform and screen
 * size.
 */
#include "platform/render/camera.h"

#include "platform/render/rendering_system.h"

namespace platform {

RUNNER_REGISTER_TYPE(Camera)

void Camera::DescribeFields(FieldList<Camera>& f) {
    f.Inherit<Behaviour>();
    f.Add("fieldOfView", &Camera::fieldOfView).Range(1, 179);
    f.Add("nearClipPlane", &Camera::nearClipPlane).Range(0.001, 1000);
    f.Add("farClipPlane", &Camera::farClipPlane).Range(0.01, 1e6);
    f.Add("clearFlags", &Camera::clearFlags).Range(0, 3);
    f.Add("backgroundColor", &Camera::backgroundColor);
    f.Add("cullingMask", &Camera::cullingMask).Range(INT32_MIN, INT32_MAX);
    f.Add("depth", &Camera::depth).Range(-1000, 1000);
    f.Add("overlay", &Camera::overlay);
    f.Add("overlayBelowCanvasOrder", &Camera::overlayBelowCanvasOrder).Range(-2147483648.0, 2147483647.0);
    f.Add("orthographic", &Camera::orthographic);
    f.Add("orthographicSize", &Camera::orthographicSize).Range(0.001, 1e6);
    f.Add("viewportPosition", &Camera::viewportPosition);
    f.Add("viewportSize", &Camera::viewportSize);
}

Camera* Camera::main() {
    if (!Engine::Exists()) return nullptr;
    auto* r = Engine::Get().FindSystem<RenderingSystem>();
    return r ? r->mainCamera() : nullptr;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // Unit scale keeps view depth in world units even when the object itself is scaled.
    return Mat4::TRS(t.position(), t.rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::ProjectionMatrix(float aspectRatio) const {
    if (aspectRatio <= 0) aspectRatio = 1;
    if (orthographic) {
        // The size is half the height: 5 with an aspect of 2 gives a box 20 wide and 10 high.
        float h = orthographicSize, w = orthographicSize * aspectRatio;
        return Mat4::Orthographic(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Mat4::Perspective(fieldOfView, aspectRatio, nearClipPlane, farClipPlane);
}

float Camera::aspect() const {
    const RenderingSystem& r = RenderingSystem::Get();
    float w = r.screenWidth() * viewportSize.x, h = r.screenHeight() * viewportSize.y;
    return h > 0 ? w / h : 1.0f;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const RenderingSystem& r = RenderingSystem::Get();
    Vec3 view = ViewMatrix().MultiplyPoint(world);
    Vec3 ndc = ProjectionMatrix(aspect()).MultiplyPoint(view);
    float w = r.screenWidth() * viewportSize.x, h = r.screenHeight() * viewportSize.y;
    float x0 = r.screenWidth() * viewportPosition.x, y0 = r.screenHeight() * viewportPosition.y;
    // Maps -1..1 onto the viewport: with x0 = 100 and w = 800, ndc.x = 0 lands at 500. The
    // returned z is negative for points behind the camera.
    return {x0 + (ndc.x * 0.5f + 0.5f) * w, y0 + (ndc.y * 0.5f + 0.5f) * h, view.z};
}

void Camera::OnEnable() { RenderingSystem::Get().Add(*this); }

void Camera::OnDisable() {
    // Unlike OnEnable, this also copes with the engine or its rendering system being absent.
    if (!Engine::Exists()) return;
    if (auto* r = Engine::Get().FindSystem<RenderingSystem>()) r->Remove(*this);
}

}  // namespace platform
