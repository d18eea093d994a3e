// Pins down the game-state machine: start-up entering the first configured
// state, push, switch and pop with the order of Exit and Enter and what the
// stack looks like meanwhile, their error texts, and the start button's
// first-launch save before the game scene loads.
#include <gtest/gtest.h>

#include "flow/game_manager.h"
#include "flow/start_button.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/io/application.h"
#include "platform/io/files.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene_manager.h"
#include "progress/player_data.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

using namespace game;
using namespace platform;

namespace {

// A state that records its calls as "Enter:Game<-Loadout", "Exit:Loadout->Game", "Tick:Game"
// and the stack depth and top it sees during each.
class RecordingState : public AState {
public:
    // The log is kept by reference, so the vector must outlive the state; the fixture passes its
    // own `calls`, which all its states share and append to in order.
    RecordingState(std::string stateName, std::vector<std::string>& log) : m_Name(std::move(stateName)), m_Log(log) {}
    void Enter(AState* from) override { Note("Enter:" + m_Name + "<-" + NameOf(from)); }
    void Exit(AState* to) override { Note("Exit:" + m_Name + "->" + NameOf(to)); }
    // Written straight to the log, so tick entries carry no "[top ...]" suffix, unlike those of
    // Enter and Exit.
    void Tick() override { m_Log.push_back("Tick:" + m_Name); }
    std::string GetName() const override { return m_Name; }

private:
    static std::string NameOf(AState* s) { return s ? s->GetName() : "none"; }
    // Reads the top of the stack while the call is still running, which is how the tests tell
    // whether the manager changes its stack before or after Enter and Exit. A missing manager and
    // an empty stack both give "none".
    void Note(std::string call) {
        GameManager* gm = manager.get();
        AState* top = gm ? gm->topState() : nullptr;
        m_Log.push_back(call + " [top " + NameOf(top) + "]");
    }
    std::string m_Name;
    std::vector<std::string>& m_Log;
};

// Build, then Start, then read `calls` and Stack: the log shows the order of the calls, the stack
// shows what they left behind.
class GameManagerTest : public testing_support::GameFixture {
protected:
    std::string AssetsDir() const override { return testing_support::TestDir() + "/flow/fixtures"; }
    // A manager with the given states, inactive until Start() enables it.
    GameManager* Build(std::initializer_list<const char*> names) {
        root = CreateObject("Game");
        // Deactivated before the manager is added, so start-up cannot run while `states` is still
        // being filled.
        root->SetActive(false);
        auto* gm = root->AddComponent<GameManager>();
        for (const char* n : names) {
            auto* s = CreateObject(n, &root->transform())->AddComponent<RecordingState>(n, calls);
            gm->states.emplace_back(s);
        }
        return gm;
    }
    // Start-up runs inside this call: the tests read the log right after it without ticking the
    // engine. Build must have set `root` first.
    void Start() { root->SetActive(true); }
    // Names from the bottom of the stack to the top; a reference that no longer holds a state
    // reads "?".
    std::vector<std::string> Stack(GameManager* gm) {
        std::vector<std::string> out;
        for (auto& s : gm->stateStack()) out.push_back(s ? s->GetName() : "?");
        return out;
    }

