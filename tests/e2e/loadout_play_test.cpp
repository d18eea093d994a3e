// The loadout menu on the real scene, driven by taps on its arrows with a
// profile that owns several characters, accessories, themes and power-ups:
// the cycles wrap at both ends, accessories cycle through "None" over the
// owned ones only, power-ups skip what is not owned, the chosen power-up goes
// into the run's reserve and comes back when the run is quit unused; with
// one character and one theme the arrows are hidden; with the tutorial done
// its prompt stays hidden. The character preview is seen by its own camera in
// the band between the name and the cards, and not by the main camera. A
// launch that loads the profile ahead shows the chosen character at the end of
// the first frame, with the run button still waiting on entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/launch_loads.h"
#include "autopilot/scene_paths.h"
#include "character/character.h"
#include "character/consumable_type.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/rendering_system.h"
#include "play_fixture.h"

using namespace platform;
namespace paths = game::scene_paths;

namespace {

using e2e::PlayFixture;
using game::ConsumableType;

class LoadoutPlay : public PlayFixture {
protected:
    // Taps `arrow` and waits until the label at `label` reads `expected`.
    ::testing::AssertionResult TapUntilLabel(const std::string& arrow, const char* label, const std::string& expected) {
        ::testing::AssertionResult tapped = player->Tap(arrow);
        if (!tapped) return tapped;
        if (player->Until([&] { return TextAt(label) == expected && !loadout->isLoadingCharacter(); }, k_LoadFrames))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << label << " reads \"" << TextAt(label) << "\", not \"" << expected
                                             << "\"";
    }
};

TEST_F(LoadoutPlay, ArrowsCycleOwnedCharactersAccessoriesThemesAndPowerups) {
    WriteProfile([](game::PlayerData::Fields& p) {
        p.tutorialDone = true;
        p.ftueLevel = 2;
        p.characters = {"Zudaza", "Raccoon"};
        p.usedCharacter = 1;
        // Raccoon's accessories are Sunglasses (0), Loot Backpack (1), Baseball Cap (2): 0 and 2 owned.
        p.characterAccessories = {"Raccoon:Sunglasses", "Raccoon:Baseball Cap", "Zudaza:Party Hat"};
        p.themes = {"Day", "NightTime"};
        p.usedTheme = 0;
        p.consumables = {{ConsumableType::COIN_MAG, 1}, {ConsumableType::EXTRALIFE, 2}};
    });
    LoadMainToLoadout();
    ASSERT_TRUE(player->Until([&] { return TextAt(paths::loadout::k_CharName) == "Raccoon"; }, k_LoadFrames));
    EXPECT_TRUE(IsShown(paths::loadout::k_CharSelect));
    EXPECT_TRUE(IsShown(paths::loadout::k_ThemeSelect));
    EXPECT_FALSE(IsShown(paths::loadout::k_TutorialBlocker));
    EXPECT_FALSE(IsShown(paths::loadout::k_TutorialPrompt)) << "the tutorial prompt is for the first run only";

    // Characters wrap both ways; the profile follows.
    ASSERT_TRUE(TapUntilLabel(paths::loadout::k_CharNext, paths::loadout::k_CharName, "Zudaza"));
    EXPECT_EQ(game::PlayerData::instance()->usedCharacter(), 0) << "past the last wraps to the first";
    ASSERT_TRUE(TapUntilLabel(paths::loadout::k_CharPrev, paths::loadout::k_CharName, "Raccoon"));
    EXPECT_EQ(game::PlayerData::instance()->usedCharacter(), 1) << "before the first wraps to the last";

    // Accessories: none -> Sunglasses -> Baseball Cap -> none; backwards from none -> Baseball Cap.
    ASSERT_TRUE(IsShown(paths::loadout::k_AccessorySelector));
    const std::string accName = paths::loadout::k_AccessoryName;
    EXPECT_EQ(TextAt(accName), "None");
    struct Step {
        const char* arrow;
        const char* name;
        int index;
    };
    const char* accNext = paths::loadout::k_AccessoryNext;
    const char* accPrev = paths::loadout::k_AccessoryPrev;
    for (Step s : {Step{accNext, "Sunglasses", 0}, Step{accNext, "Baseball Cap", 2}, Step{accNext, "None", -1},
                   Step{accPrev, "Baseball Cap", 2}, Step{accPrev, "Sunglasses", 0}, Step{accPrev, "None", -1}}) {
        SCOPED_TRACE(std::string(s.arrow) + " to " + s.name);
        ASSERT_TRUE(player->Tap(s.arrow));
        EXPECT_EQ(TextAt(accName), s.name);
        EXPECT_EQ(game::PlayerData::instance()->usedAccessory(), s.index);
    }
    // Changing the character resets the accessory to none.
    ASSERT_TRUE(player->Tap(paths::loadout::k_AccessoryNext));
    ASSERT_TRUE(TapUntilLabel(paths::loadout::k_CharNext, paths::loadout::k_CharName, "Zudaza"));
    EXPECT_EQ(game::PlayerData::instance()->usedAccessory(), -1);
    EXPECT_EQ(TextAt(accName), "None");

    // Themes wrap both ways.
    const char* themeName = paths::loadout::k_ThemeName;
    ASSERT_TRUE(player->Until([&] { return TextAt(themeName) == "Day"; }, k_LoadFrames));
    ASSERT_TRUE(TapUntilLabel(paths::loadout::k_ThemeNext, themeName, "NightTime"));
    ASSERT_TRUE(TapUntilLabel(paths::loadout::k_ThemeNext, themeName, "Day"));
    ASSERT_TRUE(TapUntilLabel(paths::loadout::k_ThemePrev, themeName, "NightTime"));
    EXPECT_EQ(game::PlayerData::instance()->usedTheme(), 1);

    // Power-ups: none, then only the owned kinds with their counts, then none again.
    const std::string count = paths::loadout::k_PowerupCount;
    EXPECT_EQ(TextAt(count), "");
    struct Power {
        const char* arrow;
        ConsumableType type;
        const char* count;
    };
    const char* powerNext = paths::loadout::k_PowerupNext;
    const char* powerPrev = paths::loadout::k_PowerupPrev;
    for (Power s : {Power{powerNext, ConsumableType::COIN_MAG, "1"}, Power{powerNext, ConsumableType::EXTRALIFE, "2"},
                    Power{powerNext, ConsumableType::NONE, ""}, Power{powerPrev, ConsumableType::EXTRALIFE, "2"}}) {
        SCOPED_TRACE(std::string(s.arrow) + " to count " + s.count);
        ASSERT_TRUE(player->Tap(s.arrow));
        EXPECT_EQ(loadout->powerupToUse(), s.type);
        EXPECT_EQ(TextAt(count), s.count);
    }

    // The chosen extra life goes into the run's reserve, one fewer owned...
    StartRunFromLoadout();
    EXPECT_EQ(SavedProfile().powerupCount(ConsumableType::EXTRALIFE), 1);
    EXPECT_TRUE(IsShown(paths::run::k_InventoryFrame)) << "the held power-up shows";
    // ...and comes back when the run is quit without using it.
    ASSERT_TRUE(player->Tap(paths::run::k_PauseButton));
    ASSERT_TRUE(player->Tap(paths::pause::k_Quit));
    ASSERT_TRUE(player->Tap(paths::pause::k_ConfirmQuit));
    ASSERT_TRUE(WaitForRunButton());
    EXPECT_EQ(SavedProfile().powerupCount(ConsumableType::EXTRALIFE), 2);
    EXPECT_EQ(TextAt(count), "2") << "the choice stays for the next visit";
    EXPECT_TRUE(player->Until([&] { return TextAt(paths::loadout::k_CharName) == "Zudaza"; }, k_LoadFrames))
        << "the preview is loaded again for the chosen character";
}

TEST_F(LoadoutPlay, TheProfileLoadedAtLaunchShowsTheCharacterAtTheEndOfTheFirstFrame) {
    // Loaded ahead, the catalogue is there at the loadout's first look; loaded
    // by the game scene itself, that look comes first and waits its second.
    const struct Case {
        bool ahead;
        bool shownAfterOneFrame;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ahead ? "loaded ahead" : "loaded by the scene");
        player.reset();
        RestartEngine();
        PinTheClock();
        player = std::make_unique<testing_support::ScenePlayer>(*engine);
        WriteProfile([](game::PlayerData::Fields& p) {
            p.characters = {"Zudaza", "Raccoon"};
            p.usedCharacter = 1;
        });
        if (c.ahead) app::LoadProfileAhead();
        ASSERT_TRUE(SceneManager::LoadSceneNow("main"));
        Bind();
        auto* runButton = Component<Button>(paths::loadout::k_RunButton);
        ASSERT_NE(runButton, nullptr);
        EXPECT_FALSE(runButton->IsInteractable());
        EXPECT_EQ(TextAt(paths::loadout::k_RunButtonLabel), "Loading...");
        Step();
        EXPECT_EQ(loadout->previewCharacter() != nullptr && !loadout->isLoadingCharacter(), c.shownAfterOneFrame);
        EXPECT_EQ(TextAt(paths::loadout::k_CharName) == "Raccoon", c.shownAfterOneFrame);
        // The button waits for both catalogues whichever way they were loaded.
        ASSERT_TRUE(WaitForRunButton());
        EXPECT_EQ(TextAt(paths::loadout::k_RunButtonLabel), "Run!");
        ASSERT_TRUE(player->Until([&] { return TextAt(paths::loadout::k_CharName) == "Raccoon"; }, k_LoadFrames));
    }
}

