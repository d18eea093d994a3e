// AState: the base of the game's states (loadout, run, game over). The game
// manager keeps them on a stack and tells the state that is left and the one
// that is entered about each other; the state on top is ticked once a frame.
#pragma once

#include <string>

#include "platform/scene/scene.h"

namespace game {

class GameManager;

class AState : public platform::Behaviour {
public:
    // The manager that registered this state; set at the manager's start-up.
    platform::Ref<GameManager> manager;

    // This state becomes the top of the stack; `from` is the previous top, or null.
    virtual void Enter(AState* from) = 0;
    // This state stops being the top; `to` is the state about to be entered.
    virtual void Exit(AState* to) = 0;
    // Once per frame while this state is on top.
    virtual void Tick() = 0;
    // The application quits while this state is on top: put into the profile
    // what the player has earned that only leaving the state would record
    // (the manager saves the profile afterwards).
    virtual void OnQuit() {}
    // The registration name ("Loadout", "Game", "GameOver"); constant per class.
    virtual std::string GetName() const = 0;

    static void DescribeFields(platform::FieldList<AState>& f) { f.Inherit<platform::Behaviour>(); }
};

}  // namespace game