    SceneObject* root = nullptr;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(GameManagerTest, StartUpLoadsTheProfileAndEntersTheFirstState) {
    GameManager* gm = Build({"Loadout", "Game", "GameOver"});
    EXPECT_EQ(gm->topState(), nullptr);
    engine->Tick(1.0f / 60);  // no state yet: the tick does nothing
    EXPECT_TRUE(calls.empty());
    Start();
    EXPECT_EQ(GameManager::instance(), gm);
    ASSERT_NE(PlayerData::instance(), nullptr);
    EXPECT_TRUE(Files::Exists(data.File("save.bin")));
    // The top is still "none" here, so the first state goes onto the stack only after its Enter
    // has returned.
    EXPECT_EQ(calls, (Calls{"Enter:Loadout<-none [top none]"}));
    EXPECT_EQ(Stack(gm), (std::vector<std::string>{"Loadout"}));
    // Start-up gives the manager to states it has not entered too.
    EXPECT_EQ(gm->FindState("Game")->manager.get(), gm);
    EXPECT_EQ(gm->FindState("game"), nullptr);  // names are case-sensitive
}

TEST_F(GameManagerTest, TicksOnlyTheTopState) {
    GameManager* gm = Build({"Loadout", "Game", "GameOver"});
    Start();
    gm->PushState("GameOver");
    // Drops what start-up and the push logged, leaving only the ticks to compare.
    calls.clear();
    engine->Tick(1.0f / 60);
    engine->Tick(1.0f / 60);
    EXPECT_EQ(calls, (Calls{"Tick:GameOver", "Tick:GameOver"}));
}

TEST_F(GameManagerTest, SwitchExitsTheTopThenEntersTheNewStateAndKeepsTheDepth) {
    GameManager* gm = Build({"Loadout", "Game", "GameOver"});
    Start();
    calls.clear();
    gm->SwitchState("Game");
    // Loadout is still on top during both calls; Game takes its place only once Enter has
    // returned.
    EXPECT_EQ(calls, (Calls{"Exit:Loadout->Game [top Loadout]", "Enter:Game<-Loadout [top Loadout]"}));
    EXPECT_EQ(Stack(gm), (std::vector<std::string>{"Game"}));

    calls.clear();
    gm->SwitchState("Game");  // to itself
    // Switching to the current state is not skipped: it exits and enters again, naming itself as
    // the other side.
    EXPECT_EQ(calls, (Calls{"Exit:Game->Game [top Game]", "Enter:Game<-Game [top Game]"}));
    EXPECT_EQ(Stack(gm), (std::vector<std::string>{"Game"}));

    gm->PushState("GameOver");
    // Only the top is replaced: from Loadout, Game after the switch above, the push gives Game,
    // GameOver and this gives Game, Loadout.
    gm->SwitchState("Loadout");
    EXPECT_EQ(Stack(gm), (std::vector<std::string>{"Game", "Loadout"}));
}

TEST_F(GameManagerTest, PushThenPopGoesBackWithEachSideTold) {
    GameManager* gm = Build({"Loadout", "Game", "GameOver"});
    Start();
    calls.clear();
    gm->PushState("GameOver");
    // The old state gets Exit although it stays on the stack underneath, and the new one is added
    // after its Enter.
    EXPECT_EQ(calls, (Calls{"Exit:Loadout->GameOver [top Loadout]", "Enter:GameOver<-Loadout [top Loadout]"}));
    EXPECT_EQ(Stack(gm), (std::vector<std::string>{"Loadout", "GameOver"}));
    calls.clear();
    gm->PopState();
    // GameOver is still on top while Loadout is entered again; it is removed after that.
    EXPECT_EQ(calls, (Calls{"Exit:GameOver->Loadout [top GameOver]", "Enter:Loadout<-GameOver [top GameOver]"}));
    EXPECT_EQ(Stack(gm), (std::vector<std::string>{"Loadout"}));
}

TEST_F(GameManagerTest, ErrorsChangeNothing) {
    GameManager* gm = Build({"Loadout", "Game", "GameOver"});
    Start();
    calls.clear();
    LogCapture log;
    // One state is left after start-up, and the last one cannot be popped.
    gm->PopState();
    gm->SwitchState("Shop");
    gm->PushState("Shop");
    EXPECT_EQ(log.Count(LogLevel::Error, "Can't pop states, only one in stack."), 1);
    // The switch and the push fail with the same text, hence two. Both look the name up before
    // calling Exit, as the empty log below confirms.
    EXPECT_EQ(log.Count(LogLevel::Error, "Can't find the state named Shop"), 2);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Stack(gm), (std::vector<std::string>{"Loadout"}));
}

TEST_F(GameManagerTest, AStateThatNoLongerExistsIsNotFound) {
    GameManager* gm = Build({"Loadout", "Game"});
    Start();
    Destroy(&gm->FindState("Game")->sceneObject());
    // A frame passes between the destruction and the lookup, so this covers a state that is
    // already gone, not one destroyed in the same frame.
    engine->Tick(1.0f / 60);
    LogCapture log;
    gm->SwitchState("Game");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can't find the state named Game"));
    EXPECT_EQ(Stack(gm), (std::vector<std::string>{"Loadout"}));
}

TEST_F(GameManagerTest, WithoutStatesNothingIsEntered) {
    GameManager* gm = Build({});
    Start();
    EXPECT_EQ(gm->topState(), nullptr);
    engine->Tick(1.0f / 60);
    EXPECT_EQ(GameManager::instance(), gm);
}

TEST_F(GameManagerTest, TwoStatesWithOneNameStopTheStartUp) {
    GameManager* gm = Build({"Loadout", "Game", "Game"});
    LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Two states are named Game"));
    // Loadout's own name is unique, yet it is not entered either: the duplicate is noticed before
    // any state is.
    EXPECT_EQ(gm->topState(), nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(GameManagerTest, SwitchOnAnEmptyStackEntersTheState) {
    GameManager* gm = Build({"Loadout", "Game", "Game"});  // start-up stops before entering
    LogCapture log;
    Start();
    gm->SwitchState("Loadout");
    // With nothing on the stack there is no Exit, and Enter receives null as the previous state.
    // Loadout can be found even though start-up stopped at the second Game.
    EXPECT_EQ(calls, (Calls{"Enter:Loadout<-none [top none]"}));
    EXPECT_EQ(Stack(gm), (std::vector<std::string>{"Loadout"}));
}

TEST_F(GameManagerTest, PrivacyPolicyOpensTheConfiguredAddress) {
    GameManager* gm = Build({"Loadout"});
    gm->PrivacyUrl = "https://example.com/privacy";
    Start();
    gm->PrivacyPolicy();
    EXPECT_EQ(Application::openedUrls(), (std::vector<std::string>{"https://example.com/privacy"}));
}

TEST_F(GameManagerTest, StartButtonSavesTheFirstLaunchOnlyThenLoadsMain) {
    struct Case {
        int ftueBefore, ftueAfter;
        bool saves;
    };
    // Only level 0 counts as a first launch: it is raised to 1 and saved, while 1 and 2 stay as
    // they are and write nothing.
    const Case cases[] = {{0, 1, true}, {1, 1, false}, {2, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ftueBefore);
        PlayerData::Create();
        Edit(*PlayerData::instance()).ftueLevel = c.ftueBefore;
        Edit(*PlayerData::instance()).coins = 0;
        // Puts 0 coins on disk as the baseline, so that the 31 set next exists in memory only.
        PlayerData::instance()->SaveAt(SaveMoment::Quit);
        Edit(*PlayerData::instance()).coins = 31;  // unsaved: a save would write it
        auto* button = CreateObject("Start")->AddComponent<StartButton>();
        // A raw pointer would not show that the button is gone; this reference turns false once it
        // is destroyed.
        Ref<StartButton> alive(button);
        button->StartGame();
        EXPECT_EQ(PlayerData::instance()->ftueLevel(), c.ftueAfter);
        EXPECT_TRUE(alive);  // the scene changes at the next frame
        engine->Tick(1.0f / 60);
        EXPECT_FALSE(alive);  // the start scene's objects went with the old scene
        EXPECT_NE(SceneManager::GetSceneByName("main"), nullptr);
        EXPECT_NE(FindObject("MainMarker"), nullptr);
        // Replaces the profile in memory with the one on disk. Without this the coins would read
        // 31 in every case, saved or not.
        PlayerData::Create();
        EXPECT_EQ(PlayerData::instance()->coins(), c.saves ? 31 : 0);
        EXPECT_EQ(PlayerData::instance()->ftueLevel(), c.ftueAfter);
    }
}

}  // namespace
