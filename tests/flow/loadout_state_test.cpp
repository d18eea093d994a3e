// Pins down the loadout menu's choices: the wrap of the character and theme
// cycles (also before the catalogues have loaded), the accessory cycle through
// "none" over the owned accessories only, the power-up cycle over owned
// kinds, the reset of a power-up that ran out, the hand-over of the modifier
// and the power-up to the run state, the run button waiting on every entry,
// and the first-run marker.
#include <gtest/gtest.h>

#include <memory>

#include "character/character.h"
#include "character/character_database.h"
#include "flow/game_state.h"
#include "flow/loadout_state.h"
#include "flow/single_life_run.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

using namespace game;
using namespace platform;

namespace {

class LoadoutTest : public testing_support::GameFixture {
protected:
    std::string AssetsDir() const override { return testing_support::TestDir() + "/character/fixtures/catalogue"; }
    void SetUp() override {
        GameFixture::SetUp();
        LogCapture quiet;  // the catalogue fixture holds deliberate duplicates
        PlayerData::Create();
        Step(5);
        ASSERT_TRUE(CharacterDatabase::loaded());

        SceneObject* menu = CreateObject("Loadout");
        loadout = menu->AddComponent<LoadoutState>();
        loadout->charPosition = &CreateObject("CharPosition")->transform();
        loadout->charNameDisplay = CreateObject("CharName")->AddComponent<Text>();
        loadout->accesoryNameDisplay = CreateObject("AccessoryName")->AddComponent<Text>();
        loadout->accessoryIconDisplay = CreateObject("AccessoryIcon")->AddComponent<Image>();
        loadout->accessoriesSelector = CreateObject("AccessorySelector")->AddComponent<RectTransform>();
        loadout->powerupSelect = CreateObject("PowerupSelect")->AddComponent<RectTransform>();
        loadout->powerupIcon = CreateObject("PowerupIcon")->AddComponent<Image>();
        loadout->powerupCount = CreateObject("PowerupCount")->AddComponent<Text>();
        noItem = Sprite::Make(SpriteShape::Cross, 8, 8);
        loadout->noItemIcon = noItem.get();
    }
    PlayerData& Data() { return *PlayerData::instance(); }

