#include "progress/player_data.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "character/character_database.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/io/binary_reader.h"
#include "platform/io/binary_writer.h"
#include "platform/io/data_folder_lock.h"
#include "platform/io/files.h"
#include "platform/runtime/coroutine_handler.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/routine.h"
#include "progress/run_progress.h"
#include "track/theme_database.h"

using namespace platform;

namespace game {

namespace {

// The shared profile lives with the running engine, so a new engine (a
// restart, a test, a tool) starts without one instead of carrying the last
// engine's profile along.
class ProfileSlot final : public EngineSystem {
public:
    // Null until Create fills it, so a running engine alone does not mean there is a profile.
    std::unique_ptr<PlayerData> m_Instance;
};

// The smallest size in bytes of one list element as ToBytes writes it, passed to ReadCount along
// with each count.
constexpr std::size_t k_MinConsumableBytes = 8;  // kind + number
constexpr std::size_t k_MinStringBytes = 1;      // an empty string is its length byte
constexpr std::size_t k_MinHighscoreBytes = 5;   // empty name + score
constexpr std::size_t k_MinMissionBytes = 16;    // kind + progress + max + reward

// On failure `out` may hold the names read so far; Read then throws the whole half-filled profile
// away.
bool ReadStringList(BinaryReader& r, std::vector<std::string>& out, bool renameRacoon) {
    out.clear();
    std::int32_t count = 0;
    if (!r.ReadCount(count, k_MinStringBytes)) return false;
    out.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        std::string name;
        if (!r.ReadString(name)) return false;
        // Files written before version 11 spelt the raccoon character "Racoon".
        if (renameRacoon) {
            // The search goes on 7 characters later, just past the "Raccoon" that was put in.
            for (std::size_t at = name.find("Racoon"); at != std::string::npos; at = name.find("Racoon", at + 7))
                name.replace(at, 6, "Raccoon");
        }
        out.push_back(std::move(name));
    }
    return true;
}

void WriteStringList(BinaryWriter& w, const std::vector<std::string>& list) {
    w.WriteInt32(static_cast<std::int32_t>(list.size()));
    for (const auto& s : list) w.WriteString(s);
}

// An index read from the file that points outside its list selects the first entry.
void ClampChoice(std::int32_t& index, std::size_t size, const char* what, const std::string& file) {
    // The sign is tested before the cast, because a negative index would turn into a huge unsigned
    // one. With 2 entries owned, 1 passes while 2 and -1 become 0. Index 0 passes even for an
    // empty list, so it does not prove that an entry exists.
    if (index == 0 || (index > 0 && static_cast<std::size_t>(index) < size)) return;
    Log::Warning("[progress] " + std::string(what) + " " + std::to_string(index) + " in " + file +
                 " is outside the " + std::to_string(size) + " owned; using 0.");
    index = 0;
}

}  // namespace

PlayerData::PlayerData() = default;
PlayerData::PlayerData(std::string saveFile) : m_SaveFile(std::move(saveFile)) {}
PlayerData::~PlayerData() = default;
PlayerData::PlayerData(PlayerData&&) noexcept = default;
PlayerData& PlayerData::operator=(PlayerData&&) noexcept = default;

// Null when there is no engine, no slot in it or no profile in the slot, so callers must test the
// result.
PlayerData* PlayerData::instance() {
    if (!Engine::Exists()) return nullptr;
    ProfileSlot* slot = Engine::Get().FindSystem<ProfileSlot>();
    return slot ? slot->m_Instance.get() : nullptr;
}

void PlayerData::Create() {
    std::unique_ptr<PlayerData>& shared = Engine::Get().System<ProfileSlot>().m_Instance;
    if (!shared) shared = std::make_unique<PlayerData>();
    // The two catalogues load on the persistent routine host without being
    // waited for. A second call ends at once; an engine made after the first
    // one (tests, tools) loads its own.
    CoroutineHandler::StartStaticCoroutine(CharacterDatabase::LoadDatabase());
    CoroutineHandler::StartStaticCoroutine(ThemeDatabase::LoadDatabase());
    RunProgress::Listen();
    PlayerData& data = *shared;
    data.m_SaveFile = Files::PersistentDataPath() + "/save.bin";
    if (Files::Exists(data.m_SaveFile)) {
        data.Read();
    } else {
        data.m_SaveBlocked = false;
        data.m_KeptAsideAs.clear();
        data.ResetAndSave();
        data.m_LoadOutcome = LoadOutcome::NewProfile;
    }
    data.CheckMissionsCount();
    // Said from the start, not at the first save: the player should know
    // before earning anything that this game keeps none of it.
    if (!DataFolderLock::writable()) data.m_SaveProblem = DataFolderLock::k_OpenElsewhere;
}

