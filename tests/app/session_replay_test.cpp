// Pins down --record and --replay: a session the bot plays headless is written
// with its version, seed and every touch and key on its frame, and replaying
// the file reproduces the same report (the timing figures aside); without its
// events the same seed plays differently, so the replay is the touches'
// doing. A session of another version, or a file that is not one, is
// refused with a message and exit code 2.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "app/command_line.h"
#include "support/temp_dir.h"

namespace {

// Starts the real program as a child process and compares what separate runs of it print, so a
// recorded session passes between them only as a file. Runner supplies the exit code and the text,
// Played reduces a report to the part that can be compared, and WriteText produces session files
// by hand. The first test needs its order: record, replay, then replay a copy stripped of its
// events.
struct RunnerResult {
    int code;
    std::string out;
};

// Standard error is merged into the same pipe, so refusal messages can be searched for in out. If
// the process cannot be started, code stays -1, which matches none of the exit codes expected
// here.
RunnerResult Runner(const std::string& args) {
    FILE* p = popen((std::string(RUNNER_BINARY) + " " + args + " 2>&1").c_str(), "r");
    RunnerResult r{-1, {}};
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    r.code = WEXITSTATUS(pclose(p));
    return r;
}

// The report without what depends on the machine's speed.
nlohmann::json Played(const std::string& report) {
    nlohmann::json j = nlohmann::json::parse(report, nullptr, false);
    // The parse reports failure by a discarded value instead of throwing; wrapping the raw text in
    // a JSON string lets a failed comparison show what the program really printed.
    if (j.is_discarded()) return nlohmann::json("not a report: " + report);
    for (const char* timing : {"frameMicros", "wallSeconds", "startup"}) j.erase(timing);
    return j;
}

void WriteText(const std::string& path, const std::string& text) {
    testing_support::WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

TEST(SessionReplay, ARecordedSessionReplaysToTheSameReport) {
    testing_support::TempDir dir;
    const std::string file = dir.File("session.json");
    const RunnerResult recorded = Runner("--headless --autoplay --seconds 120 --seed 3 --report json --record " + file);
    ASSERT_EQ(recorded.code, 0) << recorded.out;
    // With exceptions turned off, a broken file gives a discarded value, which the is_object check
    // then catches.
    const nlohmann::json session = nlohmann::json::parse(testing_support::ReadBytes(file), nullptr, false);
    ASSERT_TRUE(session.is_object());
    EXPECT_EQ(session["version"], app::VersionText());
    EXPECT_EQ(session["seed"], 3);
    ASSERT_GT(session["events"].size(), 20u) << "the bot's taps and swipes";

    // Neither the seed nor the bot is asked for again on this command line; only the length and
    // the report format are repeated.
    const RunnerResult replayed = Runner("--seconds 120 --report json --replay " + file);
    ASSERT_EQ(replayed.code, 0) << replayed.out;
    const nlohmann::json played = Played(recorded.out);
    ASSERT_FALSE(played["obstaclesMet"].empty()) << "the bot got past the menus into runs";
    EXPECT_EQ(Played(replayed.out), played);

    // A copy in which only the events are emptied: version and seed stay as recorded, so a
    // different report can only come from the lost input.
    nlohmann::json silent = session;
    silent["events"] = nlohmann::json::array();
    WriteText(dir.File("silent.json"), silent.dump());
    const RunnerResult alone = Runner("--seconds 120 --report json --replay " + dir.File("silent.json"));
    ASSERT_EQ(alone.code, 0) << alone.out;
    EXPECT_NE(Played(alone.out), played) << "without the touches nobody leaves the start screen";
}

TEST(SessionReplay, AnotherVersionsSessionOrAFileThatIsNoneIsRefused) {
    testing_support::TempDir dir;
    WriteText(dir.File("old.json"),
              R"({"game": "runner", "version": "0.0.1", "seed": 1, "fps": 0, "screen": [540, 960],
                  "scene": "start", "events": []})");
    const RunnerResult old = Runner("--replay " + dir.File("old.json"));
    EXPECT_EQ(old.code, 2);
    EXPECT_NE(old.out.find("was recorded by runner 0.0.1; runner " + std::string(app::VersionText()) +
                           " cannot replay it"),
              std::string::npos)
        << old.out;
    const struct {
        const char* name;
        std::string text;
    } bad[] = {{"not JSON", "{"},
               {"events out of order", R"({"game": "runner", "version": "V", "seed": 1, "fps": 0, "screen": [1, 1],
                   "scene": "start", "events": [[5, "down", 0, 1, 1], [4, "up", 0, 1, 1]]})"},
               {"an unknown event", R"({"game": "runner", "version": "V", "seed": 1, "fps": 0, "screen": [1, 1],
                   "scene": "start", "events": [[1, "wave", 0]]})"}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        const std::size_t v = text.find("\"V\"");
        // The placeholder, three characters with its quotes, becomes the running version, so these
        // rows cannot be turned away for their version. The row holding just "{" has no
        // placeholder, and replace would throw at npos, hence the test.
        if (v != std::string::npos) text.replace(v, 3, std::string("\"") + app::VersionText() + "\"");
        WriteText(dir.File("bad.json"), text);
        const RunnerResult r = Runner("--replay " + dir.File("bad.json"));
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find("is not a recorded session of this game"), std::string::npos) << r.out;
    }
    EXPECT_EQ(Runner("--replay " + dir.File("bad.json") + " --autoplay").code, 2);
    // No file of this name was ever written, so this covers a session that cannot be opened at
    // all.
    EXPECT_EQ(Runner("--replay " + dir.File("missing.json")).code, 2);
}

}  // namespace
