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
// - Callers change fields directly and call Save() themselves; only Add,
//   Consume, ClaimMission and NewSave save on their own.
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

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "character/consumable_type.h"
#include "progress/highscore_entry.h"
#include "progress/mission_base.h"

namespace platform {
class BinaryReader;
}

namespace game {

class TrackManager;

class PlayerData {
public:
    PlayerData();
    ~PlayerData();
    PlayerData(PlayerData&&) noexcept;
    PlayerData& operator=(PlayerData&&) noexcept;

    std::string saveFile;              // full path of the save file
    std::int32_t coins = 0;            // coins ("fishbones") owned
    std::int32_t premium = 0;          // premium currency owned
    // Number owned of each power-up kind; a kind whose number falls to 0 is removed.
    std::map<ConsumableType, std::int32_t> consumables;
    std::vector<std::string> characters;  // owned characters, in order of acquisition
    std::int32_t usedCharacter = 0;       // index into characters
    std::int32_t usedAccessory = -1;      // index into the character's accessories; -1 none; never stored
    std::vector<std::string> characterAccessories;
    std::vector<std::string> themes;   // owned track themes
    std::int32_t usedTheme = 0;        // index into themes
    std::vector<HighscoreEntry> highscores;  // highest first, at most 10
    std::vector<std::unique_ptr<MissionBase>> missions;  // active missions, in order of creation
    std::string previousName = "Zudaza";  // the name last entered on the game-over screen
    bool licenceAccepted = false;
    bool tutorialDone = false;
    // Mixer levels in decibels; the lowest float means "not yet taken from the mixer".
    float masterVolume = k_VolumeUnset;
    float musicVolume = k_VolumeUnset;
    float masterSFXVolume = k_VolumeUnset;
    std::int32_t ftueLevel = 0;  // 0 new, 1 title screen passed, 2 a run started after the tutorial
    std::int32_t rank = 0;       // distance milestones passed (one per 300 units beyond the last)

    static constexpr float k_VolumeUnset = -3.40282347e+38f;
    // What a new profile owns: the first shipped character and theme.
    static constexpr const char* k_FirstCharacter = "Zudaza";
    static constexpr const char* k_FirstTheme = "Day";
    static constexpr std::int32_t s_Version = 12;  // written into every save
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
    // Writes the profile to saveFile at version 12; false (warning logged, old
    // file intact, saveProblem() set) on failure, and while a damaged save that
    // could not be kept aside must not be written over.
    bool Save();

    // The save file's bytes for this profile, as Save writes them (version 12).
    std::vector<std::uint8_t> ToBytes() const;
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

    // One more of a power-up kind; saves.
    void Add(ConsumableType type);
    // One less of a kind that is owned (removed at 0) and saves; nothing for a kind not owned.
    void Consume(ConsumableType type);
    // Record an owned item; no duplicate check, no save.
    void AddCharacter(const std::string& name);
    void AddTheme(const std::string& theme);
    void AddAccessory(const std::string& name);

    // Adds missions until there are two.
    void CheckMissionsCount();
    // Appends a new mission of a random kind (0-4) with a freshly drawn target; no save.
    void AddMission();
    // Tells every mission, in order, that a run begins (the track manager calls it).
    void StartRunMissions(TrackManager* manager);
    // Lets every mission, in order, measure this frame of the run (the track manager calls it).
    void UpdateMissions(TrackManager* manager);
    // True when some mission is complete.
    bool AnyMissionComplete() const;
    // Pays the mission's reward in premium currency, removes it, refills the
    // list and saves. A mission that is not in the list is ignored (warning logged).
    void ClaimMission(MissionBase* mission);

    // The leaderboard index `score` would take (binary search with CompareTo;
    // an equal score goes ahead of the equal entry the search meets).
    std::int32_t GetScorePlace(std::int32_t score) const;
    // Inserts {name, score} at GetScorePlace(score) and trims the list to 10; no save.
    void InsertScore(std::int32_t score, const std::string& name);

private:
    // Moves an unreadable save aside (warning logged) and starts a new profile.
    void ReplaceUnreadable(const std::string& why);
    // Resets this profile's progression fields as NewSave does, without saving.
    void ResetProgression();
    // NewSave on this profile: ResetProgression, refill the missions, Save.
    void ResetAndSave();

    LoadOutcome m_LoadOutcome = LoadOutcome::Loaded;
    std::string m_SaveProblem;
    std::string m_KeptAsideAs;
    bool m_SaveBlocked = false;  // the damaged save could not be kept aside
};

}  // namespace game
