// A view into the scene. Every enabled camera on an active object renders,
// in increasing `depth`; the main camera is the one with the lowest depth.
// A camera draws the renderers whose layer is in its culling mask. The user
// interface is drawn after the ordinary cameras and before the `overlay`
// ones, so a UI-layer preview camera can draw a 3D model over the menus.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/scene.h"

namespace platform {

enum class CameraClearFlags { Skybox = 0, SolidColor = 1, Depth = 2, Nothing = 3 };

class Camera : public Behaviour {
public:
    float fieldOfView = 60;        // vertical, degrees
    float nearClipPlane = 0.3f;    // world units
    float farClipPlane = 1000;     // world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    int cullingMask = -1;          // bit n set: layer n is drawn
    float depth = 0;               // lower renders first
    bool overlay = false;          // renders after the user interface
    // An overlay camera draws over the canvases whose sortOrder is below this and
    // under the others (a menu's preview stays under that menu's popups).
    int overlayBelowCanvasOrder = 2147483647;
    bool orthographic = false;
    float orthographicSize = 5;    // half the view height in world units
    Vec2 viewportPosition{0, 0};   // lower-left corner, fraction of the screen
    Vec2 viewportSize{1, 1};       // fraction of the screen
    static void DescribeFields(FieldList<Camera>& f);

    // The main camera of the running engine, or null when none renders.
    static Camera* main();

    // World to view space (left-handed, looking along +z); the transform's scale is ignored.
    Mat4 ViewMatrix() const;
    // View to clip space for a viewport of `aspect` (width / height).
    Mat4 ProjectionMatrix(float aspect) const;
    // Width / height of this camera's viewport on the current screen.
    float aspect() const;
    // Screen pixel (x right, y up from the lower-left corner, z = view depth) of a world point.
    Vec3 WorldToScreenPoint(Vec3 world) const;

    int renderSlot = -1;  // engine use
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
