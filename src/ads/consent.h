// Consent: the advertising consent as the preference store keeps it, shared
// by the two consent screens (GDPRShow in the start scene, GDPR elsewhere) so
// that agreeing on either settles both.
//
// Rules for users: the answer lives only under the preference "GDPR"
// (0 not given, written on first launch; any other value means given). It is
// never reset: deleting the player's save data does not touch it.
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
    static constexpr float k_DecisionDelay = 1.0f;  // game seconds before the screen decides

    // Writes 0 under "GDPR" when there is no entry yet (a screen's start).
    static void EnsureEntry();
    // True when the stored answer is consent (missing entry: false).
    static bool IsGiven();
    // The decision of a screen's start: after k_DecisionDelay, either switch
    // the wrapper on and the panel off (consent given) or show the panel.
    // Refs are re-checked after the wait.
    static platform::Routine Decide(platform::Ref<platform::SceneObject> adsManager,
                                    platform::Ref<platform::SceneObject> panel);
    // The agree control: tells the SDK, switches the wrapper on and the panel
    // off, then stores 1 (saved at once, so the answer survives a crash).
    static void Agree(platform::SceneObject* adsManager, platform::SceneObject* panel);
};

}  // namespace game
