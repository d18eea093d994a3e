/*
 * Runs the game as a stack of states kept in the scene. OnEnable builds a name lookup from the
 * configured states and enters the first; from then on Update ticks just the top one. PushState,
 * PopState and SwitchState find states through that lookup and hand control over by calling Exit
 * and Enter directly, so a change is complete when the call returns.
 */
#include "flow/game_manager.h"

#include "character/consumable_database.h"
#include "platform/core/log.h"
#include "platform/io/application.h"
#include "progress/player_data.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(GameManager)

Ref<GameManager> GameManager::s_Instance;

void GameManager::DescribeFields(FieldList<GameManager>& f) {
    f.Inherit<Behaviour>();
    f.Add("PrivacyUrl", &GameManager::PrivacyUrl);
    f.Add("states", &GameManager::states);
    f.Add("m_ConsumableDatabase", &GameManager::m_ConsumableDatabase);
    f.Operation("PrivacyPolicy", &GameManager::PrivacyPolicy);
}

void GameManager::OnEnable() {
    // The profile comes first because the state entered at the end of this method may read it in
    // its Enter.
    PlayerData::Create();
    s_Instance.Reset(this);
    if (ConsumableDatabase* db = m_ConsumableDatabase.get()) db->Load();
    m_Vibration.emplace();

    // Enabling again registers every state anew; names left from before would be taken for
    // duplicates and stop the start-up.
    m_StateDict.clear();
    if (states.empty()) return;
    for (std::size_t i = 0; i < states.size(); ++i) {
        AState* state = states[i].get();
        if (!state) {
            Log::Error("[flow] The game manager's state " + std::to_string(i) + " is missing.");
            continue;
        }
        // Set before any state is entered, since states reach SwitchState through this reference.
        state->manager.Reset(this);
        std::string name = state->GetName();
        if (!m_StateDict.emplace(name, Ref<AState>(state)).second) {
            // Names must be unique; entering anything now would hide the mistake.
            Log::Error("[flow] Two states are named " + name + "; the game manager stops its start-up.");
            return;
        }
    }
    // Dropped without calling Exit, so after a second enabling the first state is entered with no
    // previous state. If the first entry is missing, the stack stays empty and Update does
    // nothing.
    m_StateStack.clear();
    if (AState* first = states.front().get()) PushState(first->GetName());
}

void GameManager::OnDisable() { m_Vibration.reset(); }

void GameManager::Update() {
    if (m_StateStack.empty()) return;
    if (AState* top = m_StateStack.back().get()) top->Tick();
}

AState* GameManager::topState() const { return m_StateStack.empty() ? nullptr : m_StateStack.back().get(); }

AState* GameManager::FindState(std::string_view stateName) const {
    auto it = m_StateDict.find(std::string(stateName));
    return it == m_StateDict.end() ? nullptr : it->second.get();
}

void GameManager::PushState(std::string_view name) {
    AState* state = FindState(name);
    if (!state) {
        Log::Error("Can't find the state named " + std::string(name));
        return;
    }
    if (!m_StateStack.empty()) {
        AState* previous = m_StateStack.back().get();
        if (previous) previous->Exit(state);
        state->Enter(previous);
    } else {
        state->Enter(nullptr);
    }
    m_StateStack.emplace_back(state);
}

void GameManager::PopState() {
    if (m_StateStack.size() < 2) {
        Log::Error("Can't pop states, only one in stack.");
        return;
    }
    // Both pointers are taken before the calls, and the top is removed last, so each state
    // receives the other as its argument.
    AState* top = m_StateStack.back().get();
    AState* below = m_StateStack[m_StateStack.size() - 2].get();
    if (top) top->Exit(below);
    if (below) below->Enter(top);
    m_StateStack.pop_back();
}

void GameManager::SwitchState(std::string_view newState) {
    AState* state = FindState(newState);
    if (!state) {
        Log::Error("Can't find the state named " + std::string(newState));
        return;
    }
    if (m_StateStack.empty()) {
        // Nothing to replace (start-up has not entered a state): enter it as the first.
        state->Enter(nullptr);
        m_StateStack.emplace_back(state);
        return;
    }
    // Just the top is exchanged: from [A, B], switching to C gives [A, C], and A gets neither Exit
    // nor Enter. Switching to the state already on top exits and enters it again, which restarts
    // it.
    AState* top = m_StateStack.back().get();
    if (top) top->Exit(state);
    state->Enter(top);
    m_StateStack.pop_back();
    m_StateStack.emplace_back(state);
}

void GameManager::PrivacyPolicy() { Application::OpenURL(PrivacyUrl); }

void GameManager::OnApplicationQuit() {
    // GameOverState, for one, inserts its score here without saving, so the save has to follow.
    if (AState* top = topState()) top->OnQuit();
    if (PlayerData* profile = PlayerData::instance()) profile->SaveAt(SaveMoment::Quit);
}

}  // namespace game
