// The game killed (SIGKILL: no clean-up, no last save) at random moments
// while the bot plays, many times in a row on the same data folder: every
// time, the save still reads as it stands, nothing was kept aside as
// unreadable, and the coins and the best score never go down (the bot plays
// without shopping, so nothing it earned is spent). The number of
// kills is RUNNER_KILLS (default 12), within RUNNER_KILL_SECONDS (default 60);
// RUNNER_KILL_GAME names another copy of the game to kill.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/io/files.h"
#include "platform/runtime/engine.h"
#include "progress/player_data.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

// Starts the bot in an endless headless game on `dataDir`; the child's pid.
pid_t StartAutoplay(const std::string& dataDir, int seed) {
    const char* game = std::getenv("RUNNER_KILL_GAME");
    std::vector<std::string> args = {game && *game ? game : RUNNER_BINARY, "--headless", "--autoplay", "--no-shopping", "--seed", std::to_string(seed),
                                     "--data-dir", dataDir};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int FromEnvironment(const char* name, int otherwise) {
    const char* n = std::getenv(name);
    return n && std::atoi(n) > 0 ? std::atoi(n) : otherwise;
}

int KillCount() { return FromEnvironment("RUNNER_KILLS", 12); }

}  // namespace

TEST(KillTest, TheSaveSurvivesBeingKilledAtAnyMoment) {
    testing_support::TempDir dir;
    const std::string save = dir.File("save.bin");
    std::mt19937 random(20261224);
    // Kill moments over the first seconds of a game: start-up (the first
    // save), runs, deaths, game overs and the saves between them. The window
    // grows with the time the first start took to its first save, so a slow
    // build (the sanitizers, a busy machine) still gets killed after saves.
    int windowMs = 900;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(FromEnvironment("RUNNER_KILL_SECONDS", 60));
    std::int32_t coins = 0, best = 0;
    int kills = 0, readsBack = 0;
    for (; kills < KillCount() && std::chrono::steady_clock::now() < deadline; ++kills) {
        const pid_t pid = StartAutoplay(dir.path(), kills + 1);
        ASSERT_GT(pid, 0);
        if (kills == 0) {
            using Clock = std::chrono::steady_clock;
            const Clock::time_point started = Clock::now();
            while (!platform::Files::Exists(save) && Clock::now() - started < std::chrono::seconds(30))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            windowMs += 2 * static_cast<int>(
                                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, windowMs)(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself (exit " << WEXITSTATUS(status) << ")";

        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            ASSERT_EQ(entry.path().string().find(".unreadable"), std::string::npos)
                << "kill " << kills << ": " << entry.path() << " was kept aside";
        if (!platform::Files::Exists(save)) continue;  // killed before the first save
        platform::EngineConfig config;
        config.dataDir = dir.path();
        platform::Engine engine(config);
        platform::LogCapture log;
        game::PlayerData profile(save);
        ASSERT_TRUE(profile.Read()) << "kill " << kills << ": the save no longer reads";
        ASSERT_EQ(profile.loadOutcome(), game::PlayerData::LoadOutcome::Loaded);
        const std::int32_t bestNow = profile.highscores().empty() ? 0 : profile.highscores().front().score;
        EXPECT_GE(profile.coins(), coins) << "kill " << kills << ": coins went down";
        EXPECT_GE(bestNow, best) << "kill " << kills << ": the best score went down";
        coins = profile.coins();
        best = bestNow;
        ++readsBack;
    }
    EXPECT_GE(kills, std::min(KillCount(), 3));
    EXPECT_GT(readsBack, 0) << "no kill came after a save";
    std::printf("kill test: %d kills, %d saves read back, %d coins and best score %d at the end\n", kills,
                readsBack, coins, best);
}
