// Pins down the game's side of the online weekly board without a network:
// the install identity (made once, kept in install.json, a damaged file kept
// aside and a new identity made, the secret never in the log), the queue of
// runs waiting in board_queue.json (kept across starts, bounded, damage kept
// aside), and what BoardClient sends and keeps by the board's answers, driven
// by the scripted transport: nothing sent without an address, a refusal drops
// the run with its reason, a busy or unreachable board keeps it for later.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "character/run_events.h"
#include "platform/core/log_capture.h"
#include "platform/io/files.h"
#include "platform/net/http.h"
#include "platform/net/scripted_http.h"
#include "progress/board_client.h"
#include "progress/board_queue.h"
#include "progress/install_identity.h"
#include "support/game_fixture.h"

using namespace game;
using platform::Files;
using platform::LogCapture;
using platform::LogLevel;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// Plays the game's side of the board against files in the fixture's data folder and a scripted
// server. A run raised through weeklyRunRecorded enters BoardClient's queue and its file; with an
// address set it is posted inside Raise together with the install identity. The answer is handled
// only in a later Step, so a check between the two still sees the run waiting. What is on disk is
// checked through a second BoardQueue or InstallIdentity that reads the file afresh, and
// RestartEngine plays a new start of the game.
constexpr const char* k_Server = "http://board.test:8080";

// The score doubles as the run's label, which is how the tests tell runs apart in the queue and in
// the posts. The claimed distance comes from whole-number division, so a score of 900 gives 90 and
// a score of 5 gives 0. The default week matches the Open(2026, 10) calls.
std::string RunText(int score, int week = 10) {
    return nlohmann::json{{"game", "runner-weekly"}, {"year", 2026}, {"week", week},
                          {"claimed", {{"score", score}, {"distance", score / 10}, {"coins", 3}}}}
        .dump();
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class BoardClientTest : public testing_support::GameFixture {
protected:
    // Asks for the transport on each call instead of keeping a reference, because the request list
    // starts over with the engine: the retry test counts five posts before its restart and one
    // after.
    platform::ScriptedHttp& Server() { return *platform::Http::Scripted(); }
    std::vector<int> QueuedScores() const {
        std::vector<int> scores;
        for (const nlohmann::json& run : BoardClient::Get().queue().runs()) scores.push_back(run["claimed"]["score"]);
        return scores;
    }
};

TEST_F(BoardClientTest, TheIdentityIsMadeOnceAndKeptInItsOwnFile) {
    InstallIdentity first;
    ASSERT_TRUE(first.LoadOrMake());
    EXPECT_TRUE(InstallIdentity::IsHex(first.id(), 32)) << "128 bits";
    EXPECT_TRUE(InstallIdentity::IsHex(first.secret(), 64)) << "256 bits";
    EXPECT_TRUE(first.kept());
    EXPECT_TRUE(Files::Exists(data.File("install.json")));
    EXPECT_FALSE(Files::Exists(data.File("save.bin"))) << "never in the save";

    RestartEngine();
    const std::uint64_t writes = Files::WritesOf(data.File("install.json"));
    InstallIdentity again;
    ASSERT_TRUE(again.LoadOrMake());
    EXPECT_EQ(again.id(), first.id()) << "a later start is the same install";
    EXPECT_EQ(again.secret(), first.secret());
    EXPECT_EQ(Files::WritesOf(data.File("install.json")), writes) << "a kept identity is only read";

    // Another data folder is another install.
    testing_support::TempDir other;
    InstallIdentity elsewhere;
    ASSERT_TRUE(elsewhere.LoadOrMake(other.File("install.json")));
    EXPECT_NE(elsewhere.id(), first.id());
    EXPECT_NE(elsewhere.secret(), first.secret());
}

TEST_F(BoardClientTest, ADamagedIdentityIsKeptAsideAndANewOneMade) {
    // Both values are well formed, 32 and 64 lowercase hex digits, so a case below fails through
    // the damage its name tells. The good file at the end uses the same pair and must come back
    // unchanged.
    const std::string id(32, 'a'), secret(64, 'b');
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"install\": \"" + id},
        {"no secret", R"({"version": 1, "install": ")" + id + R"("})"},
        {"a short id", R"({"install": "abc", "secret": ")" + secret + R"("})"},
        {"capital hex", R"({"install": ")" + std::string(32, 'A') + R"(", "secret": ")" + secret + R"("})"},
        {"a secret one digit long", R"({"install": ")" + id + R"(", "secret": ")" + secret + R"(0"})"},
        {"a number for the id", R"({"install": 12, "secret": ")" + secret + R"("})"},
        {"an array", "[1, 2]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = data.File("install.json");
        Files::Remove(path + ".unreadable");
        WriteBytes(path, std::vector<std::uint8_t>(c.text.begin(), c.text.end()));
        LogCapture log;
        InstallIdentity identity;
        // Damage is no failure here: LoadOrMake still returns true because it ends with a usable
        // identity. BoardQueue::Load differs and returns false when it keeps a file aside.
        ASSERT_TRUE(identity.LoadOrMake());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept as " + path + ".unreadable"));
        EXPECT_EQ(Text(ReadBytes(path + ".unreadable")), c.text) << "kept as it was";
        EXPECT_TRUE(InstallIdentity::IsHex(identity.id(), 32));
        EXPECT_NE(identity.id(), id);
        InstallIdentity reread;
        ASSERT_TRUE(reread.LoadOrMake());
        EXPECT_EQ(reread.id(), identity.id()) << "the new identity is the one kept";
    }
    // A good file reads whole.
    const std::string good = R"({"version": 1, "install": ")" + id + R"(", "secret": ")" + secret + R"("})";
    WriteBytes(data.File("install.json"), std::vector<std::uint8_t>(good.begin(), good.end()));
    InstallIdentity kept;
    ASSERT_TRUE(kept.LoadOrMake());
    EXPECT_EQ(kept.id(), id);
    EXPECT_EQ(kept.secret(), secret);
}