void PlayerData::NewSave() {
    PlayerData* shared = instance();
    if (!shared) {
        Log::Warning("[progress] No player profile to reset; PlayerData::Create has not run.");
        return;
    }
    shared->ResetAndSave();
}

void PlayerData::ResetProgression() {
    Fields& f = m_Fields;
    f.characters.clear();
    f.themes.clear();
    f.missions.clear();
    f.characterAccessories.clear();
    f.consumables.clear();
    f.usedCharacter = 0;
    f.usedTheme = 0;
    f.usedAccessory = -1;
    f.coins = 0;
    f.premium = 0;
    f.characters.push_back(k_FirstCharacter);
    f.themes.push_back(k_FirstTheme);
    f.ftueLevel = 0;
    f.rank = 0;
    m_Changed = true;
}

void PlayerData::ResetAndSave() {
    ResetProgression();
    CheckMissionsCount();
    SaveAt(SaveMoment::NewProfile);
}

bool PlayerData::Read() {
    m_SaveBlocked = false;
    m_KeptAsideAs.clear();
    std::vector<std::uint8_t> bytes;
    std::string unread;
    if (!Files::ReadAllBytes(m_SaveFile, bytes, k_MaxFileBytes, &unread)) {
        ReplaceUnreadable(unread);
        return false;
    }
    BinaryReader reader(bytes);
    std::int32_t version = 0;
    if (!reader.ReadInt32(version)) {
        ReplaceUnreadable("it ends before its version number");
        return false;
    }
    // Versions count from 1: 0 or below is a damaged word or a file of zeros,
    // never an old save, so the player's bytes are kept rather than replaced.
    if (version <= 0) {
        ReplaceUnreadable("its version number " + std::to_string(version) + " is not a version");
        return false;
    }
    if (version <= 5) {
        Log::Info("[progress] The save " + m_SaveFile + " has the old version " + std::to_string(version) +
                  "; starting a new profile.");
        ResetAndSave();
        m_LoadOutcome = LoadOutcome::OldVersionReplaced;
        return false;
    }

    // Fill a separate profile so that a file found unreadable half-way leaves this one untouched.
    PlayerData loaded(m_SaveFile);
    Fields& kept = loaded.m_Fields;
    kept.usedAccessory = m_Fields.usedAccessory;
    kept.previousName = m_Fields.previousName;
    kept.licenceAccepted = m_Fields.licenceAccepted;
    kept.masterVolume = m_Fields.masterVolume;
    kept.musicVolume = m_Fields.musicVolume;
    kept.masterSFXVolume = m_Fields.masterSFXVolume;
    kept.ftueLevel = m_Fields.ftueLevel;
    kept.rank = m_Fields.rank;
    kept.tutorialDone = m_Fields.tutorialDone;
    std::string why;
    if (!ReadFields(reader, version, loaded, why)) {
        ReplaceUnreadable(why);
        return false;
    }
    ClampChoice(kept.usedCharacter, kept.characters.size(), "usedCharacter", m_SaveFile);
    ClampChoice(kept.usedTheme, kept.themes.size(), "usedTheme", m_SaveFile);
    std::string saveProblem = std::move(m_SaveProblem);
    const std::optional<SaveMoment> lastSavedAt = m_LastSavedAt;
    *this = std::move(loaded);
    m_SaveProblem = std::move(saveProblem);  // reading proves nothing about writing
    m_LastSavedAt = lastSavedAt;
    m_KeptAsideAs.clear();
    m_LoadOutcome = LoadOutcome::Loaded;
    // Unchanged only when the file holds exactly this profile: an older
    // version, a renamed "Racoon" or a repaired choice is written at the next
    // moment that saves, as before.
    m_Changed = ToBytes() != bytes;
    return true;
}

