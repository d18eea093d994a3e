// Consumable: the base of every power-up (magnet, score doubler,
// invincibility, extra life). Each power-up is a template scene object with
// one kind on it; the track places copies as pickups and the controller
// starts them (UseConsumable), after which the run state ticks them once per
// frame and ends them when `active` turns false.
//
// Rules: kinds override the type, name and prices; Started is a routine
// hosted by the character controller; Tick runs once per frame while active.
#pragma once

#include <string>

#include "character/consumable_type.h"
#include "platform/assets.h"
#include "platform/reflect.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace game {

class CharacterInputController;

class Consumable : public platform::Behaviour {
public:
    // Seconds the power-up acts (set on the template).
    float duration = 0;
    // Icon shown in the shop, the loadout and the run's power-up bar.
    platform::Ref<platform::Asset> icon;
    // Played on the controller's power-up emitter while acting.
    platform::Ref<platform::Asset> activatedSound;
    // Particle effect shown on the character while acting.
    platform::AssetReference ActivatedParticleReference;
    // The track may place this power-up as a pickup.
    bool canBeSpawned = true;

    // Still acting.
    bool active() const { return m_Active; }
    // Seconds since the power-up (re)started.
    float timeActive() const { return m_SinceStart; }

    virtual ConsumableType GetConsumableType() const = 0;
    virtual std::string GetConsumableName() const = 0;
    // Price in coins and in premium currency.
    virtual int GetPrice() const = 0;
    virtual int GetPremiumCost() const = 0;
    // Whether the inventory may use it now; true in the base.
    virtual bool CanBeUsed(CharacterInputController& c) { return true; }
    // Start of the effects, run as a routine hosted by the controller; the
    // base restarts the time.
    virtual platform::Routine Started(CharacterInputController& c);
    // Advances the time once per frame; `active` turns false once `duration` is reached.
    virtual void Tick(CharacterInputController& c);
    // Stops the effects (called once, by the run state or the controller).
    virtual void Ended(CharacterInputController& c) {}

    // Restarts the time (a second pickup of a kind already acting).
    void ResetTime() { m_SinceStart = 0; }

    static void DescribeFields(platform::FieldList<Consumable>& f) {
        f.Inherit<platform::Behaviour>();
        f.Add("duration", &Consumable::duration);
        f.Add("icon", &Consumable::icon);
        f.Add("activatedSound", &Consumable::activatedSound);
        f.Add("ActivatedParticleReference", &Consumable::ActivatedParticleReference);
        f.Add("canBeSpawned", &Consumable::canBeSpawned);
    }

protected:
    bool m_Active = true;
    float m_SinceStart = 0;
};

}  // namespace game
