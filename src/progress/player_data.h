// The player's persistent profile: currencies, owned power-ups, characters,
// accessories and themes with the current choices, the local leaderboard, the
// active missions, the last entered name, flags, audio levels and progression
// counters, and its save file "save.bin" in the persistent data folder.
//
// Rules for users:
// - There is one profile per running engine, reached through
//   PlayerData::instance() after PlayerData::Create(); it dies with the
//   engine, so the next engine (a restart, the next test) starts without one.
//   Every Create() reads the file again into the same object, so changes that
//   were not saved are lost at that moment.
// - The profile owns its state: callers read it through the const accessors
//   and change it only through the operations below, each named after what
//   happened in the game (coins earned, a price spent, an item granted, a
//   choice selected, a score entered, ...). Every operation that changes what
//   the file holds marks the profile changed; none writes the file, except
//   ClaimMission (a claimed mission's reward is saved with it) and
//   NewSave/Create (a new profile is saved).
// - The file is written at the game's named moments, SaveAt(SaveMoment), and
//   only when something changed since the file last matched the profile (or
//   the file is gone), so the file always holds the profile as of the last
//   moment that saved it. A failed write keeps the profile changed, and the
//   next moment tries again.
// - A save file that cannot be read is kept beside the save (as
//   "save.bin.unreadable", then ".unreadable.2", ...) with a warning, and a new
//   profile takes its place. Saves replace the file atomically.
//
// File layout (little-endian; see platform/io/binary_reader.h for the encodings), with
// the first version holding each field:
//   version int32 (1) | coins int32 (1) | consumables: count, kind+number int32 pairs (1)
//   | characters: count, strings (1) | usedCharacter (1) | characterAccessories (1)
//   | themes (1) | usedTheme (1) | premium (2) | highscores: count, name+score (3)
//   | missions: count, kind int32 + progress float + max float + reward int32 (4)
//   | previousName (7) | licenceAccepted bool (8) | 3 volumes float (9)
//   | ftueLevel, rank int32 (10) | tutorialDone bool (12).
// Version 11 adds nothing: it marks files whose "Racoon" names are already
// written "Raccoon". Files of versions 1 to 5 are replaced by a new profile; a
// version of 0 or below is no version at all (a damaged word, a file of
// zeros) and the file is kept aside as unreadable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "character/consumable_type.h"
#include "progress/highscore_entry.h"
#include "progress/mission_base.h"

namespace platform {
class BinaryReader;
}

namespace testing_support {
class ProfileEditor;
}

namespace game {

class TrackManager;

// The moments of the game at which the profile is written (when it changed).
enum class SaveMoment {
    NewProfile,         // a new profile replaced none, an old or an unreadable one, or the player's deleted data
    VolumesTaken,       // a fresh profile took the mixer's authored levels as its volumes
    LicenceAccepted,    // the licence popup was accepted
    FtueStagePassed,    // the first-time flow moved on (title screen passed, first run after the tutorial)
    LoadoutRepaired,    // the loadout moved a choice the content lacks onto a playable one
    PowerupTaken,       // a power-up left the stock for the run that starts
    RankPassed,         // the run passed a distance milestone
    TutorialCompleted,  // the tutorial's last lesson was passed
    PowerupReturned,    // a power-up the run did not use went back to the stock
    RunEnded,           // the run is over: game over reached, or the run quit to the loadout
    ScoreEntered,       // the game-over screen was left with the run on the leaderboard
    Purchase,           // the shop sold an item
    ShopClosed,         // the shop was left
    SettingsClosed,     // the settings popup was closed
    MissionClaimed,     // a mission's reward was paid (ClaimMission saves it)
    MissionAdded,       // a mission was added for a watched advertisement
    DailyRewardClaimed, // the day's reward was paid from the loadout
    Quit,               // the game quits
};

class PlayerData {
public:
    // The level of a volume never yet taken from the mixer (the lowest float).
    static constexpr float k_VolumeUnset = -3.40282347e+38f;
    // The levels a volume can have, in decibels: silence to the mixer's
    // loudest group level.
    static constexpr float k_QuietestVolume = -80.0f;
    static constexpr float k_LoudestVolume = 20.0f;
    // A volume read from a save as the game can use it: NaN reads as unset
    // (the mixer's authored level is taken), anything else but unset is
    // clamped to k_QuietestVolume..k_LoudestVolume (so infinities too).
    static float UsableVolume(float stored);

