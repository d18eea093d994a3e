/*
 * Turns the command line into a data folder, starts a headless engine on it, has PlayerData load
 * or make the profile there, and prints the result as one line of JSON. Arguments are checked
 * before the engine exists, so a bad one returns without touching a data folder. ProfileJson
 * builds the object and asks Level for the volumes, which may need the mixer asset, so both run
 * while the engine is alive. Load and save problems are reported after the JSON, which is
 * therefore printed even when they make the exit code 1.
 */
#include "app/profile_command.h"

#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <system_error>

#include "app/installed_assets.h"
#include "audio/music_player.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio_mixer.h"
#include "platform/io/files.h"
#include "platform/runtime/engine.h"
#include "progress/player_data.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// The mixer the music player applies the profile's volumes to (assets/audio/game_mixer.json).
constexpr const char* k_GameMixer = "GameMixer";

// A volume as the game plays it: the profile's level, or, when the profile
// has none yet, the mixer's authored level (null if the content lacks it).
Json Level(float stored, const char* parameter) {
    // Strictly greater: a stored level equal to k_VolumeUnset counts as not set and falls through
    // to the mixer.
    if (stored > game::PlayerData::k_VolumeUnset) return stored;
    float authored = 0;
    const platform::AudioMixer* mixer = platform::Assets::Get<platform::AudioMixer>(k_GameMixer);
    if (mixer && mixer->GetFloat(parameter, authored)) return authored;
    // JSON null keeps "no level known" apart from a real level of 0.
    return nullptr;
}

// The ordered JSON type keeps insertion order, so the order of the assignments here is the order
// of the keys in the output.
Json ProfileJson(const game::PlayerData& data) {
    Json j;
    j["coins"] = data.coins();
    j["premium"] = data.premium();
    // Starts as an explicit object so that a profile without consumables prints {} and not null;
    // the arrays below do the same for [].
    Json consumables = Json::object();
    // JSON keys are strings, so the enum's number is written as text: kind 2 held 5 times becomes
    // "2": 5.
    for (const auto& [kind, number] : data.consumables()) consumables[std::to_string(static_cast<int>(kind))] = number;
    j["consumables"] = consumables;
    j["characters"] = data.characters();
    j["usedCharacter"] = data.usedCharacter();
    j["characterAccessories"] = data.characterAccessories();
    j["themes"] = data.themes();
    j["usedTheme"] = data.usedTheme();
    Json highscores = Json::array();
    for (const auto& entry : data.highscores()) highscores.push_back({{"name", entry.name}, {"score", entry.score}});
    j["highscores"] = highscores;
    Json missions = Json::array();
    for (const auto& m : data.missions())
        missions.push_back({{"type", static_cast<int>(m->GetMissionType())},
                            {"progress", m->progress},
                            {"max", m->max},
                            {"reward", m->reward}});
    j["missions"] = missions;
    j["previousName"] = data.previousName();
    j["licenceAccepted"] = data.licenceAccepted();
    j["masterVolume"] = Level(data.masterVolume(), game::MusicPlayer::k_MasterVolumeName);
    j["musicVolume"] = Level(data.musicVolume(), game::MusicPlayer::k_MusicVolumeName);
    j["masterSFXVolume"] = Level(data.masterSFXVolume(), game::MusicPlayer::k_MasterSFXVolumeName);
    j["ftueLevel"] = data.ftueLevel();
    j["rank"] = data.rank();
    j["tutorialDone"] = data.tutorialDone();
    return j;
}

const char* k_Usage = "usage: runner profile [--data-dir DIR]\n";

}  // namespace

int RunProfileCommand(int argc, char** argv, std::ostream& out, std::ostream& err, const std::string& assetsDir) {
    std::string dataDir;
    bool hasDataDir = false;
    int first = 1;
    if (argc > 1 && std::string_view(argv[1]) == "profile") first = 2;
    for (int i = first; i < argc; ++i) {
        std::string_view arg = argv[i];
        // A trailing --data-dir with no value fails this test and the next one, and so ends as an
        // unexpected argument. When the option is repeated, the last folder wins.
        if (arg == "--data-dir" && i + 1 < argc) {
            dataDir = argv[++i];
            hasDataDir = true;
        } else if (arg.substr(0, 11) == "--data-dir=") {
            dataDir = std::string(arg.substr(11));
            hasDataDir = true;
        } else {
            err << "runner profile: unexpected argument '" << arg << "'\n" << k_Usage;
            return 2;
        }
    }

    // hasDataDir tells an empty value from an absent option, which is allowed.
    if (hasDataDir && dataDir.empty()) {
        // An empty name would silently mean the per-user folder.
        err << "runner profile: --data-dir needs a folder, not an empty name\n" << k_Usage;
        return 2;
    }

    platform::EngineConfig config;
    config.dataDir = dataDir;
    config.assetsDir = assetsDir;
    config.headless = true;
    platform::Engine engine(config);
    // Asks for the folder really in use, since dataDir is empty when no option was given.
    std::string folder = platform::Files::PersistentDataPath();
    std::error_code ec;
    // The error_code overload does not throw, so a folder that cannot be queried takes this path
    // too.
    if (!std::filesystem::is_directory(folder, ec)) {
        err << "runner profile: the data folder " << folder << " cannot be used\n";
        return 1;
    }
    game::PlayerData::Create();
    const game::PlayerData& data = *game::PlayerData::instance();
    // Names come from a file: never let a damaged byte stop the report.
    out << ProfileJson(data).dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
    // What was printed is not the player's profile, or it is not on disk: say
    // so and fail, so that no script takes it for the real thing.
    using Outcome = game::PlayerData::LoadOutcome;
    // Both checks below can report in the same call; either one makes the code 1.
    int code = 0;
    if (data.loadOutcome() == Outcome::UnreadableKeptAside) {
        err << "runner profile: the save " << data.saveFile() << " could not be read; it is kept as "
            << data.keptAsideAs() << " and a new profile was started\n";
        code = 1;
    }
    if (!data.saveProblem().empty()) {
        err << "runner profile: the profile cannot be saved: " << data.saveProblem() << "\n";
        code = 1;
    }
    return code;
}

int RunProfileCommand(int argc, char** argv) {
    return RunProfileCommand(argc, argv, std::cout, std::cerr, InstalledAssetsDir(ExecutablePath(nullptr)));
}

}  // namespace app
