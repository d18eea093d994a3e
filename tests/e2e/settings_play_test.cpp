// The settings popup on the real scenes, through taps: a slider position p
// sets its mixer level to (1 - p) x -80 dB in the mixer and the profile, the
// popup's Close saves it and reopening places the slider where it was; a
// level changed without closing the popup is not in the save; each slider
// drives its own part of the mix. Deleting the data asks first (Keep changes
// nothing); confirmed, it leaves a new profile with the leaderboard, the
// name, the licence, the tutorial flag and the volumes kept, and the loadout
// refreshed without its power-up. The advertising switch and the privacy
// text are there too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/consent.h"
#include "autopilot/scene_paths.h"
#include "menus/setting_popup.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio_mixer.h"
#include "platform/io/prefs.h"
#include "platform/ui/ui.h"
#include "play_fixture.h"
#include "progress/powerup_upgrades.h"

using namespace platform;
namespace paths = game::scene_paths;

namespace {

using e2e::PlayFixture;

class SettingsPlay : public PlayFixture {
protected:
    static AudioMixer* Mixer() { return Assets::Get<AudioMixer>("GameMixer"); }
    static float Level(const char* parameter) {
        float dB = 1;
        EXPECT_TRUE(Mixer()->GetFloat(parameter, dB)) << parameter;
        return dB;
    }
    static Slider* SliderAt(const char* path) { return Component<Slider>(path); }
    // Touches the slider at `path` at `position` (0..1) along its track, as a finger would.
    void TouchSlider(const char* path, float position) {
        Slider* slider = SliderAt(path);
        ASSERT_TRUE(slider && slider->handleRect);
        const auto* track = slider->handleRect->transform().parent()->sceneObject().GetComponent<RectTransform>();
        const Rect r = track->screenRect();
        ScriptedInput::Get().Tap({r.x + position * r.width, r.y + r.height * 0.5f});
        player->Step(testing_support::ScenePlayer::k_TapFrames);
    }
    void OpenSettings() {
        ASSERT_TRUE(player->Tap(paths::loadout::k_Settings));
        ASSERT_TRUE(IsShown(paths::settings::k_Popup));
    }
};

TEST_F(SettingsPlay, AMusicSliderAtAQuarterIsMinus60DecibelsSavedOnCloseAndShownOnReopening) {
    WriteProfile([](game::PlayerData::Fields& p) { p.tutorialDone = true; });
    LoadMainToLoadout();
    OpenSettings();
    EXPECT_NEAR(SliderAt(paths::settings::k_MusicSlider)->value(), 1.0f, 1e-4f) << "the shipped music level is 0 dB";

    TouchSlider(paths::settings::k_MusicSlider, 0.25f);
    EXPECT_NEAR(Level("MusicVolume"), -60.0f, 0.1f);
    EXPECT_NEAR(Profile()->musicVolume(), -60.0f, 0.1f);
    EXPECT_NEAR(SavedProfile().musicVolume(), 0.0f, 1e-4f) << "moving a slider does not save";

    ASSERT_TRUE(player->Tap(paths::settings::k_Close));
    EXPECT_FALSE(IsShown(paths::settings::k_Popup));
    EXPECT_NEAR(SavedProfile().musicVolume(), -60.0f, 0.1f);
    OpenSettings();
    EXPECT_NEAR(SliderAt(paths::settings::k_MusicSlider)->value(), 0.25f, 0.002f);
    EXPECT_NEAR(SliderAt(paths::settings::k_MasterSlider)->value(), 1.0f, 1e-4f);
}

TEST_F(SettingsPlay, ALevelChangedWithoutClosingThePopupIsNotInTheSave) {
    WriteProfile([](game::PlayerData::Fields& p) {
        p.tutorialDone = true;
        p.masterVolume = -20;
        p.musicVolume = -10;
        p.masterSFXVolume = -30;
    });
    LoadMainToLoadout();
    EXPECT_NEAR(Level("MasterVolume"), -20.0f, 1e-4f) << "the stored levels reach the mixer at start";
    OpenSettings();
    EXPECT_NEAR(SliderAt(paths::settings::k_MasterSlider)->value(), 0.75f, 1e-4f);
    TouchSlider(paths::settings::k_MasterSlider, 0.5f);
    EXPECT_NEAR(Level("MasterVolume"), -40.0f, 0.1f);

    // The game quits with the popup still open (the quit saves the profile, with the levels it opened with).
    engine->NotifyApplicationQuit();
    player.reset();
    RestartEngine();
    EXPECT_NEAR(SavedProfile().masterVolume(), -20.0f, 1e-4f);
    EXPECT_NEAR(SavedProfile().musicVolume(), -10.0f, 1e-4f);
}

TEST_F(SettingsPlay, EachSliderDrivesItsOwnPartOfTheMix) {
    WriteProfile([](game::PlayerData::Fields& p) { p.tutorialDone = true; });
    LoadMainToLoadout();
    OpenSettings();
    AudioMixerGroup* music = Mixer()->FindGroup("Music");
    AudioMixerGroup* sfx = Mixer()->FindGroup("SFX");
    ASSERT_TRUE(music && sfx);
    TouchSlider(paths::settings::k_MusicSlider, 0.0f);
    EXPECT_EQ(music->EffectiveGain(), 0.0f) << "music at -80 dB is silent";
    EXPECT_GT(sfx->EffectiveGain(), 0.5f) << "the sound effects keep their level";
    TouchSlider(paths::settings::k_MusicSlider, 1.0f);
    TouchSlider(paths::settings::k_SfxSlider, 0.0f);
    EXPECT_EQ(sfx->EffectiveGain(), 0.0f);
    EXPECT_NEAR(music->EffectiveGain(), 1.0f, 1e-3f);
    TouchSlider(paths::settings::k_SfxSlider, 1.0f);
    TouchSlider(paths::settings::k_MasterSlider, 0.0f);
    EXPECT_EQ(music->EffectiveGain(), 0.0f) << "the master level silences everything";
    EXPECT_EQ(sfx->EffectiveGain(), 0.0f);
}

TEST_F(SettingsPlay, AConfirmedDeletionLeavesANewProfileAndKeepsTheBoardTheNameTheLicenceAndTheLevels) {
    // (The power-up upgrades are bought progress and are deleted with it.)
    WriteProfile([](game::PlayerData::Fields& p) {
        p.tutorialDone = true;
        p.ftueLevel = 2;
        p.rank = 4;
        p.coins = 4321;
        p.premium = 17;
        p.characters = {"Zudaza", "Raccoon"};
        p.usedCharacter = 1;
        p.themes = {"Day", "NightTime"};
        p.usedTheme = 1;
        p.characterAccessories = {"Raccoon:Sunglasses"};
        p.consumables = {{game::ConsumableType::COIN_MAG, 2}};
        p.highscores = {{"Ann", 900}, {"Bo", 400}};
        p.previousName = "Ann";
        p.musicVolume = -12;
        p.masterVolume = -6;
        p.masterSFXVolume = -3;
        p.missions.front()->progress = p.missions.front()->max;  // one complete, unclaimed
    });
    const std::string upgrades = R"({"version": 1, "levels": {"magnet": 2}})";
    testing_support::WriteBytes(data.File("upgrades.json"), std::vector<std::uint8_t>(upgrades.begin(), upgrades.end()));
    LoadMainToLoadout();
    ASSERT_TRUE(player->Until([&] { return TextAt(paths::loadout::k_CharName) == "Raccoon"; }, k_LoadFrames));
    ASSERT_TRUE(player->Tap(paths::loadout::k_PowerupNext));
    ASSERT_EQ(loadout->powerupToUse(), game::ConsumableType::COIN_MAG);
    OpenSettings();

    // Keep: nothing changes.
    ASSERT_TRUE(player->Tap(paths::settings::k_DeleteData));
    ASSERT_TRUE(IsShown(paths::data_deletion::k_Popup));
    ASSERT_TRUE(player->Tap(paths::data_deletion::k_Deny));
    EXPECT_FALSE(IsShown(paths::data_deletion::k_Popup));
    EXPECT_EQ(SavedProfile().coins(), 4321);

    ASSERT_TRUE(player->Tap(paths::settings::k_DeleteData));
    ASSERT_TRUE(player->Tap(paths::data_deletion::k_Confirm));
    EXPECT_FALSE(IsShown(paths::data_deletion::k_Popup));
    const game::PlayerData saved = SavedProfile();
    EXPECT_EQ(saved.characters(), std::vector<std::string>{"Zudaza"});
    EXPECT_EQ(saved.themes(), std::vector<std::string>{"Day"});
    EXPECT_EQ(saved.usedCharacter(), 0);
    EXPECT_EQ(saved.usedTheme(), 0);
    EXPECT_TRUE(saved.characterAccessories().empty());
    EXPECT_EQ(saved.coins(), 0);
    EXPECT_EQ(saved.premium(), 0);
    EXPECT_TRUE(saved.consumables().empty());
    EXPECT_EQ(saved.ftueLevel(), 0);
    EXPECT_EQ(saved.rank(), 0);
    ASSERT_EQ(saved.missions().size(), 2u);
    for (const auto& m : saved.missions()) EXPECT_EQ(m->progress, 0.0f) << "two new missions";
    game::PowerupUpgrades bought;
    ASSERT_TRUE(bought.Load());
    EXPECT_EQ(bought.LevelOf(game::ConsumableType::COIN_MAG), 0) << "the upgrades go with the coins";
    // Kept: the leaderboard, the name, the licence, the tutorial flag, the levels.
    ASSERT_EQ(saved.highscores().size(), 2u);
    EXPECT_EQ(saved.highscores()[0].name, "Ann");
    EXPECT_EQ(saved.highscores()[1].score, 400);
    EXPECT_EQ(saved.previousName(), "Ann");
    EXPECT_TRUE(saved.licenceAccepted());
    EXPECT_TRUE(saved.tutorialDone());
    // (Opening the popup placed the sliders, which stored the levels again through their positions.)
    EXPECT_NEAR(saved.musicVolume(), -12.0f, 1e-3f);
    EXPECT_NEAR(saved.masterVolume(), -6.0f, 1e-3f);
    EXPECT_NEAR(saved.masterSFXVolume(), -3.0f, 1e-3f);

    // The loadout shows the new profile, without a power-up to take along.
    EXPECT_EQ(loadout->powerupToUse(), game::ConsumableType::NONE);
    ASSERT_TRUE(player->Until([&] { return TextAt(paths::loadout::k_CharName) == "Zudaza"; }, k_LoadFrames));
    EXPECT_FALSE(IsShown(paths::loadout::k_PowerupSelect));
    EXPECT_FALSE(IsShown(paths::loadout::k_CharSelect));
    ASSERT_TRUE(player->Until([&] { return TextAt(paths::loadout::k_ThemeName) == "Day"; }, k_LoadFrames));
}

}  // namespace

