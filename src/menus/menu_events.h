// MenuEvents: what the menus did that the screens under them must know of,
// raised where it happens: the shop closed (the loadout shows what was
// bought), the saved progress was deleted (the loadout takes the power-up
// off and shows the new profile), and the rewards the sounds celebrate (a
// purchase, a claim, a new best). One set per running engine.
//
// Rules: listeners run in the order they subscribed, when the menu raises
// the event; a Subscription from Listen() is harmless once the engine and
// these events are gone.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/engine_system.h"

namespace game {

class MenuEvents final : public platform::EngineSystem {
public:
    // The running engine's menu events (made on first use; needs an engine).
    static MenuEvents& Get();

    // The shop scene was closed (its unload is on its way).
    platform::Event<> shopClosed;
    // The shop sold something (paid for, granted and saved).
    platform::Event<> itemBought;
    // The player confirmed deleting the saved progress; the new profile is saved.
    platform::Event<> progressDeleted;
    // A mission's reward was claimed (the premium balance has risen).
    platform::Event<> missionClaimed;
    // A run or a challenge beat the player's best, as its result is shown.
    platform::Event<> newBest;
};

}  // namespace game
