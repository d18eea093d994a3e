// Written by tools/make_scenes.py, which lays out the scenes these paths lead
// into. Do not edit: change the generator and run it (assets/README.md).
//
// Paths of the shipped scenes' widgets that the game's code and its tests look
// up, one namespace a screen: from a root object of a loaded scene, without the
// leading "/", as platform::FindObject takes them. A widget the generator
// renames or moves changes its path here, and a name it no longer lays out
// disappears, so code that looked it up stops compiling instead of finding
// nothing when it runs.
#pragma once

namespace game::scene_paths {

// The first screen, scene "start".
namespace start {
inline constexpr const char* k_Canvas = "StartCanvas";
inline constexpr const char* k_StartButton = "StartCanvas/StartButton";
}  // namespace start

// The consent screen over it, written by hand in tools/scene_parts/start_consent.json.
namespace consent {
inline constexpr const char* k_Canvas = "ConsentCanvas";
inline constexpr const char* k_Panel = "ConsentCanvas/ConsentPanel";
inline constexpr const char* k_Agree = "ConsentCanvas/ConsentPanel/Card/Agree";
inline constexpr const char* k_Refuse = "ConsentCanvas/ConsentPanel/Card/Refuse";
inline constexpr const char* k_Privacy = "ConsentCanvas/ConsentPanel/Card/Privacy";
inline constexpr const char* k_PrivacyPopup = "PrivacyCanvas/PrivacyPopup";
inline constexpr const char* k_PrivacyClose = "PrivacyCanvas/PrivacyPopup/Panel/Close";
}  // namespace consent

// The best runs, opened from the loadout and game over.
namespace leaderboard {
inline constexpr const char* k_Popup = "PopupCanvas/Leaderboard";
inline constexpr const char* k_FirstName = "PopupCanvas/Leaderboard/Panel/Entries/Row1/Name";
inline constexpr const char* k_FirstScore = "PopupCanvas/Leaderboard/Panel/Entries/Row1/Score";
inline constexpr const char* k_SecondRow = "PopupCanvas/Leaderboard/Panel/Entries/Row2";
inline constexpr const char* k_PlayerRow = "PopupCanvas/Leaderboard/Panel/Entries/Player";
inline constexpr const char* k_Close = "PopupCanvas/Leaderboard/Panel/Close";
}  // namespace leaderboard

// The missions, opened from the loadout.
namespace missions {
inline constexpr const char* k_Popup = "PopupCanvas/MissionPopup";
inline constexpr const char* k_Place = "PopupCanvas/MissionPopup/Panel/MissionPlace";
inline constexpr const char* k_Close = "PopupCanvas/MissionPopup/Panel/Close";
}  // namespace missions

// The settings, opened from the loadout.
namespace settings {
inline constexpr const char* k_Popup = "PopupCanvas/SettingPopup";
inline constexpr const char* k_MasterSlider = "PopupCanvas/SettingPopup/Panel/MasterSlider";
inline constexpr const char* k_MusicSlider = "PopupCanvas/SettingPopup/Panel/MusicSlider";
inline constexpr const char* k_SfxSlider = "PopupCanvas/SettingPopup/Panel/MasterSFXSlider";
inline constexpr const char* k_Advertising = "PopupCanvas/SettingPopup/Panel/Advertising";
inline constexpr const char* k_AdvertisingLabel = "PopupCanvas/SettingPopup/Panel/Advertising/Label";
inline constexpr const char* k_Privacy = "PopupCanvas/SettingPopup/Panel/Privacy";
inline constexpr const char* k_PrivacyPopup = "PopupCanvas/PrivacyPopup";
inline constexpr const char* k_PrivacyClose = "PopupCanvas/PrivacyPopup/Panel/Close";
inline constexpr const char* k_Vibration = "PopupCanvas/SettingPopup/Panel/Vibration";
inline constexpr const char* k_ReduceMotion = "PopupCanvas/SettingPopup/Panel/ReduceMotion";
inline constexpr const char* k_DeleteData = "PopupCanvas/SettingPopup/Panel/DeleteData";
inline constexpr const char* k_Close = "PopupCanvas/SettingPopup/Panel/Close";
}  // namespace settings

// The question before the settings delete the player's data.
namespace data_deletion {
inline constexpr const char* k_Popup = "PopupCanvas/DataDeleteConfirmation";
inline constexpr const char* k_Confirm = "PopupCanvas/DataDeleteConfirmation/Panel/Confirm";
inline constexpr const char* k_Deny = "PopupCanvas/DataDeleteConfirmation/Panel/Deny";
}  // namespace data_deletion

// The notice that progress cannot be saved.
namespace save_notice {
inline constexpr const char* k_Panel = "PopupCanvas/SaveNotice/Panel";
inline constexpr const char* k_Title = "PopupCanvas/SaveNotice/Panel/Box/Title";
inline constexpr const char* k_Reason = "PopupCanvas/SaveNotice/Panel/Box/Reason";
inline constexpr const char* k_Ok = "PopupCanvas/SaveNotice/Panel/Box/OK";
}  // namespace save_notice

// The menu before a run.
namespace loadout {
inline constexpr const char* k_Canvas = "LoadoutCanvas";
inline constexpr const char* k_Settings = "LoadoutCanvas/TopBar/Settings";
inline constexpr const char* k_Leaderboard = "LoadoutCanvas/TopBar/Leaderboard";
inline constexpr const char* k_Missions = "LoadoutCanvas/TopBar/Missions";
inline constexpr const char* k_Store = "LoadoutCanvas/TopBar/Store";
inline constexpr const char* k_CharName = "LoadoutCanvas/CharName";
inline constexpr const char* k_CharSelect = "LoadoutCanvas/CharSelect";
inline constexpr const char* k_CharPrev = "LoadoutCanvas/CharSelect/Prev";
inline constexpr const char* k_CharNext = "LoadoutCanvas/CharSelect/Next";
inline constexpr const char* k_AccessorySelector = "LoadoutCanvas/AccessorySelector";
inline constexpr const char* k_AccessoryName = "LoadoutCanvas/AccessorySelector/Name";
inline constexpr const char* k_AccessoryPrev = "LoadoutCanvas/AccessorySelector/Prev";
inline constexpr const char* k_AccessoryNext = "LoadoutCanvas/AccessorySelector/Next";
inline constexpr const char* k_Cards = "LoadoutCanvas/Cards";
inline constexpr const char* k_ThemeName = "LoadoutCanvas/Cards/Theme/Name";
inline constexpr const char* k_ThemeSelect = "LoadoutCanvas/Cards/Theme/ThemeSelect";
inline constexpr const char* k_ThemePrev = "LoadoutCanvas/Cards/Theme/ThemeSelect/Prev";
inline constexpr const char* k_ThemeNext = "LoadoutCanvas/Cards/Theme/ThemeSelect/Next";
inline constexpr const char* k_PowerupSelect = "LoadoutCanvas/Cards/Powerup/PowerupSelect";
inline constexpr const char* k_PowerupCount = "LoadoutCanvas/Cards/Powerup/PowerupSelect/Count";
inline constexpr const char* k_PowerupPrev = "LoadoutCanvas/Cards/Powerup/PowerupSelect/Prev";
inline constexpr const char* k_PowerupNext = "LoadoutCanvas/Cards/Powerup/PowerupSelect/Next";
inline constexpr const char* k_TutorialBlocker = "LoadoutCanvas/TutorialBlocker";
inline constexpr const char* k_TutorialPrompt = "LoadoutCanvas/TutorialPrompt";
inline constexpr const char* k_Challenges = "LoadoutCanvas/Challenges";
inline constexpr const char* k_RunButton = "LoadoutCanvas/RunButton";
inline constexpr const char* k_RunButtonLabel = "LoadoutCanvas/RunButton/Label";
}  // namespace loadout

// The challenge list, opened from the loadout.
namespace challenges {
inline constexpr const char* k_Popup = "PopupCanvas/ChallengePopup";
inline constexpr const char* k_WeeklyInfo = "PopupCanvas/ChallengePopup/Panel/Weekly/Info";
inline constexpr const char* k_WeeklyBest = "PopupCanvas/ChallengePopup/Panel/Weekly/Best";
inline constexpr const char* k_SprintInfo = "PopupCanvas/ChallengePopup/Panel/Sprint/Info";
inline constexpr const char* k_OneLifeBest = "PopupCanvas/ChallengePopup/Panel/OneLife/Best";
inline constexpr const char* k_WeeklyPlay = "PopupCanvas/ChallengePopup/Panel/Weekly/Play";
inline constexpr const char* k_OneLifePlay = "PopupCanvas/ChallengePopup/Panel/OneLife/Play";
inline constexpr const char* k_Board = "PopupCanvas/ChallengePopup/Panel/Buttons/Board";
inline constexpr const char* k_Close = "PopupCanvas/ChallengePopup/Panel/Buttons/Close";
}  // namespace challenges

// A challenge run's result, over the loadout it returns to.
namespace challenge_result {
inline constexpr const char* k_Popup = "PopupCanvas/ChallengeResult";
inline constexpr const char* k_Title = "PopupCanvas/ChallengeResult/Panel/Title";
inline constexpr const char* k_Distance = "PopupCanvas/ChallengeResult/Panel/Distance";
inline constexpr const char* k_Time = "PopupCanvas/ChallengeResult/Panel/Time";
inline constexpr const char* k_Best = "PopupCanvas/ChallengeResult/Panel/Best";
inline constexpr const char* k_Ok = "PopupCanvas/ChallengeResult/Panel/Ok";
}  // namespace challenge_result

// The weekly track's online board, over the challenge list.
namespace weekly_board {
inline constexpr const char* k_Popup = "PopupCanvas/WeeklyBoard";
inline constexpr const char* k_Rank = "PopupCanvas/WeeklyBoard/Panel/Rank";
inline constexpr const char* k_Entries = "PopupCanvas/WeeklyBoard/Panel/Entries";
inline constexpr const char* k_Rows[] = {
    "PopupCanvas/WeeklyBoard/Panel/Entries/Row1",
    "PopupCanvas/WeeklyBoard/Panel/Entries/Row2",
    "PopupCanvas/WeeklyBoard/Panel/Entries/Row3",
    "PopupCanvas/WeeklyBoard/Panel/Entries/Row4",
    "PopupCanvas/WeeklyBoard/Panel/Entries/Row5",
};
inline constexpr const char* k_Empty = "PopupCanvas/WeeklyBoard/Panel/Empty";
inline constexpr const char* k_Status = "PopupCanvas/WeeklyBoard/Panel/Status";
inline constexpr const char* k_Close = "PopupCanvas/WeeklyBoard/Panel/Close";
}  // namespace weekly_board

// The daily reward's button on the loadout and its calendar.
namespace daily_reward {
inline constexpr const char* k_Open = "LoadoutCanvas/TopBar/DailyReward";
inline constexpr const char* k_OpenLabel = "LoadoutCanvas/TopBar/DailyReward/Label";
inline constexpr const char* k_Popup = "PopupCanvas/DailyRewardPopup";
inline constexpr const char* k_Claim = "PopupCanvas/DailyRewardPopup/Panel/Claim";
inline constexpr const char* k_Close = "PopupCanvas/DailyRewardPopup/Panel/Close";
inline constexpr const char* k_Status = "PopupCanvas/DailyRewardPopup/Panel/Status";
inline constexpr const char* k_Day1 = "PopupCanvas/DailyRewardPopup/Panel/Day1";
inline constexpr const char* k_Day7 = "PopupCanvas/DailyRewardPopup/Panel/Day7";
}  // namespace daily_reward

// The licence, over the menu until the player accepts it.
namespace licence {
inline constexpr const char* k_Canvas = "LicenceCanvas";
inline constexpr const char* k_Popup = "LicenceCanvas/LicencePopup";
inline constexpr const char* k_Accept = "LicenceCanvas/LicencePopup/Panel/Accept";
inline constexpr const char* k_Refuse = "LicenceCanvas/LicencePopup/Panel/Refuse";
inline constexpr const char* k_Refused = "LicenceCanvas/LicenceRefused";
inline constexpr const char* k_RefusedTitle = "LicenceCanvas/LicenceRefused/Panel/Title";
inline constexpr const char* k_ReadAgain = "LicenceCanvas/LicenceRefused/Panel/ReadAgain";
}  // namespace licence

// The run's head-up display.
namespace run {
inline constexpr const char* k_Canvas = "RunCanvas";
inline constexpr const char* k_WholeUI = "RunCanvas/WholeUI";
inline constexpr const char* k_PremiumValue = "RunCanvas/WholeUI/Premium/Value";
inline constexpr const char* k_MultiplierBanner = "RunCanvas/WholeUI/MultiplierBanner";
inline constexpr const char* k_Distance = "RunCanvas/WholeUI/ScoreBox/Distance";
inline constexpr const char* k_Hearts[] = {
    "RunCanvas/WholeUI/Lives/Heart1",
    "RunCanvas/WholeUI/Lives/Heart2",
    "RunCanvas/WholeUI/Lives/Heart3",
};
inline constexpr const char* k_InventoryFrame = "RunCanvas/WholeUI/InventoryFrame";
inline constexpr const char* k_PauseButton = "RunCanvas/PauseButton";
}  // namespace run

// The tutorial's lessons, over the run.
namespace tutorial {
inline constexpr const char* k_Counter = "RunCanvas/TutorialCounter";
inline constexpr const char* k_SideSlideLesson = "RunCanvas/SideSlideTuto";
inline constexpr const char* k_UpSlideLesson = "RunCanvas/UpSlideTuto";
inline constexpr const char* k_DownSlideLesson = "RunCanvas/DownSlideTuto";
inline constexpr const char* k_Finish = "RunCanvas/FinishTuto";
inline constexpr const char* k_FinishDone = "RunCanvas/FinishTuto/Done";
}  // namespace tutorial

// The pause menu and its question before quitting the run.
namespace pause {
inline constexpr const char* k_Menu = "RunCanvas/PauseMenu";
inline constexpr const char* k_Panel = "RunCanvas/PauseMenu/Panel";
inline constexpr const char* k_Resume = "RunCanvas/PauseMenu/Panel/Resume";
inline constexpr const char* k_Quit = "RunCanvas/PauseMenu/Panel/Quit";
inline constexpr const char* k_QuitConfirm = "RunCanvas/PauseMenu/QuitConfirm";
inline constexpr const char* k_KeepPlaying = "RunCanvas/PauseMenu/QuitConfirm/KeepPlaying";
inline constexpr const char* k_ConfirmQuit = "RunCanvas/PauseMenu/QuitConfirm/Quit";
}  // namespace pause

// The second chance when the last life is lost.
namespace second_chance {
inline constexpr const char* k_Popup = "RunCanvas/GameOverPopup";
inline constexpr const char* k_PremiumOwned = "RunCanvas/GameOverPopup/Panel/Owned/Value";
inline constexpr const char* k_PremiumForLife = "RunCanvas/GameOverPopup/Panel/PremiumForLife";
inline constexpr const char* k_AdForLife = "RunCanvas/GameOverPopup/Panel/AdForLife";
inline constexpr const char* k_GiveUp = "RunCanvas/GameOverPopup/Panel/GiveUp";
}  // namespace second_chance

// The screen after a run.
namespace game_over {
inline constexpr const char* k_Canvas = "GameOverCanvas";
inline constexpr const char* k_PlayerScore = "GameOverCanvas/MiniLeaderboard/Entries/Player/Score";
inline constexpr const char* k_NameInput = "GameOverCanvas/MiniLeaderboard/Entries/Player/Input";
inline constexpr const char* k_RunAgain = "GameOverCanvas/RunAgain";
inline constexpr const char* k_Loadout = "GameOverCanvas/Loadout";
inline constexpr const char* k_Store = "GameOverCanvas/Store";
inline constexpr const char* k_OpenLeaderboard = "GameOverCanvas/OpenLeaderboard";
}  // namespace game_over

// The shop, scene "shop", loaded over the game.
namespace shop {
inline constexpr const char* k_Canvas = "ShopCanvas";
inline constexpr const char* k_Close = "ShopCanvas/TopBar/Close";
inline constexpr const char* k_CoinsValue = "ShopCanvas/Counters/Coins/Value";
inline constexpr const char* k_PremiumValue = "ShopCanvas/Counters/Premium/Value";
inline constexpr const char* k_PowerupsTab = "ShopCanvas/Tabs/PowerupsTab";
inline constexpr const char* k_CharactersTab = "ShopCanvas/Tabs/CharactersTab";
inline constexpr const char* k_AccessoriesTab = "ShopCanvas/Tabs/AccessoriesTab";
inline constexpr const char* k_ThemesTab = "ShopCanvas/Tabs/ThemesTab";
inline constexpr const char* k_PowerupsList = "ShopCanvas/Lists/Powerups";
inline constexpr const char* k_PowerupsContent = "ShopCanvas/Lists/Powerups/Viewport/Content";
inline constexpr const char* k_CharactersList = "ShopCanvas/Lists/Characters";
inline constexpr const char* k_CharactersContent = "ShopCanvas/Lists/Characters/Viewport/Content";
inline constexpr const char* k_AccessoriesList = "ShopCanvas/Lists/Accessories";
inline constexpr const char* k_AccessoriesContent = "ShopCanvas/Lists/Accessories/Viewport/Content";
inline constexpr const char* k_AccessoriesEmpty = "ShopCanvas/Lists/Accessories/Empty";
inline constexpr const char* k_ThemesList = "ShopCanvas/Lists/Themes";
inline constexpr const char* k_ThemesContent = "ShopCanvas/Lists/Themes/Viewport/Content";
inline constexpr const char* k_UpgradesTab = "ShopCanvas/Tabs/UpgradesTab";
inline constexpr const char* k_UpgradesList = "ShopCanvas/Lists/Upgrades";
inline constexpr const char* k_UpgradesContent = "ShopCanvas/Lists/Upgrades/Viewport/Content";
}  // namespace shop

}  // namespace game::scene_paths
