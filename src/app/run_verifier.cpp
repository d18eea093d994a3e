/*
 * Checks a recorded run, replays it headless and compares the result with the one the file claims.
 * VerifyRunFile reads the bytes and hands them to VerifyRunText, which does the rest. Two engines
 * are used one after the other on the same scratch folder: the first writes the loadout's profile
 * and upgrades, the second plays the run from them. The clock and the replayer are set up before
 * the game scene loads. Every early exit goes through Refused, so a failure also yields one JSON
 * line.
 */
#include "app/run_verifier.h"

#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/scratch_data_folder.h"
#include "app/simulated_clock.h"
#include "app/weekly_run_replayer.h"
#include "flow/recorded_run.h"
#include "flow/seeded_run.h"
#include "platform/assets/asset_loader.h"
#include "platform/core/log.h"
#include "platform/headless/headless_loop.h"
#include "platform/io/files.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene_manager.h"
#include "progress/player_data.h"
#include "progress/powerup_upgrades.h"

namespace app {

namespace {

constexpr const char* k_GameScene = "main";

// The default code 2 is for a run that is turned down; callers pass 1 when the replay itself could
// not be carried out.
VerifyOutcome Refused(const std::string& why, int code = 2) {
    return {code, nlohmann::json{{"ok", false}, {"why", why}}.dump()};
}

nlohmann::json ResultJson(const game::RecordedRun::Result& r) {
    return {{"score", r.score}, {"distance", r.distance}, {"coins", r.coins}};
}

// Noon of the first day of the run's week that belongs to its year.
platform::LocalDateTime DayOfWeek(const game::RecordedRun& run) {
    // Week 0 would give day 0, so it is raised to 1 January. With seven days a week, week 3 gives
    // day 21, and the sum below adds 20 whole days and 12 hours to the start of the year.
    const int dayOfYear = std::max(1, run.week * game::SeededRun::k_DaysInAWeek);
    const std::int64_t seconds = SimulatedClock::SecondsAt(run.year, 1, 1) +
                                 static_cast<std::int64_t>(dayOfYear - 1) * 86400 + 12 * 3600;
    return SimulatedClock::FromSeconds(seconds);
}

// The fresh profile of the run's loadout, written into the engine's data folder.
bool WriteLoadoutProfile(const game::RecordedRun& run, std::string& why) {
    // Needs a live engine whose data folder is the scratch one, because the profile is made and
    // saved there.
    game::PlayerData::Create();
    game::PlayerData* p = game::PlayerData::instance();
    if (!p) {
        why = "no profile could be made";
        return false;
    }
    p->AcceptLicence();
    p->CompleteTutorial();
    p->PassFtueStage(1);
    p->PassFtueStage(2);
    // Gives the position of a name in the list, or -1 when it is absent.
    auto indexIn = [](const std::vector<std::string>& list, const std::string& name) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == name) return static_cast<std::int32_t>(i);
        return std::int32_t{-1};
    };
    // Grants only what the fresh profile lacks, then looks the name up again, because the index
    // found before the grant would be -1.
    if (indexIn(p->characters(), run.loadout.character) < 0) p->GrantCharacter(run.loadout.character);
    p->SelectCharacter(indexIn(p->characters(), run.loadout.character));
    if (indexIn(p->themes(), run.loadout.theme) < 0) p->GrantTheme(run.loadout.theme);
    p->SelectTheme(indexIn(p->themes(), run.loadout.theme));
    if (run.loadout.powerup != game::ConsumableType::NONE) p->GrantPowerup(run.loadout.powerup);
    // Saved explicitly, as the replay runs in a later engine that starts from this folder.
    if (!p->SaveAt(game::SaveMoment::Quit)) {
        why = "the throw-away profile could not be written";
        return false;
    }
    game::PowerupUpgrades upgrades;
    upgrades.Load();
    // The array counts from 0 and the consumable kinds from 1: upgrades[0] goes to kind 1,
    // upgrades[2] to kind 3.
    for (int k = 0; k < game::RecordedRun::k_UpgradeKinds; ++k)
        if (!upgrades.Restore(static_cast<game::ConsumableType>(k + 1),
                              run.loadout.upgrades[static_cast<std::size_t>(k)])) {
            why = "the throw-away upgrades could not be written";
            return false;
        }
    return true;
}

}  // namespace

