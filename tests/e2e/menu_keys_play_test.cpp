// The real menus played with the keys only, as a keyboard or pad player
// does, from the start screen on: the first arrow shows the focus ring on the
// menu's first button, the arrows move it, Return presses the focused button,
// a popup takes the focus and gives it back where it was when it closes
// (Escape closes the popup on top, and only that one), a tap hides the ring,
// and a run leaves the arrows to the runner (no menu is driven while it is
// on) until the pause menu; the second chance and game over's name field work
// with keys as well.
#include <gtest/gtest.h>

#include <string>

#include "autopilot/scene_paths.h"
#include "play_fixture.h"
#include "progress/mission_base.h"
#include "support/layout_check.h"

using namespace platform;
namespace paths = game::scene_paths;

namespace {

using e2e::PlayFixture;

class MenuKeysPlay : public PlayFixture {
protected:
    // A key pressed and let go, as a keyboard does over two frames.
    void Press(KeyCode key) {
        InputSystem::Get().PushKeyDown(key);
        player->Step();
        InputSystem::Get().PushKeyUp(key);
        player->Step();
    }
    // The focused widget's path as game::scene_paths writes it (no leading "/"), "" without one.
    static std::string Focus() {
        Selectable* s = UiSystem::Get().navigationFocus();
        return s ? testing_support::PathOf(s->sceneObject()).substr(1) : std::string();
    }
    // Presses `key` until the focus is on `path` (at most `presses` times).
    bool PressUntilFocus(KeyCode key, const std::string& path, int presses = 8) {
        for (int i = 0; i < presses && Focus() != path; ++i) Press(key);
        return Focus() == path;
    }
};

TEST_F(MenuKeysPlay, ANewPlayerAcceptsTheLicenceAndStartsTheTutorialWithKeys) {
    ASSERT_TRUE(platform::SceneManager::LoadSceneNow("start"));
    player->Step(2);
    ASSERT_TRUE(UiSystem::Get().navigationActive());
    EXPECT_FALSE(UiSystem::Get().focusRingShown()) << "no ring before a key was pressed";
    Press(KeyCode::DownArrow);
    EXPECT_TRUE(UiSystem::Get().focusRingShown());
    ASSERT_EQ(Focus(), paths::start::k_StartButton) << "the first press shows the first button";
    Press(KeyCode::Return);
    player->Step(2);
    ASSERT_NE(platform::SceneManager::GetSceneByName("main"), nullptr);
    Bind();
    ASSERT_TRUE(WaitForRunButton());

    // A first launch asks for the licence; the ring stays up for a keyboard player.
    ASSERT_TRUE(IsShown(paths::licence::k_Popup));
    EXPECT_TRUE(UiSystem::Get().focusRingShown());
    EXPECT_EQ(Focus(), paths::licence::k_Accept);
    Press(KeyCode::RightArrow);
    EXPECT_EQ(Focus(), paths::licence::k_Refuse);
    Press(KeyCode::LeftArrow);
    ASSERT_EQ(Focus(), paths::licence::k_Accept);
    Press(KeyCode::Return);
    EXPECT_FALSE(IsShown(paths::licence::k_Popup));
    EXPECT_TRUE(SavedProfile().licenceAccepted());

    // The menu below takes the focus; the tutorial's shade leaves only its run button.
    EXPECT_EQ(Focus(), paths::loadout::k_RunButton);
    Press(KeyCode::UpArrow);
    EXPECT_EQ(Focus(), paths::loadout::k_RunButton) << "the shade covers everything above";
    Press(KeyCode::Return);
    EXPECT_EQ(TopState(), "Game");
}

TEST_F(MenuKeysPlay, APopupTakesTheFocusAndGivesItBackAndReturnStartsARun) {
    WriteProfile([](game::PlayerData::Fields& p) {
        p.tutorialDone = true;
        p.ftueLevel = 2;
    });
    LoadMainToLoadout();
    Press(KeyCode::RightArrow);
    ASSERT_EQ(Focus(), paths::loadout::k_RunButton);
    Press(KeyCode::RightArrow);
    ASSERT_EQ(Focus(), paths::loadout::k_Challenges);
    Press(KeyCode::Return);
    ASSERT_TRUE(IsShown(paths::challenges::k_Popup));
    EXPECT_EQ(Focus().rfind(std::string(paths::challenges::k_Popup) + "/", 0), 0u) << Focus();

    // Nothing under the popup's backdrop can be reached.
    for (KeyCode k : {KeyCode::LeftArrow, KeyCode::UpArrow, KeyCode::RightArrow}) {
        Press(k);
        EXPECT_EQ(Focus().rfind(std::string(paths::challenges::k_Popup) + "/", 0), 0u) << Focus();
    }
    ASSERT_TRUE(PressUntilFocus(KeyCode::DownArrow, paths::challenges::k_Close)) << Focus();
    Press(KeyCode::Return);
    EXPECT_FALSE(IsShown(paths::challenges::k_Popup));
    EXPECT_EQ(Focus(), paths::loadout::k_Challenges) << "back where the player was";
    // Escape (a pad's B) closes the popup on top, and only that one.
    Press(KeyCode::Return);
    ASSERT_TRUE(IsShown(paths::challenges::k_Popup));
    Press(KeyCode::Escape);
    EXPECT_FALSE(IsShown(paths::challenges::k_Popup));
    EXPECT_EQ(Focus(), paths::loadout::k_Challenges);
    ASSERT_TRUE(player->Tap(paths::loadout::k_Settings));
    ASSERT_TRUE(player->Tap(paths::settings::k_DeleteData));
    ASSERT_TRUE(IsShown(paths::data_deletion::k_Popup));
    Press(KeyCode::Escape);
    EXPECT_FALSE(IsShown(paths::data_deletion::k_Popup));
    EXPECT_TRUE(IsShown(paths::settings::k_Popup)) << "the settings under it stay";
    Press(KeyCode::Escape);
    EXPECT_FALSE(IsShown(paths::settings::k_Popup));
    EXPECT_EQ(Focus(), paths::loadout::k_Challenges);
    EXPECT_FALSE(UiSystem::Get().focusRingShown()) << "the taps hid the ring";
    Press(KeyCode::LeftArrow);

    Press(KeyCode::LeftArrow);
    ASSERT_EQ(Focus(), paths::loadout::k_RunButton);
    Press(KeyCode::Return);
    EXPECT_EQ(TopState(), "Game");
    ASSERT_TRUE(player->Until([&] { return track->isMoving(); }, k_LoadFrames));
    EXPECT_FALSE(UiSystem::Get().navigationActive()) << "in a run the arrows swipe";
    EXPECT_FALSE(UiSystem::Get().focusRingShown());

    // Escape pauses (its shortcut), and the pause menu is driven by keys.
    Press(KeyCode::Escape);
    ASSERT_TRUE(IsShown(paths::pause::k_Menu));
    ASSERT_TRUE(UiSystem::Get().navigationActive());
    EXPECT_EQ(Focus(), paths::pause::k_Resume);
    Press(KeyCode::DownArrow);
    ASSERT_EQ(Focus(), paths::pause::k_Quit);
    Press(KeyCode::Return);
    ASSERT_TRUE(IsShown(paths::pause::k_QuitConfirm));
    EXPECT_EQ(Focus(), paths::pause::k_KeepPlaying);
    Press(KeyCode::Return);
    EXPECT_EQ(Focus(), paths::pause::k_Quit) << "the page before remembers its focus";
    Press(KeyCode::UpArrow);
    Press(KeyCode::Return);
    EXPECT_FALSE(IsShown(paths::pause::k_Menu));
    EXPECT_FALSE(UiSystem::Get().navigationActive());
}

// The first key lands where a player starts reading: the top of a list, not
// its Close or whichever row happens to sit in the middle.
TEST_F(MenuKeysPlay, AListPopupFocusesItsTopButtonAndUpFromTheStoreReachesTheGear) {
    WriteProfile([](game::PlayerData::Fields& p) {
        p.tutorialDone = true;
        p.ftueLevel = 2;
        // Two missions, the second done: its claim is the list's one button above Close.
        p.missions.clear();
        for (float progress : {1.0f, 8.0f}) {
            auto m = game::MissionBase::GetNewMissionFromType(game::MissionBase::MissionType::PICKUP);
            m->progress = progress;
            m->max = 8;
            m->reward = 2;
            p.missions.push_back(std::move(m));
        }
    });
    LoadMainToLoadout();
    const std::string missionPlace = std::string(paths::missions::k_Place) + "/";
    struct Case {
        const char* open;
        const char* popup;
        const char* close;
        std::string expected;  // a path, or a prefix ending in "/"
    };
    const Case cases[] = {
        {paths::loadout::k_Missions, paths::missions::k_Popup, paths::missions::k_Close, missionPlace},
        {paths::loadout::k_Challenges, paths::challenges::k_Popup, paths::challenges::k_Close,
         paths::challenges::k_WeeklyPlay},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(player->Tap(c.open)) << c.open;
        ASSERT_TRUE(IsShown(c.popup)) << c.popup;
        Press(KeyCode::DownArrow);  // the first press only shows the ring
        ASSERT_TRUE(UiSystem::Get().focusRingShown());
        if (c.expected.back() == '/')
            EXPECT_EQ(Focus().rfind(c.expected, 0), 0u) << c.popup << " focused " << Focus();
        else
            EXPECT_EQ(Focus(), c.expected) << c.popup;
        EXPECT_NE(Focus(), c.close) << c.popup;
        ASSERT_TRUE(player->Tap(c.close));
        ASSERT_FALSE(IsShown(c.popup));
    }

    ASSERT_TRUE(PressUntilFocus(KeyCode::UpArrow, paths::loadout::k_Leaderboard, 4)) << Focus();
    ASSERT_TRUE(PressUntilFocus(KeyCode::RightArrow, paths::loadout::k_Store, 3)) << Focus();
    // Up from the Store reaches the top bar (the daily reward beside the gear,
    // the nearest above it), and from there the gear is one step to the left.
    Press(KeyCode::UpArrow);
    EXPECT_EQ(Focus(), paths::daily_reward::k_Open);
    Press(KeyCode::LeftArrow);
    EXPECT_EQ(Focus(), paths::loadout::k_Settings);
}

TEST_F(MenuKeysPlay, TheNameOnGameOverIsTypedAndKeptWithKeys) {
    WriteProfile([](game::PlayerData::Fields& p) {
        p.tutorialDone = true;
        p.ftueLevel = 2;
    });
    LoadMainToLoadout();
    Press(KeyCode::DownArrow);
    Press(KeyCode::Return);
    ASSERT_TRUE(player->Until([&] { return track->isMoving(); }, k_LoadFrames));
    controller->SetCurrentLife(0);
    ASSERT_TRUE(player->Until([&] { return IsShown(paths::second_chance::k_Popup); }, k_LoadFrames));
    ASSERT_TRUE(UiSystem::Get().navigationActive());
    ASSERT_TRUE(PressUntilFocus(KeyCode::DownArrow, paths::second_chance::k_GiveUp)) << Focus();
    Press(KeyCode::Return);
    ASSERT_TRUE(player->Until([&] { return TopState() == "GameOver"; }, k_LoadFrames));
    player->Step(5);

    const std::string field = paths::game_over::k_NameInput;
    ASSERT_TRUE(PressUntilFocus(KeyCode::UpArrow, field)) << Focus();
    auto* input = Component<InputField>(paths::game_over::k_NameInput);
    Press(KeyCode::Return);
    ASSERT_TRUE(input->isFocused()) << "Return starts typing";
    for (std::size_t i = 0, n = input->text().size(); i < n; ++i) Press(KeyCode::Backspace);
    InputSystem::Get().PushText("Keys");
    player->Step();
    Press(KeyCode::DownArrow);  // the field's: the caret stays, the focus too
    EXPECT_EQ(Focus(), field);
    Press(KeyCode::Return);
    EXPECT_FALSE(input->isFocused());
    EXPECT_EQ(input->text(), "Keys");
    EXPECT_EQ(TopState(), "GameOver") << "the Return that ended the edit pressed nothing else";

    ASSERT_TRUE(PressUntilFocus(KeyCode::DownArrow, paths::game_over::k_Loadout)) << Focus();
    Press(KeyCode::Return);
    EXPECT_EQ(TopState(), "Loadout");
    ASSERT_FALSE(SavedProfile().highscores().empty());
    EXPECT_EQ(SavedProfile().highscores().front().name, "Keys");
}

}  // namespace
