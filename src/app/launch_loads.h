// What a launch loads before its first scene: the profile and its two
// catalogues, finished there, so whichever scene comes first finds them.
//
// Rules: call once, after the engine, its data folder and its build cache are
// set up and before the first scene is loaded (before the first frame).
#pragma once

namespace app {

// Loads the player's profile (PlayerData::Create, which asks for the
// character and theme catalogues) and completes those loads at once. The
// game scene's loadout then finds its character the first time it looks,
// instead of trying again a second later. The scenes' own calls to
// PlayerData::Create read the profile again as they always do.
void LoadProfileAhead();

}  // namespace app
