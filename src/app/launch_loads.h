// What a launch loads before its first scene: the profile and its two
// catalogues, finished there, so a game started in its game scene finds them.
//
// Rules: call once, after the engine, its data folder and its build cache are
// set up and before the first scene is loaded (before the first frame).
#pragma once

#include <string_view>

namespace app {

// Whether a launch into `firstScene` loads the profile ahead. The start
// scene does not: its music player asks for the catalogues on its first
// frame, long before its button can lead into the game scene, and its own
// first frame comes sooner without them.
bool LoadsProfileAhead(std::string_view firstScene);

// Loads the player's profile (PlayerData::Create, which asks for the
// character and theme catalogues) and completes those loads at once. The
// game scene's loadout then finds its character the first time it looks,
// instead of trying again a second later. The scenes' own calls to
// PlayerData::Create read the profile again as they always do.
void LoadProfileAhead();

}  // namespace app