bool PlayerData::ReadFields(BinaryReader& r, std::int32_t version, PlayerData& into, std::string& why) {
    Fields& f = into.m_Fields;
    auto ends = [&](const char* field) {
        why = std::string("it ends early or is damaged in ") + field;
        return false;
    };

    if (!r.ReadInt32(f.coins)) return ends("coins");

    f.consumables.clear();
    std::int32_t count = 0;
    if (!r.ReadCount(count, k_MinConsumableBytes)) return ends("consumables");
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t kind = 0, number = 0;
        if (!r.ReadInt32(kind) || !r.ReadInt32(number)) return ends("consumables");
        if (!f.consumables.emplace(static_cast<ConsumableType>(kind), number).second) {
            why = "it lists the consumable kind " + std::to_string(kind) + " twice";
            return false;
        }
    }

    if (!ReadStringList(r, f.characters, version <= 10)) return ends("characters");
    if (!r.ReadInt32(f.usedCharacter)) return ends("usedCharacter");
    if (!ReadStringList(r, f.characterAccessories, false)) return ends("characterAccessories");
    if (!ReadStringList(r, f.themes, false)) return ends("themes");
    if (!r.ReadInt32(f.usedTheme)) return ends("usedTheme");

    if (version >= 2 && !r.ReadInt32(f.premium)) return ends("premium");

    if (version >= 3) {
        f.highscores.clear();
        if (!r.ReadCount(count, k_MinHighscoreBytes)) return ends("highscores");
        f.highscores.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            HighscoreEntry entry;
            if (!r.ReadString(entry.name) || !r.ReadInt32(entry.score)) return ends("highscores");
            f.highscores.push_back(std::move(entry));
        }
    }

    if (version >= 4) {
        f.missions.clear();
        if (!r.ReadCount(count, k_MinMissionBytes)) return ends("missions");
        f.missions.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            std::int32_t kind = 0;
            if (!r.ReadInt32(kind)) return ends("missions");
            auto mission = MissionBase::GetNewMissionFromType(static_cast<MissionBase::MissionType>(kind));
            if (!mission) {
                why = "it holds the unknown mission kind " + std::to_string(kind);
                return false;
            }
            if (!mission->Deserialize(r)) return ends("missions");
            f.missions.push_back(std::move(mission));
        }
    }

    if (version >= 7 && !r.ReadString(f.previousName)) return ends("previousName");
    if (version >= 8 && !r.ReadBool(f.licenceAccepted)) return ends("licenceAccepted");
    if (version >= 9) {
        if (!r.ReadFloat(f.masterVolume) || !r.ReadFloat(f.musicVolume) || !r.ReadFloat(f.masterSFXVolume))
            return ends("the volumes");
        for (float* level : {&f.masterVolume, &f.musicVolume, &f.masterSFXVolume}) *level = UsableVolume(*level);
    }
    if (version >= 10) {
        if (!r.ReadInt32(f.ftueLevel) || !r.ReadInt32(f.rank)) return ends("ftueLevel and rank");
    }
    if (version >= 12 && !r.ReadBool(f.tutorialDone)) return ends("tutorialDone");
    // Anything after the last field of the version (a newer version's fields) is ignored.
    return true;
}

void PlayerData::ReplaceUnreadable(const std::string& why) {
    const std::string kept = Files::KeepAside(m_SaveFile);
    if (!kept.empty()) {
        Log::Warning("[progress] Unable to load the save " + m_SaveFile + ": " + why + ". It is kept as " + kept +
                     " and a new profile starts.");
        ResetAndSave();
        m_LoadOutcome = LoadOutcome::UnreadableKeptAside;
        m_KeptAsideAs = kept;
        return;
    }
    // The damaged file could not be moved aside: play on with a new profile in
    // memory, but never write over the player's file (saves are refused until
    // the next Create finds a file it can read or keep aside).
    Log::Error("[progress] Unable to load the save " + m_SaveFile + ": " + why +
               ", and unable to keep it aside; a new profile starts without saving.");
    ResetProgression();
    CheckMissionsCount();
    m_LoadOutcome = LoadOutcome::UnreadableNotKept;
    m_SaveBlocked = true;
    m_SaveProblem = "the damaged save " + m_SaveFile + " could not be kept aside";
}

bool PlayerData::SaveAt(SaveMoment moment) {
    // Nothing changed since the file last held the profile: writing again
    // would put the same bytes on the disk. A file gone from under the game
    // (deleted by hand, or replaced by something that is not a file) is
    // written again, so the disk always holds the last saved moment.
    if (!m_Changed && Files::Exists(m_SaveFile)) return true;
    return Write(moment);
}

