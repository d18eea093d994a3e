// Pins down --record and --replay: a session the bot plays headless is written
// with its version, seed and every touch and key on its frame, and replaying
// the file reproduces the same report (the timing figures aside); without its
// events the same seed plays differently, so the replay is the touches'
// doing. A session of another version, or a file that is not one (a value
// of another type or range, a scene the game lacks, a FIFO, a file past its
// bound), is refused with a message and exit code 2, and a replay without
// --seconds ends where its recording did.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/command_line.h"
#include "app/session_file.h"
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
                   "scene": "start", "events": [[1, "wave", 0]]})"},
               {"a game that is a number", R"({"game": 5})"},
               {"a game that is null", R"({"game": null})"},
               {"a game that is a list", R"({"game": ["runner"]})"},
               {"a game that is an object", R"({"game": {"runner": 1}})"},
               {"a version that is a number", R"({"game": "runner", "version": 1})"},
               {"a seed past 32 bits", R"({"game": "runner", "version": "V", "seed": 4294967296, "fps": 0,
                   "screen": [1, 1], "scene": "start", "events": []})"},
               {"a screen past any int", R"({"game": "runner", "version": "V", "seed": 1, "fps": 0,
                   "screen": [4294967297, 1], "scene": "start", "events": []})"},
               {"a finger past any int", R"({"game": "runner", "version": "V", "seed": 1, "fps": 0, "screen": [1, 1],
                   "scene": "start", "events": [[1, "down", 4294967296, 1, 1]]})"},
               {"a touch beyond any screen", R"({"game": "runner", "version": "V", "seed": 1, "fps": 0,
                   "screen": [1, 1], "scene": "start", "events": [[1, "down", 0, 1e300, 1]]})"},
               {"events after its last frame", R"({"game": "runner", "version": "V", "seed": 1, "fps": 0,
                   "screen": [1, 1], "scene": "start", "frames": 3, "events": [[4, "keydown", 1]]})"},
               {"an unknown first scene", R"({"game": "runner", "version": "V", "seed": 1, "fps": 0,
                   "screen": [1, 1], "scene": "nowhere", "events": []})"}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        const std::size_t v = text.find("\"V\"");
        if (v != std::string::npos) text.replace(v, 3, std::string("\"") + app::VersionText() + "\"");
        WriteText(dir.File("bad.json"), text);
        const RunnerResult r = Runner("--replay " + dir.File("bad.json"));
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find("is not a recorded session of this game"), std::string::npos) << r.out;
    }
    EXPECT_EQ(Runner("--replay " + dir.File("bad.json") + " --autoplay").code, 2);
    EXPECT_EQ(Runner("--replay " + dir.File("missing.json")).code, 2);
}

// What cannot be a session file is refused before it is read: a FIFO (once
// waited on forever), a folder, and a file past the bound (a 62 MB one once
// grew the game to 1.6 GB); a file of exactly the bound still replays.
TEST(SessionReplay, WhatIsNoFileOrTooLargeIsRefusedUnread) {
    testing_support::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("fifo.json").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.File("folder.json"));
    std::string text = R"({"game": "runner", "version": ")" + std::string(app::VersionText()) +
                       R"(", "seed": 1, "fps": 0, "screen": [540, 960], "scene": "start", "events": []})";
    text.resize(app::k_MaxSessionBytes + 1, ' ');
    WriteText(dir.File("large.json"), text);
    for (const char* name : {"fifo.json", "folder.json", "large.json"}) {
        SCOPED_TRACE(name);
        const RunnerResult r = Runner("--replay " + dir.File(name));
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find("unable to read the recorded session"), std::string::npos) << r.out;
    }
    text.pop_back();
    WriteText(dir.File("large.json"), text);
    const RunnerResult bound = Runner("--seconds 0.1 --replay " + dir.File("large.json"));
    EXPECT_EQ(bound.code, 0) << bound.out;
}

// A replay without --seconds plays the frames it recorded and stops: as many
// as the recording ran, or, for a file that does not say, up to the frame
// that takes its last event.
TEST(SessionReplay, AReplayWithoutSecondsStopsAfterItsLastRecordedFrame) {
    testing_support::TempDir dir;
    const std::string file = dir.File("session.json");
    const RunnerResult recorded = Runner("--headless --autoplay --seconds 8 --seed 3 --report json --record " + file);
    ASSERT_EQ(recorded.code, 0) << recorded.out;
    const nlohmann::json report = nlohmann::json::parse(recorded.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << recorded.out;
    nlohmann::json session = nlohmann::json::parse(testing_support::ReadBytes(file), nullptr, false);
    ASSERT_TRUE(session.is_object());
    EXPECT_EQ(session["frames"], report["frames"]);

    const RunnerResult replayed = Runner("--report json --replay " + file);
    ASSERT_EQ(replayed.code, 0) << replayed.out;
    EXPECT_EQ(nlohmann::json::parse(replayed.out, nullptr, false).value("frames", -1), report["frames"]);

    session.erase("frames");
    session["events"] = nlohmann::json::array({{3, "text", "a"}, {41, "text", "b"}});
    WriteText(dir.File("short.json"), session.dump());
    const RunnerResult shorter = Runner("--report json --replay " + dir.File("short.json"));
    ASSERT_EQ(shorter.code, 0) << shorter.out;
    EXPECT_EQ(nlohmann::json::parse(shorter.out, nullptr, false).value("frames", -1), 42);
}

}  // namespace
