// The page's canvas for the 3D scene (#scene in shell.html, under the
// game's own canvas): a WebGL 2 context of its own whose drawing buffer is
// the scene's share of the screen's pixels; the page's compositor stretches
// it to the screen under the transparent interface canvas.
#pragma once

#include "platform/sdl/scene_surface.h"

namespace platform::web {

class SceneLayer final : public SceneSurface {
public:
    SceneLayer() = default;
    ~SceneLayer() override;
    // Creates the context on #scene; false (the page has no such canvas, or
    // no second WebGL 2 context) leaves everything on the window.
    bool Open();
    // Takes the context current now as the window's (the interface's). The
    // contexts are switched here, past SDL, which keeps thinking its own is
    // current (and would not switch back to it).
    void AdoptWindowContext();
    void BeginScene(int width, int height) override;
    void BeginInterface() override;
    // Makes the scene's context current, at whatever size it has.
    void MakeCurrent();

private:
    int m_Context = 0, m_Window = 0;
    int m_Width = 0, m_Height = 0;
};

}  // namespace platform::web
