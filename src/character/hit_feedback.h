// HitFeedback: what a hit feels like on screen: a short red flash over
// everything and, unless the player chose ReduceMotion, a brief shake of the
// camera that dies away. It listens to RunEvents::runnerHit; one sits on the
// character rig.
//
// Rules: the shake only ever adds a small offset to the camera's local
// position and takes back exactly what it added, so whatever places the camera
// (the run, the menus) keeps it where it put it; a camera moved to another
// parent mid-shake is left alone.
#pragma once

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {
class Image;
class Transform;
}  // namespace platform

namespace game {

class HitFeedback final : public platform::Behaviour {
public:
    static constexpr float k_ShakeSeconds = 0.3f;    // unscaled seconds the shake lasts
    static constexpr float k_ShakeAmplitude = 0.12f; // world units at the start, dying away linearly
    static constexpr float k_FlashSeconds = 0.25f;   // unscaled seconds the flash fades over
    static constexpr float k_FlashAlpha = 0.35f;     // the flash's opacity at the hit

    static void DescribeFields(platform::FieldList<HitFeedback>& f) {}
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // Starts the flash and the shake now (what a hit does).
    void Play();
    // The camera offset `t` unscaled seconds into a shake (zero at and after its end).
    static platform::Vec3 ShakeOffset(float t);
    // The flash's opacity `t` unscaled seconds after a hit.
    static float FlashAlpha(float t);
    // True while a shake is moving the camera (tests).
    bool shaking() const { return m_ShakeTime >= 0; }
    // The flash's image once one was shown (tests).
    platform::Image* flash() const { return m_Flash.get(); }

private:
    void RemoveOffset();
    platform::Subscription m_Hit;
    float m_ShakeTime = -1;  // unscaled seconds into the shake; < 0: none
    float m_FlashTime = -1;  // unscaled seconds into the flash; < 0: none
    platform::Vec3 m_Applied{};  // the offset added to the camera last frame
    platform::Ref<platform::Transform> m_Camera;
    platform::Ref<platform::Transform> m_CameraParent;
    platform::Ref<platform::Image> m_Flash;
    platform::Ref<platform::SceneObject> m_FlashRoot;
};

}  // namespace game
