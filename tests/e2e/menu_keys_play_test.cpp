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

#include "play_fixture.h"
#include "support/layout_check.h"

using namespace platform;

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
    // "/Canvas/.../Button" of the focused widget, "" without one.
    static std::string Focus() {
        Selectable* s = UiSystem::Get().navigationFocus();
        return s ? testing_support::PathOf(s->sceneObject()) : std::string();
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
    ASSERT_EQ(Focus(), "/StartCanvas/StartButton") << "the first press shows the first button";
    Press(KeyCode::Return);
    player->Step(2);
    ASSERT_NE(platform::SceneManager::GetSceneByName("main"), nullptr);
    Bind();
    ASSERT_TRUE(WaitForRunButton());

    // A first launch asks for the licence; the ring stays up for a keyboard player.
    ASSERT_TRUE(IsShown("LicenceCanvas/LicencePopup"));
    EXPECT_TRUE(UiSystem::Get().focusRingShown());
    EXPECT_EQ(Focus(), "/LicenceCanvas/LicencePopup/Panel/Accept");
    Press(KeyCode::RightArrow);
    EXPECT_EQ(Focus(), "/LicenceCanvas/LicencePopup/Panel/Refuse");
    Press(KeyCode::LeftArrow);
    ASSERT_EQ(Focus(), "/LicenceCanvas/LicencePopup/Panel/Accept");
    Press(KeyCode::Return);
    EXPECT_FALSE(IsShown("LicenceCanvas/LicencePopup"));
    EXPECT_TRUE(SavedProfile().licenceAccepted());

    // The menu below takes the focus; the tutorial's shade leaves only its run button.
    EXPECT_EQ(Focus(), "/LoadoutCanvas/RunButton");
    Press(KeyCode::UpArrow);
    EXPECT_EQ(Focus(), "/LoadoutCanvas/RunButton") << "the shade covers everything above";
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
    ASSERT_EQ(Focus(), "/LoadoutCanvas/RunButton");
    Press(KeyCode::RightArrow);
    ASSERT_EQ(Focus(), "/LoadoutCanvas/Challenges");
    Press(KeyCode::Return);
    ASSERT_TRUE(IsShown("PopupCanvas/ChallengePopup"));
    EXPECT_EQ(Focus().rfind("/PopupCanvas/ChallengePopup/", 0), 0u) << Focus();

    // Nothing under the popup's backdrop can be reached.
    for (KeyCode k : {KeyCode::LeftArrow, KeyCode::UpArrow, KeyCode::RightArrow}) {
        Press(k);
        EXPECT_EQ(Focus().rfind("/PopupCanvas/ChallengePopup/", 0), 0u) << Focus();
    }
    ASSERT_TRUE(PressUntilFocus(KeyCode::DownArrow, "/PopupCanvas/ChallengePopup/Panel/Close")) << Focus();
    Press(KeyCode::Return);
    EXPECT_FALSE(IsShown("PopupCanvas/ChallengePopup"));
    EXPECT_EQ(Focus(), "/LoadoutCanvas/Challenges") << "back where the player was";
    // Escape (a pad's B) closes the popup on top, and only that one.
    Press(KeyCode::Return);
    ASSERT_TRUE(IsShown("PopupCanvas/ChallengePopup"));
    Press(KeyCode::Escape);
    EXPECT_FALSE(IsShown("PopupCanvas/ChallengePopup"));
    EXPECT_EQ(Focus(), "/LoadoutCanvas/Challenges");
    ASSERT_TRUE(player->Tap("LoadoutCanvas/TopBar/Settings"));
    ASSERT_TRUE(player->Tap("PopupCanvas/SettingPopup/Panel/DeleteData"));
    ASSERT_TRUE(IsShown("PopupCanvas/DataDeleteConfirmation"));
    Press(KeyCode::Escape);
    EXPECT_FALSE(IsShown("PopupCanvas/DataDeleteConfirmation"));
    EXPECT_TRUE(IsShown("PopupCanvas/SettingPopup")) << "the settings under it stay";
    Press(KeyCode::Escape);
    EXPECT_FALSE(IsShown("PopupCanvas/SettingPopup"));
    EXPECT_EQ(Focus(), "/LoadoutCanvas/Challenges");
    EXPECT_FALSE(UiSystem::Get().focusRingShown()) << "the taps hid the ring";
    Press(KeyCode::LeftArrow);

    Press(KeyCode::LeftArrow);
    ASSERT_EQ(Focus(), "/LoadoutCanvas/RunButton");
    Press(KeyCode::Return);
    EXPECT_EQ(TopState(), "Game");
    ASSERT_TRUE(player->Until([&] { return track->isMoving(); }, k_LoadFrames));
    EXPECT_FALSE(UiSystem::Get().navigationActive()) << "in a run the arrows swipe";
    EXPECT_FALSE(UiSystem::Get().focusRingShown());

    // Escape pauses (its shortcut), and the pause menu is driven by keys.
    Press(KeyCode::Escape);
    ASSERT_TRUE(IsShown("RunCanvas/PauseMenu"));
    ASSERT_TRUE(UiSystem::Get().navigationActive());
    EXPECT_EQ(Focus(), "/RunCanvas/PauseMenu/Panel/Resume");
    Press(KeyCode::DownArrow);
    ASSERT_EQ(Focus(), "/RunCanvas/PauseMenu/Panel/Quit");
    Press(KeyCode::Return);
    ASSERT_TRUE(IsShown("RunCanvas/PauseMenu/QuitConfirm"));
    EXPECT_EQ(Focus(), "/RunCanvas/PauseMenu/QuitConfirm/KeepPlaying");
    Press(KeyCode::Return);
    EXPECT_EQ(Focus(), "/RunCanvas/PauseMenu/Panel/Quit") << "the page before remembers its focus";
    Press(KeyCode::UpArrow);
    Press(KeyCode::Return);
    EXPECT_FALSE(IsShown("RunCanvas/PauseMenu"));
    EXPECT_FALSE(UiSystem::Get().navigationActive());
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
    ASSERT_TRUE(player->Until([&] { return IsShown("RunCanvas/GameOverPopup"); }, k_LoadFrames));
    ASSERT_TRUE(UiSystem::Get().navigationActive());
    ASSERT_TRUE(PressUntilFocus(KeyCode::DownArrow, "/RunCanvas/GameOverPopup/Panel/GiveUp")) << Focus();
    Press(KeyCode::Return);
    ASSERT_TRUE(player->Until([&] { return TopState() == "GameOver"; }, k_LoadFrames));
    player->Step(5);

    const std::string field = "/GameOverCanvas/MiniLeaderboard/Entries/Player/Input";
    ASSERT_TRUE(PressUntilFocus(KeyCode::UpArrow, field)) << Focus();
    auto* input = Component<InputField>("GameOverCanvas/MiniLeaderboard/Entries/Player/Input");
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

    ASSERT_TRUE(PressUntilFocus(KeyCode::DownArrow, "/GameOverCanvas/Loadout")) << Focus();
    Press(KeyCode::Return);
    EXPECT_EQ(TopState(), "Loadout");
    ASSERT_FALSE(SavedProfile().highscores().empty());
    EXPECT_EQ(SavedProfile().highscores().front().name, "Keys");
}

}  // namespace
