// The runner's command line: flags, errors with exit code 2, and a headless
// run of the start scene that exits 0 and reports what it did.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <cstdlib>

#include "app/command_line.h"

namespace {
struct Result {
    int code;
    std::string out;
};

Result RunRunner(const std::string& args) {
    std::string cmd = std::string(RUNNER_BINARY) + " " + args + " 2>/dev/null";
    Result r{0, {}};
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    int status = pclose(p);
    r.code = WEXITSTATUS(status);
    return r;
}

std::optional<app::Options> Parse(std::vector<std::string> args, std::string& error) {
    std::vector<char*> argv{const_cast<char*>("runner")};
    for (auto& a : args) argv.push_back(a.data());
    return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), error);
}
}  // namespace

TEST(CommandLine, ParsesTheHeadlessFlags) {
    std::string error;
    auto o = Parse({"--headless", "--autoplay", "--seconds", "30", "--seed", "7", "--data-dir", "/tmp/x", "--report",
                    "json"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_TRUE(o->autoplay);
    EXPECT_EQ(o->seconds, 30);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_EQ(o->report, "json");
}

TEST(CommandLine, RejectsWhatItDoesNotKnow) {
    const std::vector<std::vector<std::string>> bad = {
        {"--fly"}, {"--seconds"}, {"--seconds", "soon"}, {"--report", "xml"}, {"dance"}};
    for (auto& args : bad) {
        std::string error;
        EXPECT_FALSE(Parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(CommandLine, TheBinaryRunsHeadlessAndExitsWithTheRightCodes) {
    Result ok = RunRunner("--headless --seconds 2 --report json");
    EXPECT_EQ(ok.code, 0);
    EXPECT_NE(ok.out.find("\"frames\":120"), std::string::npos) << ok.out;
    EXPECT_EQ(RunRunner("--headless --bogus").code, 2);
    EXPECT_EQ(RunRunner("--help").code, 0);
}

TEST(CommandLine, ProfileOnAnEmptyFolderPrintsANewProfileAndSavesIt) {
    char pattern[] = "/tmp/runner-profile-XXXXXX";
    std::string dir = mkdtemp(pattern);
    Result r = RunRunner("profile --data-dir " + dir);
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("\"characters\":[\"Zudaza\"]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"themes\":[\"Day\"]"), std::string::npos) << r.out;
    FILE* f = std::fopen((dir + "/save.bin").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char version[4] = {};
    EXPECT_EQ(std::fread(version, 1, 4, f), 4u);
    std::fclose(f);
    EXPECT_EQ(version[0], 12);
    EXPECT_EQ(version[1] | version[2] | version[3], 0);
    std::system(("rm -rf " + dir).c_str());
}
