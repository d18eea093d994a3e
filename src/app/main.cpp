// runner: the game. Plays in a window by default; --headless runs the same
// game with a fixed time step and no window (tests, simulation, benchmarks).
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/frame_figures.h"
#include "app/frame_report.h"
#include "app/headless_report.h"
#include "app/installed_assets.h"
#include "app/launch_loads.h"
#include "app/profile_command.h"
#include "app/run_recorder.h"
#include "app/run_verifier.h"
#include "app/scratch_data_folder.h"
#include "app/session_file.h"
#include "app/session_recorder.h"
#include "app/session_replayer.h"
#include "app/simulated_clock.h"
#include "app/startup_clock.h"
#include "app/track_audit.h"
#include "autopilot/autopilot.h"
#include "character/run_events.h"
#include "flow/recorded_run.h"
#include "platform/assets/asset_loader.h"
#include "platform/assets/bake_cache.h"
#include "platform/core/log.h"
#include "platform/headless/headless_loop.h"
#include "platform/input/input_system.h"
#include "platform/io/application.h"
#include "platform/io/data_folder_lock.h"
#include "platform/io/files.h"
#include "platform/io/window.h"
#include "platform/net/http.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene_manager.h"
#include "progress/board_client.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_http.h"
#else
#include "platform/net/curl_http.h"
#endif

namespace {

// Game seconds the bot's weekly run may take from start-up (--weekly-run without --seconds).
constexpr double k_WeeklyRunSeconds = 600;
// World units after which the bot's weekly run stops dodging: a run of about a minute.
constexpr float k_WeeklyRunLength = 600.0f;
// Share of obstacles the bot's weekly run overlooks unless --bot-misses says otherwise.
constexpr float k_WeeklyBotMisses = 0.05f;

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = app::ParseCommandLine(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "runner: %s\n\n%s", error.c_str(), app::UsageText());
        return 2;
    }
    if (options->help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("runner %s\n", app::VersionText());
        return 0;
    }
    if (options->command == "profile") return app::RunProfileCommand(argc - 1, argv + 1);
    if (!options->verifyRun.empty()) {
        // One JSON line is the whole answer: the game's log stays out of it.
        platform::Log::SetQuiet(true);
        const std::string assets = options->assetsDir.empty()
                                       ? app::InstalledAssetsDir(app::ExecutablePath(argv[0]))
                                       : options->assetsDir;
        const app::VerifyOutcome outcome = app::VerifyRunFile(options->verifyRun, assets);
        std::fputs((outcome.line + "\n").c_str(), stdout);
        return outcome.exitCode;
    }
    // The bot's weekly run steps at the recorded runs' rate, and stops when recorded.
    if (!options->weeklyRun.empty()) {
        options->fps = game::RecordedRun::k_Rate;
        if (options->seconds < 0) options->seconds = k_WeeklyRunSeconds;
    }

    // A replay is the recorded session's game: its seed, frame rate, first scene and screen, headless.
    std::optional<app::Session> replay;
    if (!options->replay.empty()) {
        replay.emplace();
        if (!app::LoadSession(options->replay, *replay, error)) {
            std::fprintf(stderr, "runner: %s\n", error.c_str());
            return 2;
        }
        if (replay->version != app::VersionText()) {
            std::fprintf(stderr, "runner: %s was recorded by runner %s; runner %s cannot replay it\n",
                         options->replay.c_str(), replay->version.c_str(), app::VersionText());
            return 2;
        }
        options->headless = true;
        options->seed = replay->seed;
        options->hasSeed = true;
        options->fps = replay->fps;
        options->scene = replay->scene;
    }
    // A recorded session needs a seed it can name: one is drawn when none was given.
    if (!options->record.empty() && !options->hasSeed) {
        options->seed = std::random_device{}();
        options->hasSeed = true;
    }

    // Headless runs and the bot play in a throw-away folder unless told where:
    // their games are not the player's.
    std::optional<app::ScratchDataFolder> scratch;
    if (!options->hasDataDir && (options->headless || options->autoplay)) {
        scratch.emplace();
        if (scratch->path().empty()) {
            std::fprintf(stderr, "runner: unable to make a throw-away data folder; give one with --data-dir DIR\n");
            return 1;
        }
    }

    platform::EngineConfig config;
    // An installed game reads the content installed beside it, from whatever folder it is started.
    config.assetsDir =
        options->assetsDir.empty() ? app::InstalledAssetsDir(app::ExecutablePath(argv[0])) : options->assetsDir;
    config.dataDir = scratch ? scratch->path() : options->dataDir;
    config.headless = options->headless;
    config.seed = options->hasSeed ? options->seed : 0;

    platform::Engine engine(config);
    // A second game on the player's folder plays but keeps nothing; said at
    // once, where a headless run's reader looks (the window shows a notice).
    const std::string dataFolder = platform::Files::PersistentDataPath();
    if (platform::DataFolderLock::state() == platform::DataFolderLock::State::HeldElsewhere)
        std::fprintf(stderr, "runner: %s (%s): this game saves nothing\n", platform::DataFolderLock::k_OpenElsewhere,
                     dataFolder.c_str());
    // Both loops pace their frames to the game's target rate, or to this.
    if (options->fps > 0) platform::Application::SetFrameRateOverride(options->fps);
    if (!options->report.empty()) platform::Log::SetQuiet(true);
    // The online board's requests go out through the browser's fetch on the page, libcurl elsewhere.
