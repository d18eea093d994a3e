// WideViewport: the part of the screen its object's Camera draws into on a
// screen wider than tall (a phone held sideways, a desktop window), for a
// camera whose viewport is a band of a portrait layout (a menu's 3D preview).
// It writes the camera's viewport before every frame is drawn: the tall one it
// keeps on a tall screen, the wide one here on a wide one, so a rotated
// phone moves the picture with the menu laid out around it.
#pragma once

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {

class WideViewport final : public Behaviour {
public:
    Vec2 tallPosition{0, 0};  // lower-left corner on a tall screen, fraction of the screen
    Vec2 tallSize{1, 1};      // fraction of the screen
    Vec2 widePosition{0, 0};  // the same on a wide screen
    Vec2 wideSize{1, 1};

    static void DescribeFields(FieldList<WideViewport>& f);

    // Sets the camera's viewport for a screen of `width` x `height` pixels (no camera: nothing).
    void Apply(int width, int height);

    void Start() override;
    void LateUpdate() override;
};

}  // namespace platform
