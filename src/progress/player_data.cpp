#include "progress/player_data.h"

#include <algorithm>
#include <utility>

#include "character/character_database.h"
#include "platform/runtime/coroutine_handler.h"
#include "platform/runtime/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/runtime/routine.h"
#include "platform/io/binary_reader.h"
#include "platform/io/binary_writer.h"
#include "platform/io/files.h"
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
    std::unique_ptr<PlayerData> m_Instance;
};

constexpr std::size_t k_MinConsumableBytes = 8;  // kind + number
constexpr std::size_t k_MinStringBytes = 1;      // an empty string is its length byte
constexpr std::size_t k_MinHighscoreBytes = 5;   // empty name + score
constexpr std::size_t k_MinMissionBytes = 16;    // kind + progress + max + reward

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
    if (index == 0 || (index > 0 && static_cast<std::size_t>(index) < size)) return;
    Log::Warning("[progress] " + std::string(what) + " " + std::to_string(index) + " in " + file +
                 " is outside the " + std::to_string(size) + " owned; using 0.");
    index = 0;
}

}  // namespace

PlayerData::PlayerData() = default;
PlayerData::~PlayerData() = default;
PlayerData::PlayerData(PlayerData&&) noexcept = default;
PlayerData& PlayerData::operator=(PlayerData&&) noexcept = default;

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
    data.saveFile = Files::PersistentDataPath() + "/save.bin";
    if (Files::Exists(data.saveFile)) {
        data.Read();
    } else {
        data.m_SaveBlocked = false;
        data.m_KeptAsideAs.clear();
        data.ResetAndSave();
        data.m_LoadOutcome = LoadOutcome::NewProfile;
    }
    data.CheckMissionsCount();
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
    characters.clear();
    themes.clear();
    missions.clear();
    characterAccessories.clear();
    consumables.clear();
    usedCharacter = 0;
    usedTheme = 0;
    usedAccessory = -1;
    coins = 0;
    premium = 0;
    characters.push_back(k_FirstCharacter);
    themes.push_back(k_FirstTheme);
    ftueLevel = 0;
    rank = 0;
}

void PlayerData::ResetAndSave() {
    ResetProgression();
    CheckMissionsCount();
    Save();
}

bool PlayerData::Read() {
    m_SaveBlocked = false;
    m_KeptAsideAs.clear();
    std::vector<std::uint8_t> bytes;
    if (!Files::ReadAllBytes(saveFile, bytes)) {
        ReplaceUnreadable("it cannot be read");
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
        Log::Info("[progress] The save " + saveFile + " has the old version " + std::to_string(version) +
                  "; starting a new profile.");
        ResetAndSave();
        m_LoadOutcome = LoadOutcome::OldVersionReplaced;
        return false;
    }

    // Fill a separate profile so that a file found unreadable half-way leaves this one untouched.
    PlayerData loaded;
    loaded.saveFile = saveFile;
    loaded.usedAccessory = usedAccessory;
    loaded.previousName = previousName;
    loaded.licenceAccepted = licenceAccepted;
    loaded.masterVolume = masterVolume;
    loaded.musicVolume = musicVolume;
    loaded.masterSFXVolume = masterSFXVolume;
    loaded.ftueLevel = ftueLevel;
    loaded.rank = rank;
    loaded.tutorialDone = tutorialDone;
    std::string why;
    if (!ReadFields(reader, version, loaded, why)) {
        ReplaceUnreadable(why);
        return false;
    }
    ClampChoice(loaded.usedCharacter, loaded.characters.size(), "usedCharacter", saveFile);
    ClampChoice(loaded.usedTheme, loaded.themes.size(), "usedTheme", saveFile);
    std::string saveProblem = std::move(m_SaveProblem);
    *this = std::move(loaded);
    m_SaveProblem = std::move(saveProblem);  // reading proves nothing about writing
    m_KeptAsideAs.clear();
    m_LoadOutcome = LoadOutcome::Loaded;
    return true;
}