TEST_F(BoardClientTest, TheQueueSurvivesRestartsAndDropsTheOldestPastItsBound) {
    {
        BoardQueue queue;
        ASSERT_TRUE(queue.Load());
        EXPECT_TRUE(queue.empty());
        for (int i = 1; i <= 3; ++i) ASSERT_TRUE(queue.Add(RunText(i * 100)));
    }
    RestartEngine();
    BoardQueue queue;
    ASSERT_TRUE(queue.Load());
    ASSERT_EQ(queue.runs().size(), 3u);
    EXPECT_EQ(queue.runs()[0]["claimed"]["score"], 100) << "oldest first";
    EXPECT_EQ(queue.runs()[2]["claimed"]["score"], 300);

    // The eighth run still fits; each one past it pushes out the oldest.
    const struct {
        int score, oldest;
    } adds[] = {{400, 100}, {500, 100}, {600, 100}, {700, 100}, {800, 100}, {900, 200}, {1000, 300}};
    for (const auto& a : adds) {
        ASSERT_TRUE(queue.Add(RunText(a.score)));
        // Scores rise by 100 from 100, so score / 100 is the number of runs added so far. At 800
        // that is 8 and all fit; at 900 it is 9, the size stays at 8 and the front moves from 100
        // to 200.
        EXPECT_EQ(queue.runs().size(), std::min<std::size_t>(a.score / 100, BoardQueue::k_MaxRuns)) << a.score;
        EXPECT_EQ(queue.runs().front()["claimed"]["score"], a.oldest) << a.score;
    }
    EXPECT_EQ(queue.runs().back()["claimed"]["score"], 1000);
    queue.DropFirst();
    BoardQueue reread;
    ASSERT_TRUE(reread.Load());
    ASSERT_EQ(reread.runs().size(), 7u) << "every change is saved at once";
    EXPECT_EQ(reread.runs().front()["claimed"]["score"], 400);

    std::string why;
    EXPECT_FALSE(reread.Add("{\"game\": ", &why));
    EXPECT_EQ(why, "the run is not a JSON object");
    EXPECT_FALSE(reread.Add("[1]", &why));
    std::string huge = RunText(1);
    // The spaces go in just after the opening brace, where JSON allows them, so the text still
    // parses and its size alone is the reason for the refusal.
    huge.insert(1, std::string(BoardQueue::k_MaxRunBytes, ' '));
    EXPECT_FALSE(reread.Add(huge, &why));
    EXPECT_EQ(why, "the run is larger than the board takes");
    EXPECT_EQ(reread.runs().size(), 7u) << "a refused run changes nothing";
}