bool PlayerData::Write(SaveMoment moment) {
    if (m_SaveFile.empty()) {
        Log::Warning("[progress] Unable to save the profile: no save file (PlayerData::Create has not run).");
        return false;
    }
    if (m_SaveBlocked) {
        Log::Warning("[progress] Not saving the profile: " + m_SaveProblem + ".");
        return false;
    }
    std::string why;
    ToBytes(m_SaveBytes);
    if (!Files::WriteFileAtomic(m_SaveFile, m_SaveBytes, &why)) {
        // Said once per problem: a game that saves after every purchase would
        // otherwise repeat it all session.
        std::string problem = why == DataFolderLock::k_OpenElsewhere
                                  ? why
                                  : "the data folder cannot be written (" + why + ")";
        if (problem != m_SaveProblem)
            Log::Warning("[progress] Unable to save the profile to " + m_SaveFile + ": " + why + ".");
        m_SaveProblem = std::move(problem);
        return false;
    }
    m_SaveProblem.clear();
    m_Changed = false;
    m_LastSavedAt = moment;
    return true;
}

std::vector<std::uint8_t> PlayerData::ToBytes() const {
    std::vector<std::uint8_t> bytes;
    ToBytes(bytes);
    return bytes;
}

void PlayerData::ToBytes(std::vector<std::uint8_t>& buffer) const {
    const Fields& f = m_Fields;
    BinaryWriter w(std::move(buffer));
    w.WriteInt32(s_Version);
    w.WriteInt32(f.coins);
    w.WriteInt32(static_cast<std::int32_t>(f.consumables.size()));
    for (const auto& [kind, number] : f.consumables) {
        w.WriteInt32(static_cast<std::int32_t>(kind));
        w.WriteInt32(number);
    }
    WriteStringList(w, f.characters);
    w.WriteInt32(f.usedCharacter);
    WriteStringList(w, f.characterAccessories);
    WriteStringList(w, f.themes);
    w.WriteInt32(f.usedTheme);
    w.WriteInt32(f.premium);
    w.WriteInt32(static_cast<std::int32_t>(f.highscores.size()));
    for (const auto& entry : f.highscores) {
        w.WriteString(entry.name);
        w.WriteInt32(entry.score);
    }
    w.WriteInt32(static_cast<std::int32_t>(f.missions.size()));
    for (const auto& mission : f.missions) {
        w.WriteInt32(static_cast<std::int32_t>(mission->GetMissionType()));
        mission->Serialize(w);
    }
    w.WriteString(f.previousName);
    w.WriteBool(f.licenceAccepted);
    w.WriteFloat(f.masterVolume);
    w.WriteFloat(f.musicVolume);
    w.WriteFloat(f.masterSFXVolume);
    w.WriteInt32(f.ftueLevel);
    w.WriteInt32(f.rank);
    w.WriteBool(f.tutorialDone);
    buffer = std::move(w.bytes());
}

std::int32_t PlayerData::powerupCount(ConsumableType type) const {
    auto it = m_Fields.consumables.find(type);
    return it == m_Fields.consumables.end() ? 0 : it->second;
}

void PlayerData::EarnCoins(std::int32_t amount) {
    m_Fields.coins += amount;
    m_Changed = true;
}

void PlayerData::EarnPremium(std::int32_t amount) {
    m_Fields.premium += amount;
    m_Changed = true;
}

bool PlayerData::Spend(std::int32_t coins, std::int32_t premium) {
    if (m_Fields.coins < coins || m_Fields.premium < premium) return false;
    m_Fields.coins -= coins;
    m_Fields.premium -= premium;
    m_Changed = true;
    return true;
}

void PlayerData::GrantPowerup(ConsumableType type) {
    ++m_Fields.consumables[type];
    m_Changed = true;
}

void PlayerData::UsePowerup(ConsumableType type) {
    auto it = m_Fields.consumables.find(type);
    if (it == m_Fields.consumables.end()) return;
    if (--it->second == 0) m_Fields.consumables.erase(it);
    m_Changed = true;
}

void PlayerData::GrantCharacter(const std::string& name) {
    m_Fields.characters.push_back(name);
    m_Changed = true;
}

void PlayerData::GrantTheme(const std::string& theme) {
    m_Fields.themes.push_back(theme);
    m_Changed = true;
}

void PlayerData::GrantAccessory(const std::string& name) {
    m_Fields.characterAccessories.push_back(name);
    m_Changed = true;
}

void PlayerData::SelectCharacter(std::int32_t index) {
    // Choosing what is already chosen changes nothing the file holds.
    if (m_Fields.usedCharacter == index) return;
    m_Fields.usedCharacter = index;
    m_Changed = true;
}