TEST_F(LoadoutPlay, OneCharacterAndOneThemeHideTheirArrows) {
    WriteProfile([](game::PlayerData::Fields& p) {
        p.tutorialDone = true;
        p.characters = {"Zudaza"};
        p.themes = {"Day"};
        p.consumables.clear();
    });
    LoadMainToLoadout();
    ASSERT_TRUE(player->Until([&] { return TextAt(paths::loadout::k_CharName) == "Zudaza"; }, k_LoadFrames));
    EXPECT_FALSE(IsShown(paths::loadout::k_CharSelect));
    EXPECT_FALSE(IsShown(paths::loadout::k_ThemeSelect));
    EXPECT_FALSE(IsShown(paths::loadout::k_PowerupSelect)) << "no power-up owned at all";
    EXPECT_FALSE(IsShown(paths::loadout::k_AccessorySelector)) << "no accessory owned";
    EXPECT_FALSE(player->Tap(paths::loadout::k_CharNext)) << "a hidden arrow cannot be tapped";
}

TEST_F(LoadoutPlay, TheCharacterPreviewStandsInItsCameraBetweenTheNameAndTheCards) {
    WriteProfile([](game::PlayerData::Fields& p) { p.tutorialDone = true; });
    LoadMainToLoadout();
    ASSERT_TRUE(player->Until([&] { return TextAt(paths::loadout::k_CharName) == "Zudaza"; }, k_LoadFrames));
    player->Step(2);  // the model leaves its hidden spot one frame after it is set up
    SceneObject* place = FindObject("LoadoutPreview/CharPosition");
    ASSERT_NE(place, nullptr);
    ASSERT_EQ(place->transform().childCount(), 1);
    SceneObject& model = place->transform().GetChild(0)->sceneObject();
    auto* preview = Component<Camera>("LoadoutPreview/PreviewCamera");
    ASSERT_NE(preview, nullptr);
    Camera* main = Camera::main();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main, preview);
    std::vector<Renderer*> renderers;
    model.GetComponentsInChildren(renderers, true);
    ASSERT_FALSE(renderers.empty());
    const int layerBit = 1 << renderers[0]->layer();
    EXPECT_NE(preview->cullingMask & layerBit, 0) << "the preview camera draws the model";
    EXPECT_EQ(main->cullingMask & layerBit, 0) << "the main camera would show it far off, as a thin line";

    auto* nameRect = Component<RectTransform>(paths::loadout::k_CharName);
    auto* cardsRect = Component<RectTransform>(paths::loadout::k_Cards);
    ASSERT_TRUE(nameRect && cardsRect);
    // Compared as fractions of the screen: the camera projects onto the rendered
    // picture, the widgets are laid out on the input screen.
    const float nameBottom = nameRect->screenRect().yMin() / static_cast<float>(Screen::height());
    const float cardsTop = cardsRect->screenRect().yMax() / static_cast<float>(Screen::height());
    const float viewBottom = preview->viewportPosition.y;
    const float viewTop = viewBottom + preview->viewportSize.y;
    const RenderingSystem& picture = RenderingSystem::Get();
    const Vec3 feet = model.transform().position();
    for (Vec3 point : {feet, feet + Vec3{0, 1.0f, 0}}) {
        const Vec3 at = preview->WorldToScreenPoint(point);
        const float x = at.x / static_cast<float>(picture.screenWidth());
        const float y = at.y / static_cast<float>(picture.screenHeight());
        EXPECT_GT(at.z, preview->nearClipPlane) << "in front of the camera";
        EXPECT_NEAR(x, 0.5f, 0.1f) << "in the middle";
        EXPECT_GT(y, viewBottom);
        EXPECT_LT(y, viewTop);
        EXPECT_GT(y, cardsTop) << "above the cards";
        EXPECT_LT(y, nameBottom) << "below the name";
    }
}


