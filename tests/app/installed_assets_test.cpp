// Pins down where an installed game finds its content: "../share/runner/assets"
// beside its executable when that holds the scenes, nothing otherwise (a
// build keeps its own content folder); and `runner --version`.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/command_line.h"
#include "app/installed_assets.h"
#include "support/temp_dir.h"

namespace {

// Builds an install tree in a temporary folder one step at a time and asks for the content folder
// after each step, then starts the real program through a pipe to read what it prints. Each
// expectation describes the tree as it stands at that moment, so the steps have to keep their
// order.
TEST(InstalledAssets, TheContentBesideTheExecutableOrNone) {
    testing_support::TempDir prefix;
    const std::string exe = prefix.File("bin/runner");
    std::filesystem::create_directories(prefix.File("bin"));
    EXPECT_EQ(app::InstalledAssetsDir(exe), "") << "a build has no installed content";
    std::filesystem::create_directories(prefix.File("share/runner/assets"));
    EXPECT_EQ(app::InstalledAssetsDir(exe), "") << "a folder without scenes is not the game's content";
    std::filesystem::create_directories(prefix.File("share/runner/assets/scenes"));
    const std::string found = app::InstalledAssetsDir(exe);
    EXPECT_TRUE(std::filesystem::equivalent(found, prefix.File("share/runner/assets"))) << found;
    EXPECT_EQ(found.find(".."), std::string::npos) << "a clean path: " << found;
    EXPECT_EQ(app::InstalledAssetsDir(""), "");
    EXPECT_FALSE(app::ExecutablePath(nullptr).empty()) << "the test program knows where it is";
}

TEST(InstalledAssets, VersionPrintsTheGamesVersionAndExits) {
    FILE* p = popen((std::string(RUNNER_BINARY) + " --version").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 256> buf{};
    std::string out;
    while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
    // pclose hands back a wait status, not the exit code itself, so WEXITSTATUS has to take the
    // code out before it is compared. Reading until fgets returns null comes first, so the program
    // has finished its output by then.
    EXPECT_EQ(WEXITSTATUS(pclose(p)), 0);
    EXPECT_EQ(out, std::string("runner ") + app::VersionText() + "\n");
    EXPECT_STRNE(app::VersionText(), "");
}

}  // namespace