#ifdef __EMSCRIPTEN__
    platform::Http::UseTransport(std::make_unique<platform::WebHttp>());
#else
    platform::Http::UseTransport(std::make_unique<platform::CurlHttp>());
#endif
    if (!options->boardServer.empty()) game::BoardClient::Get().SetServer(options->boardServer);
    // The recorder watches every headless game; with --autoplay the bot plays
    // and the local clock is simulated, so one seed always gives the same runs.
    app::RunRecorder& recorder = engine.System<app::RunRecorder>();
    app::TrackAudit& audit = engine.System<app::TrackAudit>();
    app::StartupClock& startup = engine.System<app::StartupClock>();
    app::FrameFigures& figures = engine.System<app::FrameFigures>();
    // Recorded and replayed sessions see the simulated clock too: the track seeds taken from it repeat.
    if (options->autoplay || replay || !options->record.empty()) {
        // The bot's weekly run is of this week's track, unless --date names another day.
        const platform::LocalDateTime today = platform::Clock::Now();
        app::SimulatedClock& clock = engine.System<app::SimulatedClock>();
        if (options->dateYear > 0)
            clock.StartAt(options->dateYear, options->dateMonth, options->dateDay);
        else if (!options->weeklyRun.empty())
            clock.StartAt(today.year, today.month, today.day);
    }
    game::Autopilot* bot = nullptr;
    if (options->autoplay) {
        bot = &engine.System<game::Autopilot>();
        bot->SetShopping(options->botShops);
        bot->SetSaving(options->botSaves);
        bot->SetMissRate(static_cast<float>(options->botMisses), options->seed);
        if (!options->weeklyRun.empty()) {
            // Each seed plays its own run of the week's track (a full-skill bot would play them all alike).
            if (options->botMisses <= 0) bot->SetMissRate(k_WeeklyBotMisses, options->seed);
            bot->SetWeeklyChallenge(true);
            bot->SetRunLength(k_WeeklyRunLength);
        }
    }
    bool weeklyWritten = false;
    platform::Subscription weeklyRecorded;
    if (!options->weeklyRun.empty())
        weeklyRecorded = game::RunEvents::Get().weeklyRunRecorded.Listen([&](const std::string& text) {
            std::string why;
            weeklyWritten = platform::Files::WriteFileAtomic(options->weeklyRun,
                                                             std::vector<std::uint8_t>(text.begin(), text.end()), &why);
            if (!weeklyWritten)
                std::fprintf(stderr, "runner: unable to write %s: %s\n", options->weeklyRun.c_str(), why.c_str());
            engine.RequestQuit();
        });
    app::SessionRecorder* recording = nullptr;
    auto startRecording = [&] {
        if (options->record.empty()) return;
        app::Session settings;
        settings.version = app::VersionText();
        settings.seed = options->seed;
        settings.fps = options->fps;
        settings.scene = options->scene;
        settings.screenWidth = platform::InputSystem::Get().screenWidth();
        settings.screenHeight = platform::InputSystem::Get().screenHeight();
        recording = &engine.System<app::SessionRecorder>();
        recording->Begin(settings);
    };

    if (!options->headless) {
        // Sounds and sprites built at an earlier start are read back from the
        // per-user cache instead of built again: the menu is usable sooner.
        platform::BakeCache::Get().SetFolder(platform::BakeCache::DefaultFolder());
#ifdef __EMSCRIPTEN__
        // The page reads its cache whole from the browser's storage at every
        // start: the pictures (a few hundred kilobytes, slow to draw) are worth
        // it, the sounds (tens of megabytes) are not.
        platform::BakeCache::Get().KeepOnly("sprite");
#endif
        std::unique_ptr<platform::WindowBackend> window = platform::WindowBackend::Create();
        platform::WindowConfig windowConfig;
        if (options->windowWidth > 0) {
            windowConfig.width = options->windowWidth;
            windowConfig.height = options->windowHeight;
        }
        windowConfig.fullscreen = options->fullscreen;
        windowConfig.renderScale = options->renderScale;
        if (!window || !window->Open(windowConfig)) {
            std::fprintf(stderr,
                         "runner: no window could be opened (is there a display?); run it headless:\n"
                         "  runner --headless --seconds 60\n");
            return 1;
        }
        // Before the first scene: a game scene's loadout finds the catalogues loaded.
        if (app::LoadsProfileAhead(options->scene)) app::LoadProfileAhead();
        if (!platform::SceneManager::LoadSceneNow(options->scene)) return 1;
        startRecording();
        platform::WindowRunOptions run;
        run.fixedStep = recording != nullptr;
        run.seconds = options->seconds;
        run.screenshotPath = options->screenshot;
        run.screenshotAtSeconds = options->atSeconds >= 0 ? options->atSeconds : 0;
        const double started = app::StartupClock::SecondsSinceLaunch();
        const int code = platform::RunWindowed(engine, *window, run);
        engine.NotifyApplicationQuit();  // the window closed: save what the player earned
        if (recording && !recording->Save(options->record)) return 1;
        if (options->report == "json") {
            nlohmann::json j = app::FrameReportJson(figures, startup);
            j["runs"] = nlohmann::json::parse(app::HeadlessReportJson({}, recorder.runs()))["runs"];
            j["frames"] = engine.frameCount();
            j["wallSeconds"] = app::StartupClock::SecondsSinceLaunch() - started;
            std::fputs((j.dump() + "\n").c_str(), stdout);
        }
        return code;
    }

    if (!options->screenshot.empty()) {
        std::fprintf(stderr, "runner: --screenshot needs the window (leave out --headless)\n");
        return 2;
    }
    app::SessionReplayer* replayer = nullptr;
    if (replay) {
        // The first scene is the file's to name: one this game lacks refuses the file, like any other value.
        const std::vector<std::string> scenes = platform::SceneManager::SceneNames();
        if (std::find(scenes.begin(), scenes.end(), replay->scene) == scenes.end()) {
            std::fprintf(stderr,
                         "runner: %s is not a recorded session of this game: it starts in the unknown scene '%s'\n",
                         options->replay.c_str(), replay->scene.c_str());
            return 2;
        }
        platform::InputSystem::Get().SetScreenSize(replay->screenWidth, replay->screenHeight);
        replayer = &engine.System<app::SessionReplayer>();
        replayer->Play(std::move(*replay));
    }
    if (app::LoadsProfileAhead(options->scene)) app::LoadProfileAhead();
    if (!platform::SceneManager::LoadSceneNow(options->scene)) return 1;
    startRecording();

    platform::HeadlessLoop loop(engine, platform::HeadlessLoop::k_FollowFrameRate);
    // Without --seconds a headless run goes on until the game quits, and a
    // replay until the frame its recording ended on.
    double seconds = options->seconds >= 0 ? options->seconds : std::numeric_limits<double>::infinity();
    std::function<bool()> stop;
    if (replayer && options->seconds < 0) stop = [replayer] { return replayer->finished(); };
    platform::HeadlessRunStats stats = loop.Run(seconds, stop);
    engine.NotifyApplicationQuit();
    if (recording && !recording->Save(options->record)) return 1;
    if (!options->weeklyRun.empty() && !weeklyWritten) {
        std::fprintf(stderr, "runner: the bot's weekly run did not end within %g game seconds\n", options->seconds);
        return 1;
    }
    // Content loads when first used, so a broken file may only show late in a
    // run: the run that met one fails, naming each.
    const std::vector<std::string> contentErrors = platform::AssetLoader::Get().contentErrors();
    if (options->report == "json") {
        // The loop's own summary, with the renderer's figures and the start-up times.
        const std::vector<std::string> bought = bot ? bot->purchases() : std::vector<std::string>{};
        nlohmann::json j = nlohmann::json::parse(
            app::HeadlessReportJson(stats, recorder.runs(), &audit.counts(), bought, contentErrors));
        j.update(app::FrameReportJson(figures, startup));
        // A weaker bot says what it overlooked (a full-skill one reports as before, so a replay matches it).
        if (bot && bot->missRate() > 0)
            j["bot"] = {{"missRate", bot->missRate()},
                        {"obstaclesSeen", bot->obstaclesSeen()},
                        {"obstaclesOverlooked", bot->obstaclesOverlooked()},
                        {"moves", bot->movesMade()}};
        std::fputs((j.dump() + "\n").c_str(), stdout);
    }
    if (!contentErrors.empty()) {
        std::fprintf(stderr, "runner: %zu content file%s failed to load during the run:\n", contentErrors.size(),
                     contentErrors.size() == 1 ? "" : "s");
        for (const std::string& e : contentErrors) std::fprintf(stderr, "  %s\n", e.c_str());
        return 1;
    }
    return 0;
}
