// What a submission's body may hold: every field bounded and type-checked
// before anything is replayed or stored; names shown filtered to printable text.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "board_fixture.h"
#include "server/submission.h"
#include "server/verifier_verdict.h"

namespace {

using server::Submission;
using server::SubmissionReader;
using server_testing::Body;
using server_testing::FakeRun;
using server_testing::Install;

// Feeds request bodies to SubmissionReader::Read and verifier output to VerifierVerdict::Parse,
// and checks what each accepts. Read returns nothing when it takes a body and has filled the
// Submission; otherwise it returns a refusal with an HTTP status and a reason, 422 for content and
// 413 for size. Refused bodies are mostly one good body with a single field changed, so a failure
// points at that field. A verdict instead carries a readable flag, separate from whether the run
// was ok.
TEST(SubmissionReader, ReadsAWellFormedBody) {
    Submission s;
    const auto body = Body(Install('a'), "Ann Runner", FakeRun(1200, 340, 17));
    ASSERT_FALSE(SubmissionReader::Read(body.dump(), s));
    EXPECT_EQ(s.install, Install('a'));
    EXPECT_EQ(s.name, "Ann Runner");
    EXPECT_EQ(s.year, 2027);
    EXPECT_EQ(s.week, 0);
    EXPECT_EQ(s.claimedScore, 1200);
    // Compared as parsed JSON, so spacing and key order in runText do not matter.
    EXPECT_EQ(nlohmann::json::parse(s.runText), body["run"]);
}

TEST(SubmissionReader, RefusesWhatIsOutOfBounds) {
    const auto good = Body(Install('a'), "Ann", FakeRun(1200, 340, 17));
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        // A fragment that the refusal's text must contain, not the whole message.
        const char* reason;
    };
    // Where length is the fault, the value is one off the limit (31 or 65 digits, 17 characters);
    // where the characters are, the length is right, as with 32 capitals. The huge score is 2^64 -
    // 1, which JSON can carry as an unsigned number but a signed 64-bit integer cannot hold.
    const Case cases[] = {
        {"install of 31 digits", [](auto& b) { b["install"] = std::string(31, 'a'); }, "install"},
        {"install in capitals", [](auto& b) { b["install"] = std::string(32, 'A'); }, "install"},
        {"install a number", [](auto& b) { b["install"] = 7; }, "install"},
        {"secret of 65 digits", [](auto& b) { b["secret"] = std::string(65, 'a'); }, "secret"},
        {"secret not hex", [](auto& b) { b["secret"] = std::string(64, 'g'); }, "secret"},
        {"empty name", [](auto& b) { b["name"] = ""; }, "bad name"},
        {"name of 17", [](auto& b) { b["name"] = std::string(17, 'x'); }, "bad name"},
        {"name with a newline", [](auto& b) { b["name"] = "Ann\nBob"; }, "bad name"},
        {"name with a tab", [](auto& b) { b["name"] = "Ann\t"; }, "bad name"},
        {"name not ASCII", [](auto& b) { b["name"] = "Ann\xc3\xa9"; }, "bad name"},
        {"name a number", [](auto& b) { b["name"] = 5; }, "bad name"},
        {"no run", [](auto& b) { b.erase("run"); }, "run must be an object"},
        {"run an array", [](auto& b) { b["run"] = nlohmann::json::array(); }, "run must be an object"},
        {"another game", [](auto& b) { b["run"]["game"] = "runner-daily"; }, "not a recorded weekly run"},
        {"week 53", [](auto& b) { b["run"]["week"] = 53; }, "week"},
        {"week as text", [](auto& b) { b["run"]["week"] = "0"; }, "week"},
        {"week fractional", [](auto& b) { b["run"]["week"] = 0.5; }, "week"},
        {"negative score", [](auto& b) { b["run"]["claimed"]["score"] = -1; }, "score"},
        {"huge score", [](auto& b) { b["run"]["claimed"]["score"] = 18446744073709551615ULL; }, "score"},
    };
    for (const auto& c : cases) {
        // Each case edits its own copy, so changes do not pile up from one row to the next.
        auto body = good;
        c.edit(body);
        Submission s;
        const auto refusal = SubmissionReader::Read(body.dump(), s);
        // Must stop the test here on failure, because the next lines dereference the refusal.
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->status, 422) << c.what;
        // The status is 422 for every row, so only the reason shows that the edited field caused
        // the refusal.
        EXPECT_NE(refusal->why.find(c.reason), std::string::npos) << c.what << ": " << refusal->why;
    }
    Submission s;
    // Cut-off JSON and valid JSON that is not an object get the same status as a bad field.
    EXPECT_EQ(SubmissionReader::Read("{\"install\":", s)->status, 422);
    EXPECT_EQ(SubmissionReader::Read("[1,2]", s)->status, 422);
    // 16 printable characters, a space among them, are a name.
    auto sixteen = good;
    // Covers both ends of printable ASCII, the space (0x20) and the tilde (0x7E), at exactly the
    // 16 characters allowed.
    sixteen["name"] = "~ 0123456789abc!";
    EXPECT_FALSE(SubmissionReader::Read(sixteen.dump(), s));
}