// A profile naming content this game does not ship (from a later version, or
// damaged names) keeps those names, but the loadout steps over them: it shows
// the first playable owned one, or falls back to the first shipped character
// and theme, and a run starts.
TEST_F(LoadoutPlay, OwnedContentTheGameLacksIsSkippedAndARunCanStart) {
    struct Row {
        std::vector<std::string> characters, themes;
        const char* shownCharacter;
        const char* shownTheme;
    };
    const Row rows[] = {
        {{"Ghost", "Raccoon", "Phantom"}, {"Moon", "NightTime"}, "Raccoon", "NightTime"},
        {{"Ghost"}, {"Moon"}, "Zudaza", "Day"},
        {{}, {}, "Zudaza", "Day"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.shownCharacter + std::string(" on ") + r.shownTheme);
        player.reset();
        RestartEngine();
        player = std::make_unique<testing_support::ScenePlayer>(*engine);
        WriteProfile([&](game::PlayerData::Fields& p) {
            p.tutorialDone = true;
            p.ftueLevel = 2;
            p.characters = r.characters;
            p.usedCharacter = 0;
            p.themes = r.themes;
            p.usedTheme = 0;
        });
        LogCapture log;
        LoadMainToLoadout();
        EXPECT_EQ(log.Count(LogLevel::Warning, "is not in this game's content"), 1);
        ASSERT_TRUE(player->Until([&] { return TextAt(paths::loadout::k_CharName) == r.shownCharacter; }, k_LoadFrames))
            << TextAt(paths::loadout::k_CharName);
        EXPECT_TRUE(player->Until([&] { return TextAt(paths::loadout::k_ThemeName) == r.shownTheme; }, 60))
            << TextAt(paths::loadout::k_ThemeName);
        EXPECT_FALSE(IsShown(paths::loadout::k_CharSelect)) << "one playable character: no arrows";
        // Every owned name is still there, on disk too.
        game::PlayerData saved = SavedProfile();
        for (const std::string& name : r.characters)
            EXPECT_NE(std::find(saved.characters().begin(), saved.characters().end(), name), saved.characters().end())
                << name;
        for (const std::string& name : r.themes)
            EXPECT_NE(std::find(saved.themes().begin(), saved.themes().end(), name), saved.themes().end()) << name;
        StartRunFromLoadout();
        EXPECT_EQ(track->characterController->character->characterName, r.shownCharacter);
    }
}

}  // namespace
