// Pins down where an installed game finds its content: "../share/runner/assets"
// beside its executable wherever it lies outside the build folder, even when
// that content is incomplete or missing (never the build tree's); the build's
// own content only for an executable inside the build folder; and
// `runner --version`.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/command_line.h"
#include "app/installed_assets.h"
#include "support/temp_dir.h"

namespace {

TEST(InstalledAssets, TheContentBesideTheExecutableOutsideTheBuildFolder) {
    testing_support::TempDir root;
    const std::string build = root.File("build");
    const std::string prefix = root.File("prefix");
    std::filesystem::create_directories(build + "/tests");
    std::filesystem::create_directories(prefix + "/bin");
    const std::string installed = prefix + "/share/runner/assets";
    struct Row {
        const char* what;
        std::string executable;
        const char* content;  // made under the prefix before asking
        std::string expected;
    } rows[] = {
        {"the build's own executable", build + "/runner", nullptr, ""},
        {"a program deeper in the build", build + "/tests/app_tests", nullptr, ""},
        {"a folder named like the build is not in it", root.File("build-2/bin/runner"), nullptr,
         root.File("build-2/share/runner/assets")},
        {"installed, its content missing", prefix + "/bin/runner", nullptr, installed},
        {"installed, its content incomplete", prefix + "/bin/runner", "share/runner/assets", installed},
        {"installed with its content", prefix + "/bin/runner", "share/runner/assets/scenes", installed},
        {"an unknown executable", "", nullptr, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.content) std::filesystem::create_directories(prefix + "/" + row.content);
        const std::string found = app::InstalledAssetsDir(row.executable, build);
        EXPECT_EQ(found, row.expected);
        EXPECT_EQ(found.find(".."), std::string::npos) << "a clean path: " << found;
    }
    EXPECT_FALSE(app::ExecutablePath(nullptr).empty()) << "the test program knows where it is";
    EXPECT_EQ(app::InstalledAssetsDir(app::ExecutablePath(nullptr)), "") << "the tests run inside the build";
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
