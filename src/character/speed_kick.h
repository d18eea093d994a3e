// SpeedKick: the sense of speed once the run is at its top speed: the camera
// it sits on widens its field of view by a few degrees, easing in while the
// track runs at its highest speed and easing back out as soon as it does not
// (a hit, the end of the run). Off while the player chose ReduceMotion.
//
// Rules: the kick only ever adds to the camera's field of view and takes back
// exactly what it added, so whoever sets the field of view keeps theirs.
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {
class Camera;
}

namespace game {

class SpeedKick final : public platform::Behaviour {
public:
    float kickDegrees = 6.0f;   // added to the field of view at top speed
    float easeSeconds = 0.6f;   // unscaled seconds from none to the whole kick, and back

    static void DescribeFields(platform::FieldList<SpeedKick>& f) {
        f.Add("kickDegrees", &SpeedKick::kickDegrees).Range(0, 30);
        f.Add("easeSeconds", &SpeedKick::easeSeconds).Range(0.01f, 10);
    }
    void OnDisable() override;
    void LateUpdate() override;

    // The degrees added at `progress` (0: none, 1: the whole kick), eased at both ends.
    float KickAt(float progress) const;
    // Degrees added to the camera now (tests).
    float applied() const { return m_Applied; }

private:
    void Apply(float degrees);
    float m_Progress = 0;  // 0..1 of the way into the kick
    float m_Applied = 0;   // degrees added to the camera's field of view
    platform::Ref<platform::Camera> m_Camera;
};

}  // namespace game