VerifyOutcome VerifyRunFile(const std::string& file, const std::string& assetsDir) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    // The size limit is passed to the read itself, so the bound applies before any parsing.
    if (!platform::Files::ReadAllBytes(file, bytes, game::RecordedRun::k_MaxFileBytes, &why))
        return Refused("the file cannot be read: " + why);
    return VerifyRunText(std::string(bytes.begin(), bytes.end()), assetsDir);
}

VerifyOutcome VerifyRunText(const std::string& text, const std::string& assetsDir, const ReplayLoop& loop) {
    game::RecordedRun run;
    std::string why;
    if (!game::RecordedRun::Read(text, run, why)) return Refused(why);
    // The version text must be equal, not merely compatible, since another build may play the same
    // inputs differently.
    if (run.version != VersionText())
        return Refused("the run was recorded by runner " + run.version + ", this is runner " + VersionText());

    // Declared before the engines, so it is destroyed after them and the folder object outlives
    // whatever uses it.
    ScratchDataFolder scratch;
    if (scratch.path().empty()) return Refused("no throw-away data folder could be made", 1);
    platform::EngineConfig config;
    config.assetsDir = assetsDir;
    config.dataDir = scratch.path();
    config.headless = true;
    {
        // The inner block destroys this engine before the next one is built on the same folder.
        platform::Engine earlier(config);
        if (!WriteLoadoutProfile(run, why)) return Refused(why, 1);
    }

    platform::Engine engine(config);
    platform::Clock::Override(DayOfWeek(run));
    WeeklyRunReplayer& replayer = engine.System<WeeklyRunReplayer>();
    // Given the run before the scene loads, so that the replayer already has it when the game
    // starts.
    replayer.Play(run);
    if (!platform::SceneManager::LoadSceneNow(k_GameScene)) return Refused("the game scene does not load", 1);
    const std::function<bool()> finished = [&replayer] { return replayer.finished(); };
    // An empty std::function tests false, which selects the headless loop.
    if (loop) {
        loop(engine, finished);
    } else {
        platform::HeadlessLoop headless(engine, 1.0f / static_cast<float>(game::RecordedRun::k_Rate));
        // No time limit is set; the replayer's finished state is what ends the run. Should the
        // loop return earlier, the finished check below refuses the result.
        headless.Run(std::numeric_limits<double>::infinity(), finished);
    }
    // Looked at before the result, because a replay with missing content proves nothing about the
    // claim. Only the first error is reported.
    const std::vector<std::string>& contentErrors = platform::AssetLoader::Get().contentErrors();
    if (!contentErrors.empty()) return Refused("a content file failed to load: " + contentErrors.front(), 1);
    if (!replayer.finished()) return Refused("the replay stopped before the run ended", 1);
    if (!replayer.failure().empty()) return Refused(replayer.failure(), 1);

    // A character or theme this game lacks is replaced by the loadout (as a player's would be): not the run recorded.
    if (replayer.recorded().steps > 0 && !(replayer.recorded().loadout == run.loadout))
        return Refused("the run's loadout (character " + run.loadout.character + ", theme " + run.loadout.theme +
                       ") is not one this game can play");
    // A mismatch is still a completed verification: it prints ok true with match false and returns
    // 0, so callers must read match and not the exit code.
    const bool match = replayer.replayed() == run.claimed;
    nlohmann::json j = {{"ok", true},
                        {"version", run.version},
                        {"year", run.year},
                        {"week", run.week},
                        {"steps", replayer.steps()},
                        {"claimed", ResultJson(run.claimed)},
                        {"replayed", ResultJson(replayer.replayed())},
                        {"match", match},
                        {"inputsDigest", run.InputsDigest()}};
    return {0, j.dump()};
}

}  // namespace app
