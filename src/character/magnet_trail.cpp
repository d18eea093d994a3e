#include "character/magnet_trail.h"

#include <algorithm>
#include <cmath>

#include "character/character_collider.h"
#include "character/character_input_controller.h"
#include "platform/render/particle_system.h"

namespace game {

using namespace platform;

RUNNER_REGISTER_TYPE(MagnetTrail)

void MagnetTrail::OnDisable() { m_Followed.clear(); }

void MagnetTrail::OnDestroy() {
    if (ParticleSystem* t = m_Trail.get()) Destroy(&t->sceneObject());
}

ParticleSystem* MagnetTrail::Trail() {
    if (!m_Trail) {
        SceneObject* o = CreateObject("MagnetTrail");
        ParticleSystem* ps = o->AddComponent<ParticleSystem>();
        // Specks only come from EmitAt; each stays where it was laid and shrinks as it fades.
        ps->playOnAwake = false;
        ps->looping = false;
        ps->rateOverTime = 0;
        ps->startSpeed = 0;
        ps->startLifetime = k_Lifetime;
        ps->startSize = 0.2f;
        ps->endSizeMultiplier = 0.3f;
        ps->startColor = Color{1.0f, 0.86f, 0.3f, 0.9f};
        ps->endColor = Color{1.0f, 0.95f, 0.6f, 0.0f};
        ps->shape = ParticleShape::Sphere;
        ps->shapeRadius = 0;
        ps->simulationSpace = ParticleSpace::World;
        ps->maxParticles = 400;
        ps->material.unlit = true;
        ps->material.curved = true;
        ps->material.transparent = true;
        m_Trail = ps;
    }
    return m_Trail.get();
}

void MagnetTrail::EmitAt(const Vec3& position) {
    ParticleSystem* ps = Trail();
    ps->transform().SetPosition(position);
    ps->Emit(1);
}

void MagnetTrail::LateUpdate() {
    const CharacterInputController* controller = GetComponent<CharacterInputController>();
    const CharacterCollider* body = controller ? controller->characterCollider.get() : nullptr;
    if (!body) {
        m_Followed.clear();
        return;
    }
    const auto& pulled = body->magnetCoins;
    // A coin no longer pulled (picked up, or gone with its segment) lays no more specks.
    std::erase_if(m_Followed, [&pulled](const Followed& f) {
        return !f.coin || std::none_of(pulled.begin(), pulled.end(),
                                       [&f](const Ref<SceneObject>& r) { return r.get() == f.coin.get(); });
    });
    for (const Ref<SceneObject>& ref : pulled) {
        SceneObject* coin = ref.get();
        if (!coin) continue;
        const Vec3 now = coin->transform().position();
        auto it = std::find_if(m_Followed.begin(), m_Followed.end(),
                               [coin](const Followed& f) { return f.coin.get() == coin; });
        if (it == m_Followed.end()) {
            m_Followed.push_back({Ref<SceneObject>(coin), now});
            EmitAt(now);
            continue;
        }
        const Vec3 from = it->last;
        const float length = (now - from).Length();
        const int owed = static_cast<int>(length / k_Spacing);
        if (owed == 0) continue;
        // Evenly spaced along the way: what is left short of a spacing waits for the next frame.
        const Vec3 step = (now - from) * (k_Spacing / length);
        const int specks = std::min(k_MaxSpecksPerFrame, owed);
        for (int i = 1; i <= specks; ++i) EmitAt(from + step * static_cast<float>(i));
        // A jump longer than a frame's specks (a teleport) starts the streak afresh where the coin is.
        it->last = specks < owed ? now : from + step * static_cast<float>(specks);
    }
}

}  // namespace game