    std::unique_ptr<Sprite> noItem;
    LoadoutState* loadout = nullptr;
};

// Before the catalogues have loaded the arrows still cycle over every owned name.
class LoadoutBeforeCataloguesTest : public testing_support::GameFixture {};

TEST_F(LoadoutBeforeCataloguesTest, CyclesWrapBothWays) {
    PlayerData::Create();
    ASSERT_FALSE(CharacterDatabase::loaded());
    PlayerData& data = *PlayerData::instance();
    Edit(data).characters = {"A", "B", "C"};
    Edit(data).themes = {"Day", "Night", "Dusk"};
    auto* loadout = CreateObject("Loadout")->AddComponent<LoadoutState>();
    struct Case {
        int from, dir, to;
    } cases[] = {{0, -1, 2}, {2, 1, 0}, {1, 1, 2}, {1, -1, 0}};
    for (const Case& c : cases) {
        Edit(data).usedCharacter = c.from;
        Edit(data).usedTheme = c.from;
        LogCapture quiet;  // nothing to show yet
        loadout->ChangeCharacter(c.dir);
        loadout->ChangeTheme(c.dir);
        EXPECT_EQ(data.usedCharacter(), c.to) << c.from << " " << c.dir;
        EXPECT_EQ(data.usedTheme(), c.to) << c.from << " " << c.dir;
    }
}

TEST_F(LoadoutTest, CharacterCycleWraps) {
    struct Case {
        std::vector<std::string> owned;
        int used, dir, expected;
    };
    const Case cases[] = {
        {{"Alpha"}, 0, 1, 0},
        {{"Alpha", "Beta", "Alpha"}, 2, 1, 0},
        {{"Alpha", "Beta", "Alpha"}, 0, -1, 2},
        {{"Alpha", "Beta", "Alpha"}, 1, 1, 2},
    };
    for (const Case& c : cases) {
        Edit(Data()).characters = c.owned;
        Edit(Data()).usedCharacter = c.used;
        loadout->ChangeCharacter(c.dir);
        EXPECT_EQ(Data().usedCharacter(), c.expected) << c.owned.size() << " owned, from " << c.used;
        Step(3);
    }
}

TEST_F(LoadoutTest, AccessoryCycleRunsThroughTheOwnedOnesAndNone) {
    Edit(Data()).characters = {"Alpha"};
    Edit(Data()).usedCharacter = 0;
    Edit(Data()).characterAccessories = {"Alpha:Hat", "Alpha:Scarf"};  // Bag (index 1) is not owned
    loadout->Enter(nullptr);
    Step(5);
    ASSERT_NE(loadout->previewCharacter(), nullptr);
    EXPECT_EQ(loadout->charNameDisplay->text, "Alpha");
    EXPECT_EQ(loadout->ownedAccessories(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(loadout->accessoriesSelector->sceneObject().activeSelf());
    EXPECT_FLOAT_EQ(loadout->charPosition->position().x, LoadoutState::k_OwnedAccessoriesCharacterOffset);
    EXPECT_EQ(loadout->accesoryNameDisplay->text, "None");

    struct Step {
        int dir, usedAccessory;
        const char* name;
    };
    const Step forward[] = {{1, 0, "Hat"}, {1, 2, "Scarf"}, {1, -1, "None"}, {-1, 2, "Scarf"}};
    for (const Step& s : forward) {
        loadout->ChangeAccessory(s.dir);
        EXPECT_EQ(Data().usedAccessory(), s.usedAccessory);
        EXPECT_EQ(loadout->accesoryNameDisplay->text, s.name);
        EXPECT_EQ(loadout->accessoryIconDisplay->enabled(), s.usedAccessory != -1);
    }

    // A refresh of the character goes back to no accessory.
    loadout->ChangeCharacter(1);
    EXPECT_EQ(Data().usedAccessory(), -1);
    EXPECT_EQ(loadout->usedAccessoryPosition(), -1);
}

TEST_F(LoadoutTest, PowerupCycleVisitsOwnedKindsAndNone) {
    Edit(Data()).consumables = {{ConsumableType::SCORE_MULTIPLAYER, 2}};
    loadout->ChangeConsumable(1);
    EXPECT_EQ(loadout->powerupToUse(), ConsumableType::SCORE_MULTIPLAYER);
    loadout->ChangeConsumable(1);
    EXPECT_EQ(loadout->powerupToUse(), ConsumableType::NONE);
    loadout->ChangeConsumable(-1);
    EXPECT_EQ(loadout->powerupToUse(), ConsumableType::SCORE_MULTIPLAYER);
    EXPECT_EQ(loadout->usedPowerupIndex(), 2);
}

TEST_F(LoadoutTest, EnteringWithAPowerupThatRanOutChoosesNone) {
    Edit(Data()).characters = {"Alpha"};
    Edit(Data()).consumables = {{ConsumableType::SCORE_MULTIPLAYER, 1}, {ConsumableType::COIN_MAG, 3}};
    loadout->ChangeConsumable(1);
    loadout->ChangeConsumable(1);
    ASSERT_EQ(loadout->powerupToUse(), ConsumableType::SCORE_MULTIPLAYER);

    // The last score multiplier went into the previous run; a magnet is still owned.
    Edit(Data()).consumables.erase(ConsumableType::SCORE_MULTIPLAYER);
    loadout->Enter(nullptr);
    EXPECT_EQ(loadout->powerupToUse(), ConsumableType::NONE);
    EXPECT_TRUE(loadout->powerupSelect->sceneObject().activeSelf());
    EXPECT_EQ(loadout->powerupIcon->sprite.get(), noItem.get());
    EXPECT_EQ(loadout->powerupCount->text, "");
    EXPECT_EQ(loadout->usedPowerupIndex(), 2);  // the arrows go on from where they were

    // With no power-up entry at all the selector is hidden.
    Edit(Data()).consumables.clear();
    loadout->Refresh();
    EXPECT_FALSE(loadout->powerupSelect->sceneObject().activeSelf());
}

TEST_F(LoadoutTest, LeavingForARunHandsTheModifierOverForOneRun) {
    SceneObject* runObject = CreateObject("Run");
    runObject->SetActive(false);
    auto* run = runObject->AddComponent<GameState>();
    auto special = std::make_unique<SingleLifeRun>();
    const Modifier* given = special.get();
    loadout->SetModifier(std::move(special));

    // A chosen power-up whose template cannot be had stays in the stock.
    Edit(Data()).consumables = {{ConsumableType::SCORE_MULTIPLAYER, 2}};
    loadout->ChangeConsumable(1);
    LogCapture capture;
    loadout->Exit(run);
    EXPECT_EQ(run->currentModifier.get(), given);
    ASSERT_NE(loadout->currentModifier(), nullptr);
    EXPECT_NE(loadout->currentModifier(), given);
    EXPECT_EQ(Data().powerupCount(ConsumableType::SCORE_MULTIPLAYER), 2);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "stays in the stock"));
}

TEST_F(LoadoutTest, StartGameMarksTheFirstRunAfterTheTutorial) {
    struct Case {
        bool tutorialDone;
        int ftueBefore, ftueAfter;
    };
    for (const Case c : {Case{true, 1, 2}, Case{false, 1, 1}, Case{true, 2, 2}}) {
        Edit(Data()).tutorialDone = c.tutorialDone;
        Edit(Data()).ftueLevel = c.ftueBefore;
        Data().SaveAt(SaveMoment::Quit);
        LogCapture quiet;  // no game manager here: the switch itself is not this test's concern
        loadout->StartGame();
        PlayerData::Create();  // what reached the file
        EXPECT_EQ(Data().ftueLevel(), c.ftueAfter) << c.tutorialDone << " " << c.ftueBefore;
    }
}

// Every visit starts with the run button unusable and reading "Loading...",
// even when a previous visit had already made it "Run!".
TEST_F(LoadoutTest, EnteringMakesTheRunButtonWaitForTheCatalogues) {
    Edit(Data()).characters = {"Alpha"};
    SceneObject* buttonObject = CreateObject("RunButton");
    buttonObject->AddComponent<RectTransform>();
    auto* button = buttonObject->AddComponent<Button>();
    Text* label = CreateObject("Label", &buttonObject->transform())->AddComponent<Text>();
    loadout->runButton = button;
    button->interactable = true;  // as a previous visit left it
    label->text = "Run!";
    loadout->Enter(nullptr);
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(label->text, "Loading...");
    loadout->Exit(nullptr);
}

TEST_F(LoadoutTest, APreviewThatArrivesAfterTheMenuWasLeftIsReleased) {
    Edit(Data()).characters = {"Alpha"};
    loadout->Enter(nullptr);  // the preview starts loading
    ASSERT_TRUE(loadout->isLoadingCharacter());
    loadout->Exit(nullptr);
    Step(5);
    EXPECT_EQ(loadout->previewCharacter(), nullptr);
    EXPECT_FALSE(loadout->isLoadingCharacter());
    std::vector<Character*> models;
    FindObjectsOfType(models);
    int alive = 0;
    for (Character* m : models) alive += m->sceneObject().isDestroying() ? 0 : 1;
    EXPECT_EQ(alive, 0);
}

}  // namespace
