// Character: the component on the root of every character model asset
// (labelled "characters", addressed by its template name, which equals
// `characterName`). It names the character, gives its prices, its sounds,
// its animation controller and its switchable accessories.
//
// Rules: the templates are loaded once by CharacterDatabase and stay loaded;
// runs and menu previews play on instances made from them.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/scene/scene.h"

namespace platform {
class Animator;
class AudioClip;
}  // namespace platform

namespace game {

class CharacterAccessories;

class Character : public platform::Behaviour {
public:
    std::string characterName;  // unique; key of the catalogue and the profile
    int cost = 0;               // price in coins
    int premiumCost = 0;        // price in premium currency
    // Switchable parts of the model; the index is the profile's accessory index.
    std::vector<platform::Ref<CharacterAccessories>> accessories;
    // Drives the model (parameters "Moving", "Jumping", "Sliding", "Hit", ...).
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::Asset> icon;             // shop and loadout picture
    platform::Ref<platform::AudioClip> jumpSound;    // at each jump
    platform::Ref<platform::AudioClip> hitSound;     // at a hit that costs a life
    platform::Ref<platform::AudioClip> deathSound;   // at the fatal hit

    // Shows accessory `accessory` of this instance and hides the others; an
    // index outside the array (-1: none) hides them all. Called by the
    // loadout on its preview and by the track manager on the run's model.
    // Spelt so on purpose: the game's own name (DEVELOPING.md).
    void SetupAccesory(int accessory);

    static void DescribeFields(platform::FieldList<Character>& f);
};

}  // namespace game