    // Everything a profile holds, as the save file stores it, and the
    // accessory choice, which it does not store.
    struct Fields {
        std::int32_t coins = 0;    // coins ("fishbones") owned
        std::int32_t premium = 0;  // premium currency owned
        // Number owned of each power-up kind; a kind whose number falls to 0 is removed.
        std::map<ConsumableType, std::int32_t> consumables;
        std::vector<std::string> characters;  // owned characters, in order of acquisition
        std::int32_t usedCharacter = 0;       // index into characters
        std::int32_t usedAccessory = -1;      // index into the character's accessories; -1 none; never stored
        std::vector<std::string> characterAccessories;       // owned accessories, "character:accessory"
        std::vector<std::string> themes;                     // owned track themes
        std::int32_t usedTheme = 0;                          // index into themes
        std::vector<HighscoreEntry> highscores;              // highest first, at most 10
        std::vector<std::unique_ptr<MissionBase>> missions;  // active missions, in order of creation
        std::string previousName = "Zudaza";                 // the name last entered on the game-over screen
        bool licenceAccepted = false;                        // the licence popup was accepted
        bool tutorialDone = false;                           // the tutorial was completed
        // Mixer levels in decibels; the lowest float means "not yet taken from the mixer".
        float masterVolume = k_VolumeUnset;
        float musicVolume = k_VolumeUnset;
        float masterSFXVolume = k_VolumeUnset;
        std::int32_t ftueLevel = 0;  // 0 new, 1 title screen passed, 2 a run started after the tutorial
        std::int32_t rank = 0;       // distance milestones passed (one per 300 units beyond the last)
    };

    // A profile of no file; Create() points the shared one at the save.
    PlayerData();
    // A profile that reads and writes `saveFile`; nothing is read before Read().
    explicit PlayerData(std::string saveFile);
    ~PlayerData();
    // Profiles move (a read moves what it loaded in); they are never copied.
    PlayerData(PlayerData&&) noexcept;
    PlayerData& operator=(PlayerData&&) noexcept;

    // What a new profile owns: the first shipped character and theme.
    static constexpr const char* k_FirstCharacter = "Zudaza";
    static constexpr const char* k_FirstTheme = "Day";
    static constexpr std::int32_t s_Version = 12;  // written into every save
    // A save is a few kilobytes; a larger file is kept aside unread.
    static constexpr std::size_t k_MaxFileBytes = 1u << 20;
    static constexpr int k_MaxHighscores = 10;
    static constexpr int k_MissionCount = 2;  // missions a profile is kept filled to

    // The shared profile, or null before the first Create() of the running
    // engine (and when no engine runs). Never creates it.
    static PlayerData* instance();
    // Makes sure the profile exists, points it at "<data folder>/save.bin" and
    // loads that file, or starts and saves a new profile when there is none;
    // then fills the missions up. Called at start-up by the game manager, the
    // music player, the shop and the licence popup.
    static void Create();
    // Resets the shared profile's progression (currencies, items, choices,
    // missions, ftueLevel, rank) to a new profile and saves it; the leaderboard,
    // previousName, licenceAccepted, tutorialDone and the volumes are kept.
    static void NewSave();

    // Loads saveFile into this profile. A file of versions 1 to 5 is replaced
    // by a new profile; an unreadable one (a version of 0 or below included) is
    // kept aside (warning logged) and replaced by a new profile. False when the
    // file was not loaded as it stood; loadOutcome() says why.
    bool Read();
    // Writes the profile to saveFile at version 12 when it changed since the
    // file last held it, or when the file is gone; `moment` says which of the
    // game's moments this is. True when the file holds the profile (written,
    // or nothing to write);
    // false (warning logged, old file intact, saveProblem() set, the profile
    // still counted as changed) when the write failed, and while a damaged
    // save that could not be kept aside must not be written over.
    bool SaveAt(SaveMoment moment);
    // True when the profile changed since the file last held it.
    bool changed() const { return m_Changed; }
    // The moment of this profile's last write of its file, if any since it was made.
    std::optional<SaveMoment> lastSavedAt() const { return m_LastSavedAt; }

