// MagnetTrail: the short golden streak a coin leaves while the magnet pulls
// it in. It sits on the character rig, follows the coins on the collider's
// magnet list and lays small fading specks along the way each one moved
// since the last frame; a coin picked up (or gone) stops laying them, and
// its last specks fade out on their own.
//
// Rules: the specks live in the world (they stay where the coin was), in one
// particle system of its own that this component creates and destroys.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {
class ParticleSystem;
}

namespace game {

class MagnetTrail final : public platform::Behaviour {
public:
    static constexpr float k_Spacing = 0.12f;     // world units between two specks of a trail
    static constexpr int k_MaxSpecksPerFrame = 8;  // a coin's specks in one frame, at most
    static constexpr float k_Lifetime = 0.22f;    // seconds a speck takes to fade

    static void DescribeFields(platform::FieldList<MagnetTrail>& f) {}
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // The specks' system once a coin was pulled (tests).
    platform::ParticleSystem* trail() const { return m_Trail.get(); }

private:
    struct Followed {
        platform::Ref<platform::SceneObject> coin;
        platform::Vec3 last;  // where the coin's last speck was laid
    };
    platform::ParticleSystem* Trail();
    void EmitAt(const platform::Vec3& position);
    std::vector<Followed> m_Followed;
    platform::Ref<platform::ParticleSystem> m_Trail;
};

}  // namespace game
