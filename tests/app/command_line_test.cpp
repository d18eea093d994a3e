// The runner's command line: flags, errors with exit code 2, and a headless
// run of the start scene that exits 0 and reports what it did.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/command_line.h"
#include "support/temp_dir.h"

namespace {
// Checks the command line at two levels. Parse calls the parser inside the test process and gives
// back either options or an error text, while RunRunner starts the built binary through a shell
// and keeps its exit code and standard output. Flags, defaults and refused values go through
// Parse; exit codes, frame counts and what is left on disk need the real process, started by
// RunRunner or by std::system where the output does not matter. The tests share no state, so their
// order is free.
struct Result {
    int code;
    std::string out;
};

// The arguments are shell text, not a list: quoting works, and `--data-dir ""` reaches the runner
// as an empty argument. Error output is dropped, so `out` holds standard output alone.
Result RunRunner(const std::string& args) {
    std::string cmd = std::string(RUNNER_BINARY) + " " + args + " 2>/dev/null";
    Result r{0, {}};
    FILE* p = popen(cmd.c_str(), "r");
    // fgets stops at a line end or after 4095 characters, so a longer line, such as a JSON report,
    // arrives in pieces that the loop joins again.
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    // Reading to the end comes first; pclose then waits for the process and returns a wait status,
    // not the exit code, which WEXITSTATUS takes out of it.
    int status = pclose(p);
    r.code = WEXITSTATUS(status);
    return r;
}

// Takes the arguments by value because argv needs writable char pointers: they point into this
// copy, which lives until the parser has returned. An empty optional means the line was refused,
// with the reason in `error`.
std::optional<app::Options> Parse(std::vector<std::string> args, std::string& error) {
    // Index 0 is the program's name, as in main, so the arguments under test start at index 1.
    std::vector<char*> argv{const_cast<char*>("runner")};
    for (auto& a : args) argv.push_back(a.data());
    return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), error);
}
}  // namespace