namespace {

// The advertising switch says the stored answer and changes it either way at
// once (no Close needed); the privacy button shows the game's own text.
TEST_F(SettingsPlay, TheAdvertisingSwitchChangesTheConsentBothWaysAndThePrivacyTextOpensInTheGame) {
    WriteProfile([](game::PlayerData::Fields& p) { p.tutorialDone = true; });
    Prefs::SetInt(game::Consent::k_PrefKey, 0);
    Prefs::SetInt(game::Consent::k_RefusedKey, 1);
    LoadMainToLoadout();
    OpenSettings();
    EXPECT_EQ(TextAt(paths::settings::k_AdvertisingLabel), game::SettingPopup::k_AdvertisingOff);

    ASSERT_TRUE(player->Tap(paths::settings::k_Advertising));
    EXPECT_EQ(TextAt(paths::settings::k_AdvertisingLabel), game::SettingPopup::k_AdvertisingOn);
    EXPECT_TRUE(game::Consent::IsGiven());
    const std::vector<std::uint8_t> prefs = testing_support::ReadBytes(data.File("prefs.json"));
    EXPECT_NE(std::string(prefs.begin(), prefs.end()).find("\"GDPR\": 1"), std::string::npos) << "stored at once";
    ASSERT_TRUE(player->Tap(paths::settings::k_Advertising));
    EXPECT_EQ(TextAt(paths::settings::k_AdvertisingLabel), game::SettingPopup::k_AdvertisingOff);
    EXPECT_TRUE(game::Consent::IsRefused());
    EXPECT_EQ(game::AdsManager::instance(), nullptr);

    ASSERT_TRUE(player->Tap(paths::settings::k_Privacy));
    ASSERT_TRUE(IsShown(paths::settings::k_PrivacyPopup));
    EXPECT_FALSE(player->Tap(paths::settings::k_Close)) << "the text covers the settings";
    ASSERT_TRUE(player->Tap(paths::settings::k_PrivacyClose));
    EXPECT_FALSE(IsShown(paths::settings::k_PrivacyPopup));
    EXPECT_TRUE(IsShown(paths::settings::k_Popup));
}

}  // namespace