bool PlayerData::ReadFields(BinaryReader& r, std::int32_t version, PlayerData& into, std::string& why) {
    auto ends = [&](const char* field) {
        why = std::string("it ends early or is damaged in ") + field;
        return false;
    };

    if (!r.ReadInt32(into.coins)) return ends("coins");

    into.consumables.clear();
    std::int32_t count = 0;
    if (!r.ReadCount(count, k_MinConsumableBytes)) return ends("consumables");
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t kind = 0, number = 0;
        if (!r.ReadInt32(kind) || !r.ReadInt32(number)) return ends("consumables");
        if (!into.consumables.emplace(static_cast<ConsumableType>(kind), number).second) {
            why = "it lists the consumable kind " + std::to_string(kind) + " twice";
            return false;
        }
    }

    if (!ReadStringList(r, into.characters, version <= 10)) return ends("characters");
    if (!r.ReadInt32(into.usedCharacter)) return ends("usedCharacter");
    if (!ReadStringList(r, into.characterAccessories, false)) return ends("characterAccessories");
    if (!ReadStringList(r, into.themes, false)) return ends("themes");
    if (!r.ReadInt32(into.usedTheme)) return ends("usedTheme");

    if (version >= 2 && !r.ReadInt32(into.premium)) return ends("premium");

    if (version >= 3) {
        into.highscores.clear();
        if (!r.ReadCount(count, k_MinHighscoreBytes)) return ends("highscores");
        into.highscores.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            HighscoreEntry entry;
            if (!r.ReadString(entry.name) || !r.ReadInt32(entry.score)) return ends("highscores");
            into.highscores.push_back(std::move(entry));
        }
    }

    if (version >= 4) {
        into.missions.clear();
        if (!r.ReadCount(count, k_MinMissionBytes)) return ends("missions");
        into.missions.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            std::int32_t kind = 0;
            if (!r.ReadInt32(kind)) return ends("missions");
            auto mission = MissionBase::GetNewMissionFromType(static_cast<MissionBase::MissionType>(kind));
            if (!mission) {
                why = "it holds the unknown mission kind " + std::to_string(kind);
                return false;
            }
            if (!mission->Deserialize(r)) return ends("missions");
            into.missions.push_back(std::move(mission));
        }
    }

    if (version >= 7 && !r.ReadString(into.previousName)) return ends("previousName");
    if (version >= 8 && !r.ReadBool(into.licenceAccepted)) return ends("licenceAccepted");
    if (version >= 9) {
        if (!r.ReadFloat(into.masterVolume) || !r.ReadFloat(into.musicVolume) || !r.ReadFloat(into.masterSFXVolume))
            return ends("the volumes");
    }
    if (version >= 10) {
        if (!r.ReadInt32(into.ftueLevel) || !r.ReadInt32(into.rank)) return ends("ftueLevel and rank");
    }
    if (version >= 12 && !r.ReadBool(into.tutorialDone)) return ends("tutorialDone");
    // Anything after the last field of the version (a newer version's fields) is ignored.
    return true;
}

void PlayerData::ReplaceUnreadable(const std::string& why) {
    const std::string kept = Files::KeepAside(saveFile);
    if (!kept.empty()) {
        Log::Warning("[progress] Unable to load the save " + saveFile + ": " + why + ". It is kept as " + kept +
                     " and a new profile starts.");
        ResetAndSave();
        m_LoadOutcome = LoadOutcome::UnreadableKeptAside;
        m_KeptAsideAs = kept;
        return;
    }
    // The damaged file could not be moved aside: play on with a new profile in
    // memory, but never write over the player's file (saves are refused until
    // the next Create finds a file it can read or keep aside).
    Log::Error("[progress] Unable to load the save " + saveFile + ": " + why +
               ", and unable to keep it aside; a new profile starts without saving.");
    ResetProgression();
    CheckMissionsCount();
    m_LoadOutcome = LoadOutcome::UnreadableNotKept;
    m_SaveBlocked = true;
    m_SaveProblem = "the damaged save " + saveFile + " could not be kept aside";
}

