// The recorded weekly run's file: the example of its header reads to the
// values it shows and writes back to the same text; every field is checked
// for its type and range, unknown fields and bad inputs are refused with a
// reason, and the checksum guards the whole object.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "flow/recorded_run.h"

using game::RecordedRun;
using game::RunAction;

namespace {

// The header's example, signed.
nlohmann::json RecordedRunExample() {
    return nlohmann::json::parse(R"({"game": "runner-weekly", "version": "1.0.0", "year": 2027, "week": 0,
        "rate": 60, "steps": 5400,
        "loadout": {"character": "Zudaza", "accessory": -1, "theme": "Day", "powerup": 0, "upgrades": [0, 0, 0, 0]},
        "inputs": "95L40J3R0P",
        "claimed": {"score": 1234, "distance": 512, "coins": 40}})");
}

std::string SignedRunText(nlohmann::json j) {
    j.erase("checksum");
    j["checksum"] = RecordedRun::Fnv1a64Hex(j.dump());
    return j.dump(2);  // any layout: the checksum is of the canonical text
}

}  // namespace

TEST(RecordedRun, TheExampleReadsAndWritesBackToTheSameText) {
    RecordedRun run;
    std::string why;
    ASSERT_TRUE(RecordedRun::Read(SignedRunText(RecordedRunExample()), run, why)) << why;
    EXPECT_EQ(run.version, "1.0.0");
    EXPECT_EQ(run.year, 2027);
    EXPECT_EQ(run.steps, 5400);
    EXPECT_EQ(run.loadout.character, "Zudaza");
    EXPECT_EQ(run.loadout.accessory, -1);
    const std::vector<RecordedRun::Input> inputs = {
        {95, RunAction::LEFT}, {135, RunAction::JUMP}, {138, RunAction::RIGHT}, {138, RunAction::USE_POWERUP}};
    EXPECT_EQ(run.inputs, inputs);
    EXPECT_EQ(run.claimed, (RecordedRun::Result{1234, 512, 40}));
    const std::string text = run.Write();
    RecordedRun again;
    ASSERT_TRUE(RecordedRun::Read(text, again, why)) << why;
    EXPECT_EQ(again.Write(), text);
    EXPECT_EQ(text, nlohmann::json::parse(SignedRunText(RecordedRunExample())).dump());
    // The digest is of the play: another claim keeps it, other inputs change it.
    RecordedRun claimsMore = run;
    claimsMore.claimed.score += 1;
    EXPECT_EQ(claimsMore.InputsDigest(), run.InputsDigest());
    RecordedRun movesMore = run;
    movesMore.inputs.push_back({200, RunAction::SLIDE});
    EXPECT_NE(movesMore.InputsDigest(), run.InputsDigest());
}

TEST(RecordedRun, RefusesWhatIsNotARecordedRunOfThisShape) {
    struct Case {
        const char* what;
        const char* pointer;  // JSON pointer of the edited value
        nlohmann::json value;
    } cases[] = {
        {"another game", "/game", "runner-session"},
        {"a year of text", "/year", "2027"},
        {"a year past 9999", "/year", 10000},
        {"a fractional week", "/week", 1.5},
        {"a week past the year", "/week", 53},
        {"another rate", "/rate", 30},
        {"no steps", "/steps", 0},
        {"more steps than two hours", "/steps", 2 * 3600 * 60 + 1},
        {"a power-up that is none", "/loadout/powerup", 5},
        {"an accessory below none", "/loadout/accessory", -2},
        {"an empty character", "/loadout/character", ""},
        {"a character with a control character", "/loadout/character", "Zu\ndaza"},
        {"an upgrade past the last level", "/loadout/upgrades/2", 5},
        {"three upgrade levels", "/loadout/upgrades", {0, 0, 0}},
        {"an unknown action", "/inputs", "10L5X"},
        {"an action without its steps", "/inputs", "L"},
        {"steps without an action", "/inputs", "10L5"},
        {"an input past the last step", "/inputs", "5400L1R"},
        {"nine actions in one step", "/inputs", "3L0L0L0L0L0L0L0L0L"},
        {"a negative score", "/claimed/score", -1},
        {"a score past 32 bits", "/claimed/score", 4294967296LL},
        {"an unknown field", "/extra", 1},
        {"an unknown loadout field", "/loadout/seed", 1},
    };
    for (const Case& c : cases) {
        nlohmann::json j = RecordedRunExample();
        j[nlohmann::json::json_pointer(c.pointer)] = c.value;
        RecordedRun run;
        std::string why;
        EXPECT_FALSE(RecordedRun::Read(SignedRunText(j), run, why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // Eight actions a step are a player's most.
    nlohmann::json eight = RecordedRunExample();
    eight["inputs"] = "3L0L0L0L0L0L0L0L";
    RecordedRun run;
    std::string why;
    EXPECT_TRUE(RecordedRun::Read(SignedRunText(eight), run, why)) << why;
}

TEST(RecordedRun, TheChecksumGuardsTheWholeObjectAndTheSizeIsBounded) {
    RecordedRun run;
    std::string why;
    nlohmann::json edited = nlohmann::json::parse(SignedRunText(RecordedRunExample()));
    edited["claimed"]["score"] = 99999;  // the claim changed, the checksum kept
    EXPECT_FALSE(RecordedRun::Read(edited.dump(), run, why));
    EXPECT_NE(why.find("checksum"), std::string::npos) << why;
    nlohmann::json unsigned_ = RecordedRunExample();
    EXPECT_FALSE(RecordedRun::Read(unsigned_.dump(), run, why));
    EXPECT_FALSE(RecordedRun::Read("[1, 2]", run, why));
    EXPECT_FALSE(RecordedRun::Read("{\"game\": ", run, why));
    // Nesting costs nothing: deep values are dropped while parsing.
    EXPECT_FALSE(RecordedRun::Read(std::string(100000, '[') + std::string(100000, ']'), run, why));
    // The bound is on the text: padding past 256 KB refuses even a good run.
    const std::string good = SignedRunText(RecordedRunExample());
    EXPECT_TRUE(RecordedRun::Read(good, run, why)) << why;
    const std::string padded = good + std::string(RecordedRun::k_MaxFileBytes - good.size() + 1, ' ');
    EXPECT_FALSE(RecordedRun::Read(padded, run, why));
    EXPECT_NE(why.find("256 KB"), std::string::npos) << why;
}
