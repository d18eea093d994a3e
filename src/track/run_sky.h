// RunSky: the sky behind a run. The run's camera clears to the engine's sky
// gradient, coloured from the theme's sky dome (its colour straight up, at the
// horizon and straight down), so a night run is under a night sky and the fog
// fades into that sky's own horizon; when the run ends the camera and the
// gradient are given back as they were.
#pragma once

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"

namespace game {

class RunSky {
public:
    struct Gradient {
        platform::Color top, horizon, bottom;
    };
    // The gradient of a dome coloured by height: the colours of its highest,
    // its lowest and its vertex nearest the horizon (height 0). False for a
    // mesh without raw coloured vertices.
    static bool GradientOf(const platform::Mesh& dome, Gradient& out);

    // Clears `camera` to the gradient of `dome` from now on (nothing changes
    // without a camera or a coloured dome). Calling it again during the same
    // run only recolours: the first call's saved look is kept.
    void Apply(platform::Camera* camera, const platform::Mesh* dome);
    // Gives back the camera's clearing and the gradient saved by Apply.
    void Restore();

private:
    platform::Ref<platform::Camera> m_Camera;
    platform::CameraClearFlags m_SavedClear = platform::CameraClearFlags::SolidColor;
    Gradient m_SavedGradient;
    bool m_Applied = false;
};

}  // namespace game
