/*
 * Registers the character component types, lists Character's fields by name together with the
 * limits on its prices, and switches which accessory of a model is active.
 */
#include "character/character.h"

#include "character/character_accessories.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(Character)
RUNNER_REGISTER_TYPE(CharacterAccessories)

void Character::DescribeFields(FieldList<Character>& f) {
    f.Inherit<Behaviour>();
    f.Add("characterName", &Character::characterName);
    f.Add("cost", &Character::cost).Range(0, 1000000000);
    f.Add("premiumCost", &Character::premiumCost).Range(0, 1000000000);
    f.Add("accessories", &Character::accessories);
    f.Add("animator", &Character::animator);
    f.Add("icon", &Character::icon);
    f.Add("jumpSound", &Character::jumpSound);
    f.Add("hitSound", &Character::hitSound);
    f.Add("deathSound", &Character::deathSound);
}

void Character::SetupAccesory(int accessory) {
    for (int i = 0; i < static_cast<int>(accessories.size()); ++i) {
        // An empty entry is skipped but still occupies its index, so the remaining accessories
        // keep their numbers. With three entries, index 1 activates the second and deactivates the
        // others.
        if (CharacterAccessories* a = accessories[i].get()) a->sceneObject().SetActive(i == accessory);
    }
}

}  // namespace game