void PlayerData::SelectTheme(std::int32_t index) {
    if (m_Fields.usedTheme == index) return;
    m_Fields.usedTheme = index;
    m_Changed = true;
}

void PlayerData::SelectAccessory(std::int32_t index) {
    // Not in the file, so the file still holds the profile.
    m_Fields.usedAccessory = index;
}

void PlayerData::CheckMissionsCount() {
    while (m_Fields.missions.size() < static_cast<std::size_t>(k_MissionCount)) AddMission();
}

void PlayerData::AddMission() {
    int kind = Random::Range(0, static_cast<int>(MissionBase::MissionType::MAX));
    auto mission = MissionBase::GetNewMissionFromType(static_cast<MissionBase::MissionType>(kind));
    mission->Created();
    m_Fields.missions.push_back(std::move(mission));
    m_Changed = true;
}

void PlayerData::StartRunMissions(TrackManager* manager) {
    for (auto& mission : m_Fields.missions) mission->RunStart(manager);
    m_Changed = true;
}

void PlayerData::UpdateMissions(TrackManager* manager) {
    for (auto& mission : m_Fields.missions) mission->Update(manager);
    m_Changed = true;
}

bool PlayerData::AnyMissionComplete() const {
    for (const auto& mission : m_Fields.missions)
        if (mission->isComplete()) return true;
    return false;
}

void PlayerData::ClaimMission(MissionBase* mission) {
    std::vector<std::unique_ptr<MissionBase>>& missions = m_Fields.missions;
    auto it = std::find_if(missions.begin(), missions.end(), [&](const auto& m) { return m.get() == mission; });
    if (it == missions.end()) {
        // A stale screen can ask twice; paying again would hand out premium for nothing.
        Log::Warning("[progress] Ignoring the claim of a mission that is not active.");
        return;
    }
    m_Fields.premium += (*it)->reward;
    missions.erase(it);
    m_Changed = true;
    CheckMissionsCount();
    SaveAt(SaveMoment::MissionClaimed);
}

std::int32_t PlayerData::GetScorePlace(std::int32_t score) const {
    HighscoreEntry probe{std::string(), score};
    std::int32_t low = 0;
    const std::vector<HighscoreEntry>& highscores = m_Fields.highscores;
    std::int32_t high = static_cast<std::int32_t>(highscores.size()) - 1;
    while (low <= high) {
        std::int32_t middle = low + (high - low) / 2;
        int c = highscores[static_cast<std::size_t>(middle)].CompareTo(probe);
        if (c == 0) return middle;
        if (c < 0)  // the entry scores higher than the probe
            low = middle + 1;
        else
            high = middle - 1;
    }
    return low;
}

void PlayerData::InsertScore(std::int32_t score, const std::string& name) {
    std::int32_t place = GetScorePlace(score);
    std::vector<HighscoreEntry>& highscores = m_Fields.highscores;
    highscores.insert(highscores.begin() + place, HighscoreEntry{name, score});
    while (highscores.size() > static_cast<std::size_t>(k_MaxHighscores)) highscores.pop_back();
    m_Changed = true;
}

void PlayerData::SetPreviousName(const std::string& name) {
    m_Fields.previousName = name;
    m_Changed = true;
}

void PlayerData::AcceptLicence() {
    m_Fields.licenceAccepted = true;
    m_Changed = true;
}

void PlayerData::CompleteTutorial() {
    m_Fields.tutorialDone = true;
    m_Changed = true;
}

void PlayerData::PassFtueStage(std::int32_t stage) {
    m_Fields.ftueLevel = stage;
    m_Changed = true;
}

void PlayerData::PassRank() {
    m_Fields.rank += 1;
    m_Changed = true;
}

float PlayerData::UsableVolume(float stored) {
    // Not a level at all: as if none was ever taken, so the mixer's own is used.
    if (std::isnan(stored)) return k_VolumeUnset;
    if (stored == k_VolumeUnset) return stored;
    return std::clamp(stored, k_QuietestVolume, k_LoudestVolume);
}

void PlayerData::SetVolumes(float master, float music, float masterSFX) {
    // The settings popup stores the levels it shows as it opens: the same
    // levels again are no change.
    if (master == m_Fields.masterVolume && music == m_Fields.musicVolume && masterSFX == m_Fields.masterSFXVolume)
        return;
    m_Fields.masterVolume = master;
    m_Fields.musicVolume = music;
    m_Fields.masterSFXVolume = masterSFX;
    m_Changed = true;
}

}  // namespace game