TEST(SubmissionReader, RefusesABodyPast256KBBeforeParsingIt) {
    Submission s;
    // Spaces are not a JSON document, so both bodies would fail to parse. The 413 for one byte
    // more therefore shows that the size is checked first.
    const std::string atBound(SubmissionReader::k_MaxBodyBytes, ' ');
    EXPECT_EQ(SubmissionReader::Read(atBound, s)->status, 422) << "at the bound: read (and found empty)";
    EXPECT_EQ(SubmissionReader::Read(atBound + " ", s)->status, 413);
}

TEST(SubmissionReader, NamesShownToOthersArePrintable) {
    // Only the escape byte goes; "[31m" is printable and stays, but without that byte a terminal
    // no longer takes it as a colour code.
    EXPECT_EQ(SubmissionReader::Printable("Ann\x1b[31mRed"), "Ann[31mRed");
    // The three bytes are U+202E, the right-to-left override, in UTF-8. The literal is split
    // because "\xae" followed directly by "evil" would read the first e as another hex digit.
    EXPECT_EQ(SubmissionReader::Printable("\xe2\x80\xae" "evil"), "evil");
    EXPECT_EQ(SubmissionReader::Printable(std::string(20, 'x')), std::string(16, 'x'));
}

TEST(VerifierVerdict, ReadsOnlyTheContractsShape) {
    const std::string good =
        R"({"ok": true, "version": "1.0.0", "year": 2027, "week": 0, "steps": 3600,)"
        R"( "claimed": {"score": 5, "distance": 6, "coins": 7}, "replayed": {"score": 5, "distance": 6, "coins": 7},)"
        R"( "match": true, "inputsDigest": "0123456789abcdef"})";
    // The verdict has to be found after a log line in the same output.
    const auto verdict = server::VerifierVerdict::Parse("[replay] a log line\n" + good + "\n");
    ASSERT_TRUE(verdict.readable);
    EXPECT_TRUE(verdict.ok && verdict.match);
    EXPECT_EQ(verdict.replayed.coins, 7);
    EXPECT_EQ(verdict.inputsDigest, "0123456789abcdef");

    // A refusal needs no scores or digest: ok and why are enough to be readable.
    const auto refused = server::VerifierVerdict::Parse(R"({"ok": false, "why": "bad checksum"})");
    EXPECT_TRUE(refused.readable);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.why, "bad checksum");

    // From the top: empty output, text that is not JSON, ok of the wrong type, ok true without the
    // remaining fields, a digest of the wrong length, and scores as text. The last replacement
    // changes both the claimed and the replayed score.
    for (const std::string& broken : {std::string(), std::string("not json"), std::string(R"({"ok": "yes"})"),
                                     std::string(R"({"ok": true, "version": "1.0.0"})"),
                                     std::regex_replace(good, std::regex("0123456789abcdef"), "short"),
                                     std::regex_replace(good, std::regex(R"("score": 5)"), R"("score": "5")")})
        EXPECT_FALSE(server::VerifierVerdict::Parse(broken).readable) << broken;
}

}  // namespace