TEST_F(BoardClientTest, ADamagedQueueIsKeptAsideAndStartsEmpty) {
    const struct {
        const char* name;
        std::string text;
        std::size_t runs;  // kept; SIZE_MAX: the file is kept aside
    } cases[] = {
        {"not JSON", "{\"runs\": [", SIZE_MAX},
        {"no list", R"({"version": 1})", SIZE_MAX},
        {"a list of text", R"({"runs": "abc"})", SIZE_MAX},
        {"an array at the top", "[]", SIZE_MAX},
        {"one entry not an object", R"({"runs": [{"week": 1}, 7, {"week": 2}]})", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = data.File("board_queue.json");
        Files::Remove(path + ".unreadable");
        WriteBytes(path, std::vector<std::uint8_t>(c.text.begin(), c.text.end()));
        LogCapture log;
        BoardQueue queue;
        // Load returns false when the file as a whole cannot be used. A list with one bad entry
        // still loads: of the three entries the 7 is skipped, two runs remain and no copy is kept
        // aside.
        EXPECT_EQ(queue.Load(), c.runs != SIZE_MAX);
        if (c.runs == SIZE_MAX) {
            EXPECT_TRUE(queue.empty());
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept as " + path + ".unreadable"));
            EXPECT_EQ(Text(ReadBytes(path + ".unreadable")), c.text);
        } else {
            EXPECT_EQ(queue.runs().size(), c.runs);
            EXPECT_FALSE(Files::Exists(path + ".unreadable"));
        }
        ASSERT_TRUE(queue.Add(RunText(5)));
        BoardQueue reread;
        EXPECT_TRUE(reread.Load()) << "the next save writes a readable file";
    }
}

TEST_F(BoardClientTest, WithoutAnAddressRunsWaitAndNothingIsSent) {
    BoardClient& client = BoardClient::Get();
    EXPECT_FALSE(client.enabled()) << "no board ships";
    RunEvents::Get().weeklyRunRecorded.Raise(RunText(700));
    // Neither the raised run nor opening the card may cause a request while no address is set. The
    // five frames give a delayed send the chance to show itself.
    client.Open(2026, 10);
    Step(5);
    EXPECT_TRUE(Server().requests().empty());
    EXPECT_EQ(QueuedScores(), std::vector<int>{700}) << "kept for a board set later";
    EXPECT_EQ(client.statusLine(), "");
    EXPECT_FALSE(client.SetServer("ftp://board.test")) << "only http and https";
    EXPECT_FALSE(client.enabled());
}

TEST_F(BoardClientTest, ARunIsSentWithTheIdentityAndDroppedOnceAccepted) {
    WriteProfile([](PlayerData::Fields& p) { p.previousName = "Trixie\tthe Great and Fast"; });
    PlayerData::Create();
    LogCapture log;
    BoardClient& client = BoardClient::Get();
    ASSERT_TRUE(client.SetServer(std::string(k_Server) + "/"));
    EXPECT_EQ(client.server(), k_Server) << "a trailing slash is dropped";
    Server().Answer("POST", std::string(k_Server) + "/v1/runs", 200,
                    R"({"accepted": true, "rank": 4, "score": 900, "year": 2026, "week": 10})");
    RunEvents::Get().weeklyRunRecorded.Raise(RunText(900));
    ASSERT_EQ(Server().requests().size(), 1u) << "sent at once";
    EXPECT_EQ(QueuedScores(), std::vector<int>{900}) << "kept until the board answers";

    const platform::HttpRequest& post = Server().requests()[0];
    EXPECT_EQ(post.method, "POST");
    const nlohmann::json body = nlohmann::json::parse(post.body);
    // Reads install.json through an object of its own. Had the client sent an identity that it did
    // not keep, LoadOrMake would make another one here and the comparisons would fail.
    InstallIdentity identity;
    ASSERT_TRUE(identity.LoadOrMake());
    EXPECT_EQ(body["install"], identity.id());
    EXPECT_EQ(body["secret"], identity.secret());
    EXPECT_EQ(body["name"], "Trixiethe Great") << "printable, at most 16 characters";
    EXPECT_EQ(body["run"], nlohmann::json::parse(RunText(900)));

    // The answer is handled in this frame, and only then does the run leave the queue and the
    // file. A game that stops before it still has the run for its next start.
    Step(1);
    EXPECT_TRUE(client.queue().empty());
    EXPECT_TRUE(BoardQueue().Load());
    BoardQueue onDisk;
    onDisk.Load();
    EXPECT_TRUE(onDisk.empty()) << "an accepted run leaves the file";
    for (const platform::LogMessage& m : log.Messages()) {
        EXPECT_EQ(m.text.find(identity.secret()), std::string::npos) << m.text;
        EXPECT_EQ(m.text.find(identity.id()), std::string::npos) << m.text;
    }
}

// The status decides, not the text: 403, 413 and 422 drop the run, while 429, 500, 503 and 0,
// which is no HTTP status at all, keep it. The text only fills the line shown for a refusal, and
// an empty body falls back to the number, as in "refused (413)".
TEST_F(BoardClientTest, TheBoardsAnswerDecidesWhetherTheRunWaits) {
    const struct {
        int status;
        const char* body;
        bool kept;
        const char* line;
    } cases[] = {
        {422, R"({"error": "the replay does not match the claim"})", false,
         "Run not counted: the replay does not match the claim"},
        {403, R"({"error": "wrong secret"})", false, "Run not counted: wrong secret"},
        {413, "", false, "Run not counted: refused (413)"},
        {429, R"({"error": "too many runs"})", true, BoardClient::k_OfflineLine},
        {503, R"({"error": "verifier queue full"})", true, BoardClient::k_OfflineLine},
        {500, "oops", true, BoardClient::k_OfflineLine},
        {0, "", true, BoardClient::k_OfflineLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        RestartEngine();
        // Clears what the case before left waiting. The run kept after 429 would otherwise still
        // be in the file for 503, and two runs would be counted instead of one.
        Files::Remove(data.File("board_queue.json"));
        BoardClient& client = BoardClient::Get();
        ASSERT_TRUE(client.SetServer(k_Server));
        Server().Answer("POST", std::string(k_Server) + "/v1/runs", c.status, c.body);
        RunEvents::Get().weeklyRunRecorded.Raise(RunText(c.status + 1));
        Step(1);
        EXPECT_EQ(client.queue().runs().size(), c.kept ? 1u : 0u);
        EXPECT_EQ(client.statusLine(), c.line);
        BoardQueue onDisk;
        onDisk.Load();
        EXPECT_EQ(onDisk.runs().size(), c.kept ? 1u : 0u);
    }
}

TEST_F(BoardClientTest, AWaitingRunIsSentAgainAfterAPauseAndOnTheNextStart) {
    BoardClient* client = &BoardClient::Get();
    ASSERT_TRUE(client->SetServer(k_Server));
    RunEvents::Get().weeklyRunRecorded.Raise(RunText(300));  // no network
    ASSERT_EQ(Server().CountOf("POST", k_Server), 1u);
    // Frames from now until the next try goes out.
    auto framesToNextTry = [&] {
        // The count before the loop marks the tries already made. The returned number includes the
        // frame in which the new post goes out, and -1 after 99999 frames without one fails the
        // comparison instead of hanging the test.
        const std::size_t before = Server().CountOf("POST", k_Server);
        for (int frames = 1; frames < 100000; ++frames) {
            Step(1);
            if (Server().CountOf("POST", k_Server) != before) return frames;
        }
        return -1;
    };
    // Turns the pause from seconds into frames of k_Step seconds each. The tolerance of 2 frames
    // below leaves room for the frame that handles the failure and for rounding.
    const double pause = BoardClient::k_FirstRetrySeconds / k_Step;
    EXPECT_NEAR(framesToNextTry(), pause, 2) << "the first pause";
    EXPECT_NEAR(framesToNextTry(), 2 * pause, 2) << "twice as long after the second failure";
    EXPECT_NEAR(framesToNextTry(), 4 * pause, 2);
    // Lets the failure of the fourth try arrive, so that no post is on its way when Open is
    // called. After one post at once and three retries, Open's post is the fifth, and it does not
    // wait out the pause.
    Step(1);
    client->Open(2026, 10);
    EXPECT_EQ(Server().CountOf("POST", k_Server), 5u) << "opening the card tries at once";
    Step(1);

    // The next start sends what waited, at its first frame.
    RestartEngine();
    Server().Answer("POST", std::string(k_Server) + "/v1/runs", 200, R"({"accepted": true, "rank": 1})");
    client = &BoardClient::Get();
    ASSERT_TRUE(client->SetServer(k_Server));
    EXPECT_EQ(client->queue().runs().size(), 1u);
    // The waiting run was loaded before any frame. This Step posts it and the next one handles the
    // answer, with the request count starting from zero after the restart.
    Step(1);
    EXPECT_EQ(Server().CountOf("POST", k_Server), 1u);
    Step(1);
    EXPECT_TRUE(client->queue().empty());
    EXPECT_EQ(client->statusLine(), "");
}

TEST_F(BoardClientTest, TheCardsReadsGiveTheTopAndTheRank) {
    BoardClient& client = BoardClient::Get();
    ASSERT_TRUE(client.SetServer(k_Server));
    InstallIdentity identity;
    ASSERT_TRUE(identity.LoadOrMake());
    const std::string week = std::string(k_Server) + "/v1/board/2026/10";
    Server().Answer("GET", week + "/top?n=5", 200,
                    R"({"year": 2026, "week": 10, "entries": [
                        {"rank": 1, "name": "Ann\u0007ie", "score": 5000, "distance": 800},
                        {"rank": 2, "name": "Bo", "score": 4200, "distance": 700},
                        "junk", {"rank": "3"},
                        {"rank": 3, "name": "A name far longer than sixteen", "score": 10, "distance": 2}]})");
    Server().Answer("GET", week + "/around/*", 200, R"({"year": 2026, "week": 10, "you": {"rank": 2}, "entries": []})");
    int changes = 0;
    platform::Subscription s = client.changed.Listen([&] { ++changes; });
    client.Open(2026, 10);
    EXPECT_EQ(Server().CountOf("GET", week + "/around/" + identity.id() + "?n=1"), 1u);
    EXPECT_EQ(client.boardWeek(), -1) << "answers come in a later frame";
    Step(1);
    // Open starts two reads and the answer to either may raise changed, so the test asks for at
    // least one call and not for an exact number.
    EXPECT_GE(changes, 1);
    EXPECT_EQ(client.boardYear(), 2026);
    EXPECT_EQ(client.boardWeek(), 10);
    EXPECT_EQ(client.rank(), 2);
    // Of five entries two are left out: "junk" is not an object, and the other has no name and a
    // rank that is text. The three good ones keep their order.
    ASSERT_EQ(client.top().size(), 3u) << "entries that are not entries are skipped";
    EXPECT_EQ(client.top()[0].name, "Annie") << "names shown are printable only";
    EXPECT_EQ(client.top()[1].score, 4200);
    EXPECT_EQ(client.top()[2].name, "A name far longe");
    EXPECT_EQ(client.statusLine(), "");

    // The board gone: one line, and the entries already read stay.
    Server().Clear();
    client.Open(2026, 10);
    Step(1);
    EXPECT_EQ(client.statusLine(), BoardClient::k_UnreachableLine);
    EXPECT_EQ(client.top().size(), 3u);
}

