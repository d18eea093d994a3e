// SceneSurface: a surface of its own for the 3D scene, under a transparent
// interface drawn on the window's. The browser's page is the user: the scene
// goes to a canvas of its own, sized to the scene's scale, which the page's
// compositor stretches over the screen, so no full-resolution pass of ours
// copies it (on a phone's 3x screen each full-size pass costs the frame).
//
// Rules for users: the renderer's GL objects live in the scene's context, the
// interface painter's in the window's; each is current while its part draws.
#pragma once

namespace platform {

class SceneSurface {
public:
    virtual ~SceneSurface() = default;
    // Makes the scene's context current, its drawing buffer `width` x `height` pixels.
    virtual void BeginScene(int width, int height) = 0;
    // Makes the window's context current again, for the interface.
    virtual void BeginInterface() = 0;
};

}  // namespace platform