TEST(CommandLine, ParsesTheHeadlessFlags) {
    std::string error;
    auto o = Parse({"--headless", "--autoplay", "--seconds", "30", "--seed", "7", "--data-dir", "/tmp/x", "--report",
                    "json", "--fps", "120"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_TRUE(o->autoplay);
    EXPECT_EQ(o->seconds, 30);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_EQ(o->report, "json");
    EXPECT_EQ(o->fps, 120);
    // Parsing again into `o` replaces the first result, so the two checks below see defaults and
    // not the 120 set above.
    ASSERT_TRUE((o = Parse({"--headless"}, error)));
    EXPECT_EQ(o->fps, 0) << "the game's own rate unless asked";
    EXPECT_TRUE(o->botShops) << "the bot shops unless told not to";
    auto frugal = Parse({"--headless", "--autoplay", "--no-shopping"}, error);
    ASSERT_TRUE(frugal) << error;
    EXPECT_FALSE(frugal->botShops);
    EXPECT_EQ(frugal->botMisses, 0) << "the bot dodges all it can unless told otherwise";
    auto clumsy = Parse({"--headless", "--autoplay", "--bot-misses", "0.15"}, error);
    ASSERT_TRUE(clumsy) << error;
    EXPECT_DOUBLE_EQ(clumsy->botMisses, 0.15);
    EXPECT_FALSE(clumsy->botSaves);
    auto saver = Parse({"--headless", "--autoplay", "--bot-saves"}, error);
    ASSERT_TRUE(saver) << error;
    EXPECT_TRUE(saver->botSaves);
}

TEST(CommandLine, RejectsWhatItDoesNotKnow) {
    // Three kinds of mistake: an unknown flag or bare word, a flag whose value is missing, and a
    // value of the wrong form or outside its range.
    const std::vector<std::vector<std::string>> bad = {
        {"--fly"}, {"--seconds"}, {"--seconds", "soon"}, {"--report", "xml"}, {"dance"},
        {"--fps"}, {"--fps", "0"}, {"--fps", "29.5"}, {"--fps", "fast"},
        {"--bot-misses"}, {"--bot-misses", "1.5"}, {"--bot-misses", "-0.1"}, {"--bot-misses", "some"}};
    for (auto& args : bad) {
        // A new string for each row, so the text found in it comes from this parse and not from an
        // earlier one.
        std::string error;
        EXPECT_FALSE(Parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

// Values that are not what their flag means are refused with the reason, never
// cut down or wrapped around (a seed beyond 32 bits was undefined behaviour,
// "3.7" became 3, "--seconds inf" ran no frame at all).
TEST(CommandLine, RefusesValuesThatAreNotValidForTheirFlag) {
    struct Row {
        std::vector<std::string> args;
        const char* inError;  // part of the message
    };
    // The first seed is 2^32, one more than 32 bits hold; its neighbour 4294967295 is accepted
    // further down. Likewise 1e999 is too large for a double and is refused, while 1e20 seconds is
    // finite and passes.
    const Row bad[] = {
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", "99999999999999999999"}, "--seed"},
        {{"--seed", "1e20"}, "1e20"},
        {{"--seed", "nan"}, "nan"},
        {{"--seed", "inf"}, "inf"},
        {{"--seed", "3.7"}, "3.7"},
        {{"--seed", "-1"}, "-1"},
        {{"--seed", ""}, "--seed"},
        {{"--seconds", "inf"}, "inf"},
        {{"--seconds", "nan"}, "nan"},
        {{"--seconds", "-2"}, "-2"},
        {{"--seconds", "1e999"}, "1e999"},
        {{"--seconds", "10s"}, "10s"},
        {{"--at-seconds", "infinity"}, "infinity"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--assets", "/no/such/runner-assets"}, "/no/such/runner-assets"},
        {{"--board-server", "ftp://board.test"}, "http:// or https://"},
        {{"--board-server", ""}, "--board-server"},
    };
    for (const Row& r : bad) {
        std::string error;
        EXPECT_FALSE(Parse(r.args, error)) << r.args[0] << " " << r.args[1];
        EXPECT_NE(error.find(r.inError), std::string::npos) << error;
    }
    const std::pair<std::vector<std::string>, std::uint32_t> seeds[] = {
        {{"--seed", "0"}, 0u}, {{"--seed", "4294967295"}, 4294967295u}, {{"--seed", "007"}, 7u}};
    for (const auto& [args, seed] : seeds) {
        std::string error;
        auto o = Parse(args, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->seed, seed);
    }
    std::string error;
    auto o = Parse({"--seconds", "1e20", "--at-seconds", "0.5"}, error);  // long, but a run
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->seconds, 1e20);
    EXPECT_EQ(o->atSeconds, 0.5);
    o = Parse({"--board-server", "http://127.0.0.1:8080"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->boardServer, "http://127.0.0.1:8080");
}

// Headless runs and the bot's games are not the player's: without --data-dir
// they play in a throw-away folder, never the per-user one, and leave nothing
// behind.
TEST(CommandLine, HeadlessRunsKeepOutOfThePlayersDataFolder) {
    testing_support::TempDir home, tmp;
    // Shell assignments before a command hold for that command only. XDG_DATA_HOME is emptied so
    // that a value inherited from the tester's environment cannot lead the run away from the
    // temporary home, and TMPDIR names an empty folder where any leftover would show.
    const std::string env = "HOME=" + home.path() + " XDG_DATA_HOME= TMPDIR=" + tmp.path() + " ";
    for (const char* args : {"--headless --seconds 3", "--headless --autoplay --seconds 3 --seed 4"}) {
        std::string cmd = env + RUNNER_BINARY + " " + args + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << args;
        std::error_code ec;
        EXPECT_FALSE(std::filesystem::exists(home.path() + "/.local/share/runner", ec)) << args;
        EXPECT_TRUE(std::filesystem::is_empty(tmp.path(), ec)) << args << ": the throw-away folder stays";
    }
    // An empty folder name is an error with code 2; it does not count as leaving the flag out.
    EXPECT_EQ(RunRunner("--headless --seconds 1 --data-dir \"\"").code, 2);
}

// Without --seconds a headless run is endless: it plays until stopped, in
// bounded memory, instead of aborting at once.
TEST(CommandLine, AHeadlessRunWithoutSecondsGoesOnUntilStopped) {
    // `timeout` exits with 124 when it had to stop the program after two seconds; had the runner
    // ended sooner, its own exit code would come through instead.
    std::string cmd = std::string("timeout 2 ") + RUNNER_BINARY + " --headless >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 124) << "not still running when stopped: exit " << WEXITSTATUS(status);
}

TEST(CommandLine, WindowSizeAndFullScreen) {
    std::string error;
    auto o = Parse({"--window", "1280x720", "--fullscreen"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->windowWidth, 1280);
    EXPECT_EQ(o->windowHeight, 720);
    EXPECT_TRUE(o->fullscreen);
    auto plain = Parse({}, error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->windowWidth, 0) << "the default size is the window's own";
    EXPECT_FALSE(plain->fullscreen);
    // Both sides must be whole positive numbers with one x between them; the list also holds a
    // width that is too large and an empty value.
    for (const char* bad : {"1280", "x720", "1280x", "0x720", "1280x-5", "12.5x720", "1280x720x3", "99999999x1", ""}) {
        EXPECT_FALSE(Parse({"--window", bad}, error)) << bad;
        EXPECT_NE(error.find("--window"), std::string::npos) << bad;
    }
    EXPECT_FALSE(Parse({"--window"}, error)) << "a size is needed";
}

TEST(CommandLine, RenderScaleIsAutoOrAShareOfThePixels) {
    std::string error;
    struct Case {
        const char* value;
        // The stored 0 stands for "auto" only: a typed "0" is among the refused values below.
        float scale;  // 0: adapts
    } cases[] = {{"auto", 0}, {"0.5", 0.5f}, {"0.75", 0.75f}, {"1", 1}};
    for (const Case& c : cases) {
        auto o = Parse({"--render-scale", c.value}, error);
        ASSERT_TRUE(o) << c.value << ": " << error;
        EXPECT_FLOAT_EQ(o->renderScale, c.scale) << c.value;
    }
    auto plain = Parse({}, error);
    ASSERT_TRUE(plain);
    EXPECT_FLOAT_EQ(plain->renderScale, 1) << "the window draws at full size unless asked";
    // 0.49 and 1.01 lie just outside the accepted ends, 0.5 and 1.
    for (const char* bad : {"0.49", "1.01", "0", "-1", "nan", "half", ""}) {
        EXPECT_FALSE(Parse({"--render-scale", bad}, error)) << bad;
        EXPECT_NE(error.find("--render-scale"), std::string::npos) << bad;
    }
}

TEST(CommandLine, TheBinaryRunsHeadlessAndExitsWithTheRightCodes) {
    // The game asks for 30 frames a second; --fps asks for another rate.
    Result ok = RunRunner("--headless --seconds 2 --report json");
    // Two seconds at 30 frames a second give 60 frames; at --fps 60 the same two seconds give 120.
    EXPECT_EQ(ok.code, 0);
    EXPECT_NE(ok.out.find("\"frames\":60"), std::string::npos) << ok.out;
    Result faster = RunRunner("--headless --seconds 2 --fps 60 --report json");
    EXPECT_EQ(faster.code, 0);
    EXPECT_NE(faster.out.find("\"frames\":120"), std::string::npos) << faster.out;
    EXPECT_EQ(RunRunner("--headless --bogus").code, 2);
    EXPECT_EQ(RunRunner("--help").code, 0);
}

TEST(CommandLine, ProfileOnAnEmptyFolderPrintsANewProfileAndSavesIt) {
    // mkdtemp writes the folder's final name over the six X characters, so the pattern must be a
    // writable array and not a literal.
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
    // The save opens with its version in four bytes, lowest first: 12, 0, 0, 0 reads as 12. The OR
    // below is zero only if the three upper bytes all are.
    EXPECT_EQ(version[0], 12);
    EXPECT_EQ(version[1] | version[2] | version[3], 0);
    std::system(("rm -rf " + dir).c_str());
}