bool PlayerData::Save() {
    if (saveFile.empty()) {
        Log::Warning("[progress] Unable to save the profile: no save file (PlayerData::Create has not run).");
        return false;
    }
    if (m_SaveBlocked) {
        Log::Warning("[progress] Not saving the profile: " + m_SaveProblem + ".");
        return false;
    }
    std::string why;
    if (!Files::WriteFileAtomic(saveFile, ToBytes(), &why)) {
        // Said once per problem: a game that saves after every purchase would
        // otherwise repeat it all session.
        std::string problem = "the data folder cannot be written (" + why + ")";
        if (problem != m_SaveProblem) Log::Warning("[progress] Unable to save the profile to " + saveFile + ": " + why + ".");
        m_SaveProblem = std::move(problem);
        return false;
    }
    m_SaveProblem.clear();
    return true;
}

std::vector<std::uint8_t> PlayerData::ToBytes() const {
    BinaryWriter w;
    w.WriteInt32(s_Version);
    w.WriteInt32(coins);
    w.WriteInt32(static_cast<std::int32_t>(consumables.size()));
    for (const auto& [kind, number] : consumables) {
        w.WriteInt32(static_cast<std::int32_t>(kind));
        w.WriteInt32(number);
    }
    WriteStringList(w, characters);
    w.WriteInt32(usedCharacter);
    WriteStringList(w, characterAccessories);
    WriteStringList(w, themes);
    w.WriteInt32(usedTheme);
    w.WriteInt32(premium);
    w.WriteInt32(static_cast<std::int32_t>(highscores.size()));
    for (const auto& entry : highscores) {
        w.WriteString(entry.name);
        w.WriteInt32(entry.score);
    }
    w.WriteInt32(static_cast<std::int32_t>(missions.size()));
    for (const auto& mission : missions) {
        w.WriteInt32(static_cast<std::int32_t>(mission->GetMissionType()));
        mission->Serialize(w);
    }
    w.WriteString(previousName);
    w.WriteBool(licenceAccepted);
    w.WriteFloat(masterVolume);
    w.WriteFloat(musicVolume);
    w.WriteFloat(masterSFXVolume);
    w.WriteInt32(ftueLevel);
    w.WriteInt32(rank);
    w.WriteBool(tutorialDone);
    return std::move(w.bytes());
}

void PlayerData::Add(ConsumableType type) {
    ++consumables[type];
    Save();
}

void PlayerData::Consume(ConsumableType type) {
    auto it = consumables.find(type);
    if (it == consumables.end()) return;
    if (--it->second == 0) consumables.erase(it);
    Save();
}

void PlayerData::AddCharacter(const std::string& name) { characters.push_back(name); }
void PlayerData::AddTheme(const std::string& theme) { themes.push_back(theme); }
void PlayerData::AddAccessory(const std::string& name) { characterAccessories.push_back(name); }

void PlayerData::CheckMissionsCount() {
    while (missions.size() < static_cast<std::size_t>(k_MissionCount)) AddMission();
}

void PlayerData::AddMission() {
    int kind = Random::Range(0, static_cast<int>(MissionBase::MissionType::MAX));
    auto mission = MissionBase::GetNewMissionFromType(static_cast<MissionBase::MissionType>(kind));
    mission->Created();
    missions.push_back(std::move(mission));
}

void PlayerData::StartRunMissions(TrackManager* manager) {
    for (auto& mission : missions) mission->RunStart(manager);
}

void PlayerData::UpdateMissions(TrackManager* manager) {
    for (auto& mission : missions) mission->Update(manager);
}

bool PlayerData::AnyMissionComplete() const {
    for (const auto& mission : missions)
        if (mission->isComplete()) return true;
    return false;
}

void PlayerData::ClaimMission(MissionBase* mission) {
    auto it = std::find_if(missions.begin(), missions.end(), [&](const auto& m) { return m.get() == mission; });
    if (it == missions.end()) {
        // A stale screen can ask twice; paying again would hand out premium for nothing.
        Log::Warning("[progress] Ignoring the claim of a mission that is not active.");
        return;
    }
    premium += (*it)->reward;
    missions.erase(it);
    CheckMissionsCount();
    Save();
}

std::int32_t PlayerData::GetScorePlace(std::int32_t score) const {
    HighscoreEntry probe{std::string(), score};
    std::int32_t low = 0;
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
    highscores.insert(highscores.begin() + place, HighscoreEntry{name, score});
    while (highscores.size() > static_cast<std::size_t>(k_MaxHighscores)) highscores.pop_back();
}

}  // namespace game
