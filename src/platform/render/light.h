// A directional light shining along its transform's forward axis. The first
// enabled light lights every lit material; ambient light comes from
// RenderSettings.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/scene.h"

namespace platform {

class Light : public Behaviour {
public:
    Color color = Color::White();
    float intensity = 1;  // multiplies colour
    static void DescribeFields(FieldList<Light>& f);

    // The direction light travels in, in world space (unit length).
    Vec3 direction() const { return transform().forward(); }

    int renderSlot = -1;  // engine use
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
