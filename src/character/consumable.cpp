#include "character/consumable.h"

#include "character/character_collider.h"
#include "character/character_input_controller.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/render/particle_system.h"
#include "platform/runtime/time.h"

using namespace platform;

namespace game {

void Consumable::DescribeFields(FieldList<Consumable>& f) {
    f.Inherit<Behaviour>();
    f.Add("duration", &Consumable::duration).Range(0, 3600);
    f.Add("icon", &Consumable::icon);
    f.Add("activatedSound", &Consumable::activatedSound);
    f.Add("ActivatedParticleReference", &Consumable::ActivatedParticleReference);
    f.Add("canBeSpawned", &Consumable::canBeSpawned);
}

Routine Consumable::Started(CharacterInputController& c) {
    Ref<Consumable> self(this);
    Ref<CharacterInputController> ctrl(&c);
    m_SinceStart = 0;

    if (AudioClip* sound = activatedSound.get()) {
        if (AudioSource* source = c.powerupSource.get()) {
            source->clip = sound;
            source->Play();
        }
    }

    if (!ActivatedParticleReference.RuntimeKeyIsValid()) co_return;
    // Kept in the routine: the power-up may be released during the waits.
    const AssetReference effect = ActivatedParticleReference;

    // Load the template first so the copy can be put at the placement the
    // effect was authored with (it is an offset from the body).
    auto load = Assets::LoadAssetAsync<SceneObject>(effect);
    co_await load;
    const SceneObject* tmpl = load.Succeeded() ? load.Result().get() : nullptr;
    if (!tmpl) {
        Log::Warning("Unable to load consumable " + effect.address + ".");
        co_return;
    }
    if (!self || !ctrl) co_return;  // ended and released meanwhile: no effect to show
    const Vec3 authoredPos = tmpl->transform().localPosition();
    const Quat authoredRot = tmpl->transform().localRotation();
    auto op = Assets::InstantiateAsync(effect, authoredPos, authoredRot);
    co_await op;
    SceneObject* instance = op.Succeeded() ? op.Result().get() : nullptr;
    if (!instance) {
        Log::Warning("Unable to load consumable " + effect.address + ".");
        co_return;
    }
    // The power-up may have ended (and been released) while its effect loaded.
    if (!self || !self->m_Active || !ctrl) {
        Assets::ReleaseOrDestroy(instance);
        co_return;
    }

    m_ParticleInstance = instance;
    m_ParticleSpawned = instance->GetComponentInChildren<ParticleSystem>(true);
    ParticleSystem* ps = m_ParticleSpawned.get();
    if (ps && !ps->looping) ctrl->StartRoutine(TimedRelease(instance, ps->duration));

    const Vec3 spawnedAt = instance->transform().position();
    if (CharacterCollider* body = ctrl->characterCollider.get()) {
        instance->transform().SetParent(&body->transform(), true);
        instance->transform().SetLocalPosition(spawnedAt);
    }
}

void Consumable::Tick(CharacterInputController& c) {
    m_SinceStart += Time::deltaTime();
    if (m_SinceStart >= duration) m_Active = false;
}

void Consumable::Ended(CharacterInputController& c) {
    ParticleSystem* ps = m_ParticleSpawned.get();
    if (SceneObject* instance = m_ParticleInstance.get())
        if (ps && ps->looping) Assets::ReleaseOrDestroy(instance);

    AudioSource* source = c.powerupSource.get();
    if (!source) return;
    if (activatedSound && source->clip == activatedSound) source->Stop();

    // Bring back the sound of a power-up that still acts; with several, the
    // last one in the list is what plays. This one is skipped: it may still
    // read as active when it is ended before its time (end of run).
    for (const Ref<Consumable>& other : c.consumables()) {
        Consumable* o = other.get();
        if (!o || o == this || !o->active() || !o->activatedSound) continue;
        source->clip = o->activatedSound;
        source->Play();
    }
}

Routine Consumable::TimedRelease(Ref<SceneObject> obj, float time) {
    co_await WaitSeconds(time);
    Assets::ReleaseOrDestroy(obj.get());
}

}  // namespace game