// A full queue pushes out the run on its way; the board's answer for it must
// not take the next run with it.
TEST_F(BoardClientTest, EveryRunIsSentOnceEvenWhenTheQueueOverflowsMidway) {
    BoardClient& client = BoardClient::Get();
    for (int score = 1; score <= 8; ++score) RunEvents::Get().weeklyRunRecorded.Raise(RunText(score));
    Server().Answer("POST", std::string(k_Server) + "/v1/runs", 200, R"({"accepted": true, "rank": 1})");
    ASSERT_TRUE(client.SetServer(k_Server));
    Step(1);  // the first run goes out
    ASSERT_EQ(Server().requests().size(), 1u);
    RunEvents::Get().weeklyRunRecorded.Raise(RunText(9));  // and is pushed out of the queue
    // The queue now holds 2 to 9 while the answer for 1 is still to come. If that answer removed
    // whatever is in front, run 2 would vanish unsent and be missing from the list below. Fifty
    // frames are the limit for sending the remaining eight.
    ASSERT_TRUE(StepUntil([&] { return client.queue().empty(); }, 50));
    std::vector<int> sent;
    for (const platform::HttpRequest& r : Server().requests())
        sent.push_back(nlohmann::json::parse(r.body)["run"]["claimed"]["score"]);
    EXPECT_EQ(sent, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