    // The save file's bytes for this profile, as SaveAt writes them (version 12).
    std::vector<std::uint8_t> ToBytes() const;
    // The same into `buffer` (replacing what it held, keeping its capacity).
    void ToBytes(std::vector<std::uint8_t>& buffer) const;
    // Reads the fields after the version (the reader stands just past it) of
    // a file of `version` (6 or above) into `into`, which already holds what
    // is kept for fields the version lacks. False, with `why` set, when the
    // bytes are not a readable save; `into` may then be half-filled. Touches
    // no file and logs nothing (the save-file fuzzer drives it).
    static bool ReadFields(platform::BinaryReader& reader, std::int32_t version, PlayerData& into,
                           std::string& why);

    // What the last Create() or Read() did with the save file.
    enum class LoadOutcome {
        Loaded,               // read as it stood
        NewProfile,           // there was none: a new profile was started and saved
        OldVersionReplaced,   // versions 1 to 5: replaced by a new profile
        UnreadableKeptAside,  // kept as "save.bin.unreadable" (or .2, ...); a new profile started
        UnreadableNotKept,    // could not be moved aside: a new profile plays on, unsaved
    };
    LoadOutcome loadOutcome() const { return m_LoadOutcome; }
    // Where the last unreadable save was kept (UnreadableKeptAside), else empty.
    const std::string& keptAsideAs() const { return m_KeptAsideAs; }
    // Why the player's progress cannot be saved right now (the last save
    // failed, or a damaged save stays where it is and must not be written
    // over); empty while saving works.
    const std::string& saveProblem() const { return m_SaveProblem; }

    // --- what the profile holds (see Fields) ---------------------------------------

    // Full path of the save file; empty before Create() for the shared profile.
    const std::string& saveFile() const { return m_SaveFile; }
    // Coins ("fishbones") owned.
    std::int32_t coins() const { return m_Fields.coins; }
    // Premium currency owned.
    std::int32_t premium() const { return m_Fields.premium; }
    // Number owned of each power-up kind; kinds not owned are absent.
    const std::map<ConsumableType, std::int32_t>& consumables() const { return m_Fields.consumables; }
    // Number owned of one power-up kind; 0 when none.
    std::int32_t powerupCount(ConsumableType type) const;
    // Owned characters, in order of acquisition.
    const std::vector<std::string>& characters() const { return m_Fields.characters; }
    // Index of the chosen character in characters() (may lie outside it in a damaged profile).
    std::int32_t usedCharacter() const { return m_Fields.usedCharacter; }
    // Index of the chosen accessory among the character's accessories; -1 none.
    std::int32_t usedAccessory() const { return m_Fields.usedAccessory; }
    // Owned accessories, as "character:accessory" names.
    const std::vector<std::string>& characterAccessories() const { return m_Fields.characterAccessories; }
    // Owned track themes, in order of acquisition.
    const std::vector<std::string>& themes() const { return m_Fields.themes; }
    // Index of the chosen theme in themes().
    std::int32_t usedTheme() const { return m_Fields.usedTheme; }
    // The local leaderboard, highest first, at most 10.
    const std::vector<HighscoreEntry>& highscores() const { return m_Fields.highscores; }
    // The active missions, in order of creation; they change only through the operations below.
    const std::vector<std::unique_ptr<MissionBase>>& missions() const { return m_Fields.missions; }
    // The name last entered on the game-over screen.
    const std::string& previousName() const { return m_Fields.previousName; }
    // Whether the licence popup was accepted.
    bool licenceAccepted() const { return m_Fields.licenceAccepted; }
    // Whether the tutorial was completed.
    bool tutorialDone() const { return m_Fields.tutorialDone; }
    // Mixer levels in decibels; k_VolumeUnset until taken from the mixer.
    float masterVolume() const { return m_Fields.masterVolume; }
    float musicVolume() const { return m_Fields.musicVolume; }
    float masterSFXVolume() const { return m_Fields.masterSFXVolume; }
    // 0 new, 1 title screen passed, 2 a run started after the tutorial.
    std::int32_t ftueLevel() const { return m_Fields.ftueLevel; }
    // Distance milestones passed.
    std::int32_t rank() const { return m_Fields.rank; }

