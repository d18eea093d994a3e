// The game manager: the one component of the game scene that owns the stack
// of game states. At start-up (when it becomes enabled) it loads the player
// profile, registers every configured state under its GetName() and enters the
// first one; every frame it ticks the state on top.
//
// Rules for users: states change only through PushState, PopState and
// SwitchState. In each, the leaving state's Exit runs before the entering
// state's Enter, and the stack changes only after both, so a state that looks
// at the stack from Exit or Enter still sees the old top. Unknown names and
// popping the last state are logged errors that change nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "flow/a_state.h"
#include "menus/vibration.h"
#include "platform/scene/scene.h"

namespace game {

class ConsumableDatabase;

class GameManager : public platform::Behaviour {
public:
    std::string PrivacyUrl;  // web address of the privacy policy (scene setting)
    // Every state of the game, in configured order; the first is entered at start-up.
    std::vector<platform::Ref<AState>> states;
    // The power-up catalogue (set in the scene); loaded at start-up. May be empty.
    platform::Ref<ConsumableDatabase> m_ConsumableDatabase;

    // The manager of the loaded game scene (null before its start-up or after it is gone).
    static GameManager* instance() { return s_Instance.get(); }
    // The state on top of the stack, or null when the stack is empty.
    AState* topState() const;
    // Enters the named state on top of the current one; an unknown name logs an error.
    void PushState(std::string_view name);
    // Leaves the top state for the one below; with one state or none logs an error.
    void PopState();
    // Replaces the top state by the named one (the stack keeps its depth);
    // an unknown name logs an error.
    void SwitchState(std::string_view newState);
    // The state registered under `stateName`, or null (also when it has been destroyed).
    AState* FindState(std::string_view stateName) const;
    // Opens PrivacyUrl in the system's browser. Bound to a control.
    void PrivacyPolicy();

    // The state stack, bottom first (read-only view for screens and tests).
    const std::vector<platform::Ref<AState>>& stateStack() const { return m_StateStack; }

    void OnEnable() override;
    void Update() override;
    // Quitting: the top state records what only leaving it would, then the
    // profile is saved, so nothing earned since the last save is lost.
    void OnApplicationQuit() override;
    void OnDisable() override;

    static void DescribeFields(platform::FieldList<GameManager>& f);

private:
    static platform::Ref<GameManager> s_Instance;
    std::vector<platform::Ref<AState>> m_StateStack;
    std::unordered_map<std::string, platform::Ref<AState>> m_StateDict;
    std::optional<Vibration> m_Vibration;  // felt while the game runs
};

}  // namespace game
