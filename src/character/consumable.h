// Consumable: the base of every power-up (magnet, score doubler,
// invincibility, extra life). Each power-up is a template scene object with
// one kind on it; the track places copies as pickups and the controller
// starts them (UseConsumable), after which the run state ticks them once per
// frame and ends them when `active` turns false.
//
// Rules: kinds override the type, name and prices; Started is a routine
// hosted by the character controller (the power-up's own object is inactive
// while it acts, so it cannot host routines itself); Tick runs once per frame
// while active; Ended runs once, after which the caller releases the object.
#pragma once

#include <string>

#include "character/consumable_type.h"
#include "platform/assets/assets.h"
#include "platform/core/reflect.h"
#include "platform/runtime/routine.h"
#include "platform/scene/scene.h"

namespace platform {
class AudioClip;
class ParticleSystem;
}  // namespace platform

namespace game {

class CharacterInputController;

class Consumable : public platform::Behaviour {
public:
    // Seconds the power-up acts (set on the template).
    float duration = 0;
    // Icon shown in the shop, the loadout and the run's power-up bar.
    platform::Ref<platform::Asset> icon;
    // Played on the controller's power-up emitter while acting; may be empty.
    platform::Ref<platform::AudioClip> activatedSound;
    // Particle effect shown on the character while acting; may be empty.
    platform::AssetReference ActivatedParticleReference;
    // The track may place this power-up as a pickup.
    bool canBeSpawned = true;

    // Still acting.
    bool active() const { return m_Active; }
    // Seconds since the power-up (re)started.
    float timeActive() const { return m_SinceStart; }
    // The particle effect of the activation effect instance once it has loaded, else null.
    platform::ParticleSystem* particleSpawned() const { return m_ParticleSpawned.get(); }

    virtual ConsumableType GetConsumableType() const = 0;
    // Display name ("Magnet", "x2", ...).
    virtual std::string GetConsumableName() const = 0;
    // Price in coins and in premium currency (the shop).
    virtual int GetPrice() const = 0;
    virtual int GetPremiumCost() const = 0;
    // Whether the inventory may use it now; true in the base.
    virtual bool CanBeUsed(CharacterInputController& c) { return true; }
    // Start of the effects, run as a routine hosted by the controller: restarts
    // the time, plays the activation sound on the controller's power-up
    // emitter and loads the activation effect onto the body. A failed effect
    // load logs "Unable to load consumable {0}." and the power-up acts without it.
    virtual platform::Routine Started(CharacterInputController& c);
    // Advances the time once per frame; `active` turns false once `duration` is reached.
    virtual void Tick(CharacterInputController& c);
    // Stops the effects: releases a looping effect, stops its sound and brings
    // back the sound of the last still-acting power-up that has one. Called
    // once, by the run state or the controller.
    virtual void Ended(CharacterInputController& c);

    // Restarts the time (a second pickup of a kind already acting).
    void ResetTime() { m_SinceStart = 0; }
    // Waits `time` seconds of game time, then releases `obj` through the asset
    // loader (destroys it when the loader did not make it).
    static platform::Routine TimedRelease(platform::Ref<platform::SceneObject> obj, float time);

    static void DescribeFields(platform::FieldList<Consumable>& f);

protected:
    bool m_Active = true;
    float m_SinceStart = 0;
    platform::Ref<platform::ParticleSystem> m_ParticleSpawned;
    // Root of the effect instance (the effect may sit below it).
    platform::Ref<platform::SceneObject> m_ParticleInstance;
};

}  // namespace game