    // --- what happens to it --------------------------------------------------------

    // Coins picked up in a run.
    void EarnCoins(std::int32_t amount);
    // Premium currency picked up in a run.
    void EarnPremium(std::int32_t amount);
    // Pays a price in coins and premium: false, nothing taken, when either
    // balance is short of it (a balance equal to the price pays).
    bool Spend(std::int32_t coins, std::int32_t premium);
    // One more of a power-up kind (bought, or returned unused from a run).
    void GrantPowerup(ConsumableType type);
    // One less of a kind that is owned (removed at 0); nothing for a kind not owned.
    void UsePowerup(ConsumableType type);
    // Records an owned item; no duplicate check.
    void GrantCharacter(const std::string& name);
    void GrantTheme(const std::string& theme);
    void GrantAccessory(const std::string& name);
    // Chooses the owned character, theme or accessory at `index` for the next runs
    // (the accessory -1 for none); the caller picks a valid index. The
    // accessory is not stored, and choosing the chosen one is no change.
    void SelectCharacter(std::int32_t index);
    void SelectTheme(std::int32_t index);
    void SelectAccessory(std::int32_t index);

    // Adds missions until there are two.
    void CheckMissionsCount();
    // Appends a new mission of a random kind (0-4) with a freshly drawn target.
    void AddMission();
    // Tells every mission, in order, that a run begins (the track manager calls it).
    void StartRunMissions(TrackManager* manager);
    // Lets every mission, in order, measure this frame of the run (the track manager calls it).
    void UpdateMissions(TrackManager* manager);
    // True when some mission is complete.
    bool AnyMissionComplete() const;
    // Pays the mission's reward in premium currency, removes it, refills the
    // list and saves (SaveMoment::MissionClaimed). A mission that is not in
    // the list is ignored (warning logged).
    void ClaimMission(MissionBase* mission);

    // The leaderboard index `score` would take (binary search with CompareTo;
    // an equal score goes ahead of the equal entry the search meets).
    std::int32_t GetScorePlace(std::int32_t score) const;
    // Enters {name, score} at GetScorePlace(score) and trims the list to 10.
    void InsertScore(std::int32_t score, const std::string& name);
    // The name the player entered on the game-over screen.
    void SetPreviousName(const std::string& name);

    // The player accepted the licence.
    void AcceptLicence();
    // The player completed the tutorial.
    void CompleteTutorial();
    // The first-time flow reached `stage` (1 title screen passed, 2 a run started after the tutorial).
    void PassFtueStage(std::int32_t stage);
    // The run passed the next distance milestone.
    void PassRank();
    // The mixer levels (decibels) the player keeps; the levels it has are no change.
    void SetVolumes(float master, float music, float masterSFX);

private:
    friend class testing_support::ProfileEditor;  // tests set a profile up field by field

    // Writes the file now: SaveAt's write, whatever changed.
    bool Write(SaveMoment moment);
    // Moves an unreadable save aside (warning logged) and starts a new profile.
    void ReplaceUnreadable(const std::string& why);
    // Resets this profile's progression fields as NewSave does, without saving.
    void ResetProgression();
    // NewSave on this profile: ResetProgression, refill the missions, save.
    void ResetAndSave();

    std::string m_SaveFile;
    Fields m_Fields;
    bool m_Changed = false;  // changed since the file last held the profile
    std::optional<SaveMoment> m_LastSavedAt;
    LoadOutcome m_LoadOutcome = LoadOutcome::Loaded;
    std::string m_SaveProblem;
    std::vector<std::uint8_t> m_SaveBytes;  // the last write's bytes, kept so a save reuses the buffer
    std::string m_KeptAsideAs;
    bool m_SaveBlocked = false;  // the damaged save could not be kept aside
};

}  // namespace game
