// Consent: the advertising consent as the preference store keeps it, shared
// by the two consent screens (GDPRShow in the start scene, GDPR elsewhere) so
// that answering on either settles both, and by the settings, where the
// player changes the answer later.
//
// Rules for users: the answer lives in the preference store: "GDPR" holds
// the consent (0 not given, written on first launch; any other value means
// given) and "GDPRRefused" is 1 once the player said no, so the panel does
// not ask again. Refusing is as easy as agreeing, and the game then plays
// without advertisements. Neither entry is reset by deleting the player's
// save data.
#pragma once

#include "platform/core/object.h"
#include "platform/runtime/routine.h"

namespace platform {
class SceneObject;
}

namespace game {

class Consent {
public:
    static constexpr const char* k_PrefKey = "GDPR";
    static constexpr const char* k_RefusedKey = "GDPRRefused";
    static constexpr float k_DecisionDelay = 1.0f;  // game seconds before the screen decides

    // Writes 0 under "GDPR" when there is no entry yet (a screen's start).
    static void EnsureEntry();
    // True when the stored answer is consent (missing entry: false).
    static bool IsGiven();
    // True when the player refused and has not agreed since.
    static bool IsRefused();
    // The decision of a screen's start: after k_DecisionDelay, either switch
    // the wrapper on and the panel off (consent given), leave both off
    // (refused), or show the panel. Refs are re-checked after the wait. A
    // wrapper left off is kept across scene changes, for the settings.
    static platform::Routine Decide(platform::Ref<platform::SceneObject> adsManager,
                                    platform::Ref<platform::SceneObject> panel);
    // The agree control: tells the SDK, switches the wrapper on and the panel
    // off, then stores 1 (saved at once, so the answer survives a crash).
    static void Agree(platform::SceneObject* adsManager, platform::SceneObject* panel);
    // The refuse control: switches the panel off and stores the refusal
    // (saved at once); the wrapper stays off, kept for a later change of mind.
    static void Refuse(platform::SceneObject* adsManager, platform::SceneObject* panel);
    // The settings' switch: agrees (starting the wrapper a screen kept) or
    // takes the consent back (the SDK is told, the banner goes, and the
    // started wrapper answers nothing from then on).
    static void SetGiven(bool given);
};

}  // namespace game
