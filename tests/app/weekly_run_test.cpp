// Pins down the bot's recorded weekly run and its verifier: the bot plays a
// run of the given day's week and writes it; --verify-run replays it to what
// it claims, the same each time. A forged file gets the answer the server
// relies on: an edited claim replays and does not match, edited inputs fail
// the checksum, edited inputs re-signed replay and do not match, another
// version, a loadout the game lacks and a malformed or oversized file are
// refused (exit 2). Stepped as
// the window steps it (whole fixed steps for displayed frames of any length,
// drawing the last), a run replays as it does headless.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "app/run_verifier.h"
#include "flow/recorded_run.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/fixed_step_clock.h"
#include "support/temp_dir.h"

namespace {

struct WeeklyRunnerResult {
    int code;
    std::string out;
};

WeeklyRunnerResult WeeklyRunner(const std::string& args) {
    FILE* p = popen((std::string(RUNNER_BINARY) + " " + args + " 2>/dev/null").c_str(), "r");
    WeeklyRunnerResult r{-1, {}};
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    r.code = WEXITSTATUS(pclose(p));
    return r;
}

std::string ResignedRun(nlohmann::json j) {
    j.erase("checksum");
    j["checksum"] = game::RecordedRun::Fnv1a64Hex(j.dump());
    return j.dump();
}

class WeeklyRun : public testing::Test {
protected:
    // One bot run for the whole suite: 2027-01-20 is day 20, the week of seed 2.
    static void SetUpTestSuite() {
        s_Dir = new testing_support::TempDir;
        const WeeklyRunnerResult played =
            WeeklyRunner("--headless --autoplay --seed 4 --date 2027-01-20 --weekly-run " + s_Dir->File("run.json"));
        ASSERT_EQ(played.code, 0) << played.out;
        s_Run = nlohmann::json::parse(testing_support::ReadBytes(s_Dir->File("run.json")), nullptr, false);
    }
    static void TearDownTestSuite() {
        delete s_Dir;
        s_Dir = nullptr;
    }
    // Verifies `text` as a file; the JSON line it printed (or a string saying it printed none).
    static nlohmann::json Verify(const std::string& text, int& code) {
        const std::string file = s_Dir->File("verified.json");
        testing_support::WriteBytes(file, std::vector<std::uint8_t>(text.begin(), text.end()));
        const WeeklyRunnerResult r = WeeklyRunner("--verify-run " + file);
        code = r.code;
        const nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
        return j.is_discarded() ? nlohmann::json("not one JSON line: " + r.out) : j;
    }
    static testing_support::TempDir* s_Dir;
    static nlohmann::json s_Run;
};

testing_support::TempDir* WeeklyRun::s_Dir = nullptr;
nlohmann::json WeeklyRun::s_Run;

TEST_F(WeeklyRun, TheBotsRunIsOfItsWeekAndReplaysToItsClaimEveryTime) {
    ASSERT_TRUE(s_Run.is_object());
    EXPECT_EQ(s_Run["game"], "runner-weekly");
    EXPECT_EQ(s_Run["year"], 2027);
    EXPECT_EQ(s_Run["week"], 2);
    EXPECT_EQ(s_Run["rate"], 60);
    EXPECT_GT(s_Run["claimed"]["distance"].get<int>(), 100) << "the bot dodges for a while";
    EXPECT_FALSE(s_Run["inputs"].get<std::string>().empty());
    int code = -1;
    const nlohmann::json first = Verify(s_Run.dump(), code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(first["ok"], true) << first;
    EXPECT_EQ(first["match"], true) << first;
    EXPECT_EQ(first["replayed"], s_Run["claimed"]);
    EXPECT_EQ(first["steps"], s_Run["steps"]);
    EXPECT_EQ(first["week"], 2);
    EXPECT_EQ(first["inputsDigest"].get<std::string>().size(), 16u);
    EXPECT_EQ(Verify(s_Run.dump(), code), first) << "a second replay of the same file";
}

TEST_F(WeeklyRun, AForgedRunGetsItsAnswer) {
    ASSERT_TRUE(s_Run.is_object());
    int code = -1;
    // An edited claim, re-signed: it replays, and the replay says what it reached.
    nlohmann::json claim = s_Run;
    claim["claimed"]["score"] = claim["claimed"]["score"].get<int>() + 1;
    nlohmann::json answer = Verify(ResignedRun(claim), code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(answer["match"], false) << answer;
    EXPECT_EQ(answer["replayed"], s_Run["claimed"]);
    // Edited inputs under the old checksum: refused.
    nlohmann::json inputs = s_Run;
    inputs["inputs"] = "";
    answer = Verify(inputs.dump(), code);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(answer["ok"], false);
    EXPECT_NE(answer["why"].get<std::string>().find("checksum"), std::string::npos) << answer;
    // Edited inputs re-signed (no move at all): it replays to less than it claims.
    answer = Verify(ResignedRun(inputs), code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(answer["match"], false) << answer;
    EXPECT_LT(answer["replayed"]["distance"].get<int>(), s_Run["claimed"]["distance"].get<int>());
    game::RecordedRun original;
    std::string why;
    ASSERT_TRUE(game::RecordedRun::Read(s_Run.dump(), original, why)) << why;
    EXPECT_NE(answer["inputsDigest"], original.InputsDigest());
    // Another version, re-signed: refused.
    nlohmann::json version = s_Run;
    version["version"] = "0.9.0";
    answer = Verify(ResignedRun(version), code);
    EXPECT_EQ(code, 2);
    EXPECT_NE(answer["why"].get<std::string>().find("0.9.0"), std::string::npos) << answer;
    // A character this game lacks: refused, not replayed with another.
    nlohmann::json loadout = s_Run;
    loadout["loadout"]["character"] = "Nobody";
    answer = Verify(ResignedRun(loadout), code);
    EXPECT_EQ(code, 2);
    EXPECT_NE(answer["why"].get<std::string>().find("Nobody"), std::string::npos) << answer;
    // Malformed, and oversized.
    for (const std::string& text : {std::string("{\"game\": \"runner-weekly\""), std::string(300 * 1024, ' ')}) {
        answer = Verify(text, code);
        EXPECT_EQ(code, 2);
        EXPECT_EQ(answer["ok"], false) << answer;
    }
}

TEST_F(WeeklyRun, SteppedAsTheWindowDoesItReplaysAsHeadless) {
    ASSERT_TRUE(s_Run.is_object());
    const std::string assets = RUNNER_ASSETS_DIR;
    const app::VerifyOutcome headless = app::VerifyRunText(s_Run.dump(), assets);
    // A display at 30, 60, 45 and 144 Hz by turns, and now and then a stall of a tenth of a second.
    int frames = 0;
    const app::VerifyOutcome windowed = app::VerifyRunText(
        s_Run.dump(), assets, [&frames](platform::Engine& engine, const std::function<bool()>& finished) {
            const double display[] = {1.0 / 30, 1.0 / 60, 1.0 / 45, 1.0 / 144, 1.0 / 60, 0.1};
            platform::FixedStepClock clock;
            while (!finished() && frames < 1000000) {
                const int steps = clock.Advance(display[frames++ % 6]);
                for (int i = 0; i < steps && !finished(); ++i) engine.Tick(clock.step(), i == steps - 1);
            }
        });
    EXPECT_EQ(headless.exitCode, 0);
    EXPECT_NE(headless.line.find("\"match\":true"), std::string::npos) << headless.line;
    EXPECT_EQ(windowed.line, headless.line);
    EXPECT_LT(frames, nlohmann::json::parse(headless.line)["steps"].get<int>()) << "several steps a displayed frame";
}

}  // namespace
