// The board's HTTP API over 127.0.0.1, with the fake verifier: a run is
// stored only when its replay reproduces the claim; forged, replayed and
// out-of-bounds submissions are refused with their reason; resubmission is
// idempotent; the limits (rate, queue, time, memory) answer as documented.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "board_fixture.h"
#include "pg_cluster.h"
#include "server/score_store.h"

namespace {

using namespace server_testing;
using nlohmann::json;

// Never throws: a request that got no answer gives a null value, and a body that is not JSON gives
// a discarded one. is_object() is false for both, so callers can test the result without checking
// the transport first.
json Parse(const httplib::Result& r) { return r ? json::parse(r->body, nullptr, false) : json(); }

// Falls back to "(none)" when the answer is missing, is not an object or carries no string under
// "error". A test that searches the reason for a phrase then fails with a readable message instead
// of a json exception.
std::string Reason(const httplib::Result& r) {
    const auto body = Parse(r);
    return body.is_object() && body.contains("error") && body["error"].is_string() ? body["error"].get<std::string>()
                                                                                     : std::string("(none)");
}

// Shared by the tests of both databases, so both must give the same ranks and the same order. It
// needs an empty board, because the first run is expected at rank 1 and the reads compare whole
// answers.
void ExpectSubmitAndRead(BoardFixture& board) {
    auto r = board.Post(Body(Install('1'), "Ann", FakeRun(1200, 340, 17)));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(r->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(Parse(r), (json{{"accepted", true}, {"rank", 1}, {"score", 1200}, {"year", 2027}, {"week", 0}}));
    // Score is compared before distance: Bob's 1500 beats Ann's 1200 although his 300 units are
    // fewer than her 340. Ann moves down to rank 2.
    r = board.Post(Body(Install('2'), "Bob", FakeRun(1500, 300, 9)));
    ASSERT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(Parse(r)["rank"], 1);
    // The last argument differs from Ann's (18, not 17) to make this a run of its own. An
    // identical run from a second install would be refused as a replayed submission.
    r = board.Post(Body(Install('3'), "Cat", FakeRun(1200, 340, 18)));  // a tie on score and distance: later ranks below
    ASSERT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(Parse(r)["rank"], 3);
    // Last week's run from somewhere still in 31 December.
    r = board.Post(Body(Install('4'), "Dee", FakeRun(50, 5, 1, 2026, 52)));
    ASSERT_EQ(r->status, 200) << r->body;

    // Dee's run was accepted for week 52 of 2026, so it must not show up here. The comparison is
    // exact: an additional field in an entry, such as the install, would fail it too.
    r = board.Get("/v1/board/2027/0/top?n=10");
    ASSERT_EQ(r->status, 200);
    EXPECT_EQ(Parse(r), (json{{"year", 2027},
                              {"week", 0},
                              {"entries",
                               {{{"rank", 1}, {"name", "Bob"}, {"score", 1500}, {"distance", 300}},
                                {{"rank", 2}, {"name", "Ann"}, {"score", 1200}, {"distance", 340}},
                                {{"rank", 3}, {"name", "Cat"}, {"score", 1200}, {"distance", 340}}}}}));
    EXPECT_EQ(Parse(board.Get("/v1/board/2027/0/top?n=1"))["entries"].size(), 1u);
    // One neighbour on each side is asked for, but Cat is last at rank 3. Only Ann above her and
    // Cat herself come back, hence two entries and not three.
    r = board.Get("/v1/board/2027/0/around/" + Install('3') + "?n=1");
    ASSERT_EQ(r->status, 200);
    const auto around = Parse(r);
    EXPECT_EQ(around["you"], (json{{"rank", 3}, {"name", "Cat"}, {"score", 1200}, {"distance", 340}}));
    ASSERT_EQ(around["entries"].size(), 2u);
    EXPECT_EQ(around["entries"][0]["name"], "Ann");
    // An install with no run in that week is not an error; "you" is null.
    r = board.Get("/v1/board/2027/0/around/" + Install('9'));
    EXPECT_TRUE(Parse(r)["you"].is_null());
    EXPECT_EQ(Parse(board.Get("/v1/board/2026/52/top"))["entries"][0]["name"], "Dee");
    EXPECT_EQ(Parse(board.Get("/v1/health")), (json{{"ok", true}, {"version", "1.0.0"}}));
}

TEST(BoardApi, StoresVerifiedRunsAndReadsThemBackInOrder) {
    BoardFixture board(BoardFixture::Config());
    ExpectSubmitAndRead(board);
}

TEST(BoardApi, StoresVerifiedRunsInPostgres) {
    // Declared before the board so that it is destroyed after it: the server lets go of its
    // database before the cluster goes away.
    PgCluster cluster;
    // A machine where the cluster cannot start reports the test as skipped, with the cause, and
    // not as failed.
    if (!cluster.running()) GTEST_SKIP() << "PostgreSQL tests skipped: " << cluster.why();
    BoardFixture board(BoardFixture::Config(), cluster.url());
    ExpectSubmitAndRead(board);
}

// The genuine run goes in first for two reasons: the replayed and wrong-secret cases need
// something stored to collide with, and the final read can show that no refused submission added
// or changed a row.
TEST(BoardApi, RefusesForgedAndOutOfBoundsSubmissions) {
    BoardFixture board(BoardFixture::Config());
    const auto genuine = FakeRun(1200, 340, 17);
    ASSERT_EQ(board.Post(Body(Install('1'), "Ann", genuine))->status, 200);

    // Each edit changes one thing in a copy of the genuine run and leaves its checksum as it was.
    // The expected refusal is the replay's: the inputs still give 1200, not the claimed 9999.
    // Editing the inputs tests the same comparison from the other side.
    auto editedScore = genuine;
    editedScore["claimed"]["score"] = 9999;
    auto editedInputs = genuine;
    editedInputs["inputs"]["coins"] = 40;
    auto editedDistance = genuine;
    editedDistance["claimed"]["distance"] = 341;
    // The week just before the current one is still accepted (2026/52 in the helper above), so the
    // refused ones are a week ahead, 2027/1, and one long past, 2026/40.
    auto otherWeek = FakeRun(1200, 340, 17, 2027, 1);
    auto longAgo = FakeRun(1200, 340, 17, 2026, 40);
    auto badChecksum = genuine;
    badChecksum["checksum"] = "0123456789abcdef";
    auto otherVersion = genuine;
    otherVersion["version"] = "0.9.0";
    // Install 1 is already known from the genuine run. The run sent here is a new one, so the
    // secret is the only thing that can be refused, and it answers 403 where the other cases of
    // bad content answer 422.
    auto wrongSecret = Body(Install('1'), "Ann", FakeRun(10, 1, 1));
    wrongSecret["secret"] = std::string(64, 'f');
    auto badName = Body(Install('5'), "Ann\x07", FakeRun(10, 1, 1));
    std::string oversize = Body(Install('6'), "Big", FakeRun(10, 1, 1)).dump();
    // The padding goes in before the closing brace, so the body stays valid JSON and only its size
    // is wrong. The 262144 filler characters alone make 256 KB, and the rest of the body takes it
    // past the limit.
    oversize.insert(oversize.size() - 1, ",\"pad\":\"" + std::string(256 * 1024, 'x') + "\"");

    struct Case {
        const char* what;
        std::string body;
        int status;
        const char* reason;
    };
    // The reasons are fragments looked up inside the answer's text, so the wording around them may
    // change. Bodies are kept as raw strings because the last one cannot be built as a json value.
    const Case cases[] = {
        {"edited score", Body(Install('2'), "Bob", editedScore).dump(), 422, "replay does not match the claim"},
        {"edited distance", Body(Install('2'), "Bob", editedDistance).dump(), 422, "replay does not match"},
        {"edited inputs", Body(Install('2'), "Bob", editedInputs).dump(), 422, "replay does not match"},
        {"next week's seed", Body(Install('2'), "Bob", otherWeek).dump(), 422, "week not current"},
        {"an old week's seed", Body(Install('2'), "Bob", longAgo).dump(), 422, "week not current"},
        {"a replayed submission", Body(Install('2'), "Bob", genuine).dump(), 422, "another install"},
        {"bad checksum", Body(Install('2'), "Bob", badChecksum).dump(), 422, "bad checksum"},
        {"another version", Body(Install('2'), "Bob", otherVersion).dump(), 422, "other version"},
        {"wrong secret", wrongSecret.dump(), 403, "wrong secret"},
        {"bad name", badName.dump(), 422, "bad name"},
        {"oversize", oversize, 413, "256 KB"},
        {"not JSON", "{\"install\": ", 422, "malformed"},
    };
    for (const auto& c : cases) {
        // A client for each case: a connection the server closes after a refusal, as it may for
        // the oversize body, cannot disturb the next case.
        httplib::Client client("127.0.0.1", board.port());
        const auto answer = client.Post("/v1/runs", c.body, "application/json");
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->status, c.status) << c.what << ": " << answer->body;
        EXPECT_NE(Reason(answer).find(c.reason), std::string::npos) << c.what << ": " << Reason(answer);
    }
    // Only the genuine run is on the board.
    const auto top = Parse(board.Get("/v1/board/2027/0/top"));
    ASSERT_EQ(top["entries"].size(), 1u);
    EXPECT_EQ(top["entries"][0]["name"], "Ann");
    EXPECT_EQ(top["entries"][0]["score"], 1200);

    struct Read {
        std::string path;
        int status;
    };
    // Pins both sides of the limits: a top list takes n up to 100 and refuses 0 and 101, and the
    // list around an install refuses 51. A number out of range is a 400, while a malformed install
    // or an unknown path is a 404.
    for (const auto& read : {Read{"/v1/board/2027/0/top?n=0", 400}, Read{"/v1/board/2027/0/top?n=101", 400},
                             Read{"/v1/board/2027/0/top?n=100", 200}, Read{"/v1/board/2027/0/top?n=x", 400},
                             Read{"/v1/board/2027/53/top", 400}, Read{"/v1/board/2027/0/around/" + Install('1') + "?n=51", 400},
                             Read{"/v1/board/2027/0/around/ABC", 404}, Read{"/v1/nothing", 404}}) {
        const auto r = board.Get(read.path);
        ASSERT_TRUE(r) << read.path;
        EXPECT_EQ(r->status, read.status) << read.path;
        EXPECT_TRUE(Parse(r).is_object()) << read.path << " answers JSON";
    }
}

// A client that lost the first answer can send the run again. The whole answer is compared, rank
// included; Bob's 800 in between lands below Ann's 1200, so her rank is 1 before and after.
TEST(BoardApi, ResubmittingTheSameRunGetsTheSameAnswer) {
    BoardFixture board(BoardFixture::Config());
    const auto body = Body(Install('1'), "Ann", FakeRun(1200, 340, 17));
    const auto first = board.Post(body);
    ASSERT_EQ(first->status, 200) << first->body;
    ASSERT_EQ(board.Post(Body(Install('2'), "Bob", FakeRun(800, 100, 2)))->status, 200);
    for (int i = 0; i < 2; ++i) {
        const auto again = board.Post(body);
        ASSERT_EQ(again->status, 200) << again->body;
        EXPECT_EQ(Parse(again), Parse(first));
    }
    EXPECT_EQ(Parse(board.Get("/v1/board/2027/0/top"))["entries"].size(), 2u) << "no second row for the same run";
}

TEST(BoardApi, APageOnAnAllowedOriginMayCallFromABrowserAndNoOtherMay) {
    auto config = BoardFixture::Config();
    config.allowedOrigins = {"https://game.example"};
    BoardFixture board(config);
    httplib::Client client("127.0.0.1", board.port());
    // Sends what a browser sends by itself before a cross-origin POST with a JSON body; the POST
    // follows only if this answer permits it.
    const auto preflight = [&](const char* origin) {
        return client.Options("/v1/runs", {{"Origin", origin},
                                           {"Access-Control-Request-Method", "POST"},
                                           {"Access-Control-Request-Headers", "content-type"}});
    };
    const auto asked = preflight("https://game.example");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->status, 204);
    EXPECT_EQ(asked->get_header_value("Access-Control-Allow-Origin"), "https://game.example");
    EXPECT_NE(asked->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
    EXPECT_EQ(asked->get_header_value("Access-Control-Allow-Headers"), "Content-Type");
    EXPECT_FALSE(asked->has_header("Access-Control-Allow-Credentials"));

    // This origin begins with the allowed one, so a check by prefix would let it in. Origins have
    // to match as a whole.
    const auto stranger = preflight("https://game.example.evil");
    ASSERT_TRUE(stranger);
    EXPECT_EQ(stranger->status, 403);
    EXPECT_FALSE(stranger->has_header("Access-Control-Allow-Origin"));

    // The answers themselves, refusals too: a page must read why a run was refused to drop it.
    const httplib::Headers fromGame = {{"Origin", "https://game.example"}};
    const auto stored = client.Post("/v1/runs", fromGame, Body(Install('1'), "Ann", FakeRun(10, 1, 1)).dump(),
                                    "application/json");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, 200);
    EXPECT_EQ(stored->get_header_value("Access-Control-Allow-Origin"), "https://game.example");
    // Tells caches that the answer depends on the asking origin; otherwise a copy stored for one
    // origin could be served to another.
    EXPECT_EQ(stored->get_header_value("Vary"), "Origin");
    const auto refused = client.Post("/v1/runs", fromGame, "{}", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_GE(refused->status, 400);
    EXPECT_EQ(refused->get_header_value("Access-Control-Allow-Origin"), "https://game.example");
    const auto lost = client.Get("/v1/nowhere", fromGame);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->status, 404);
    EXPECT_EQ(lost->get_header_value("Access-Control-Allow-Origin"), "https://game.example");
    // The browser enforces the rule, not the server: the read succeeds, but without the header a
    // page on that origin cannot see the answer.
    const auto read = client.Get("/v1/board/2027/0/top", {{"Origin", "https://other.example"}});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, 200) << "a read without a browser is still answered";
    EXPECT_FALSE(read->has_header("Access-Control-Allow-Origin"));

    // Without a list, no page elsewhere is named at all.
    BoardFixture closed(BoardFixture::Config());
    httplib::Client closedClient("127.0.0.1", closed.port());
    const auto none = closedClient.Get("/v1/board/2027/0/top", fromGame);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->has_header("Access-Control-Allow-Origin"));
    // With no list the answer is the same for every origin, so caches need no hint either.
    EXPECT_FALSE(none->has_header("Vary"));
}

// Refill is one a minute, too slow to matter within the test, so the bursts alone decide. All
// posts come from one address, which lets the two limits be told apart by the reason given.
TEST(BoardApi, RateLimitsPerInstallAndPerAddress) {
    auto config = BoardFixture::Config();
    config.installPerMinute = 1;
    config.installBurst = 2;
    config.addressPerMinute = 1;
    config.addressBurst = 4;
    BoardFixture board(config);
    EXPECT_EQ(board.Post(Body(Install('1'), "Ann", FakeRun(10, 1, 1)))->status, 200);
    EXPECT_EQ(board.Post(Body(Install('1'), "Ann", FakeRun(20, 1, 1)))->status, 200);
    const auto third = board.Post(Body(Install('1'), "Ann", FakeRun(30, 1, 1)));
    EXPECT_EQ(third->status, 429);
    EXPECT_NE(Reason(third).find("install"), std::string::npos);
    EXPECT_EQ(board.Post(Body(Install('2'), "Bob", FakeRun(40, 1, 1)))->status, 200) << "another install";
    // Ann's refused third post counts against the address as well: two stored, one refused and
    // Bob's make four, so Cat's is the fifth. Without that count hers would be the fourth and
    // pass.
    const auto fifth = board.Post(Body(Install('3'), "Cat", FakeRun(50, 1, 1)));
    EXPECT_EQ(fifth->status, 429) << "the address's fifth in a burst of four";
    EXPECT_NE(Reason(fifth).find("address"), std::string::npos);

    auto reads = BoardFixture::Config();
    reads.readsPerMinute = 1;
    reads.readsBurst = 3;
    BoardFixture readBoard(reads);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(readBoard.Get("/v1/board/2027/0/top")->status, 200);
    EXPECT_EQ(readBoard.Get("/v1/board/2027/0/top")->status, 429);
}

// Posts are sent one after another to a single worker, so each later answer also shows that the
// verification stopped before it gave the worker back.
TEST(BoardApi, VerificationIsBoundedInTimeMemoryAndQueue) {
    auto config = BoardFixture::Config();
    config.verifySeconds = 1;
    config.verifyMemoryMb = 256;
    config.workers = 1;
    config.queueLength = 1;
    BoardFixture board(config);

    auto slow = FakeRun(10, 1, 1);
    // Three seconds against a limit of one. The run takes the blame with a 422, whereas running
    // out of memory below is answered as the server's own failure, 500.
    slow["sleepSeconds"] = 3;
    const auto timedOut = board.Post(Body(Install('1'), "Ann", slow));
    EXPECT_EQ(timedOut->status, 422);
    EXPECT_NE(Reason(timedOut).find("longer than 1 s"), std::string::npos) << Reason(timedOut);

    auto greedy = FakeRun(10, 1, 1);
    greedy["allocateMb"] = 512;
    const auto outOfMemory = board.Post(Body(Install('2'), "Bob", greedy));
    EXPECT_EQ(outOfMemory->status, 500) << outOfMemory->body;
    // Same install, well under the 256 MB limit: the failure before it blocks neither the install
    // nor the worker. The score of 11 makes it a different run from the greedy one.
    auto modest = FakeRun(11, 1, 1);
    modest["allocateMb"] = 16;
    EXPECT_EQ(board.Post(Body(Install('2'), "Bob", modest))->status, 200);
}

}  // namespace

namespace {

TEST(BoardApi, BoardReadsGoToTheReadDatabase) {
    // mkdtemp writes the generated name over the X's, so this must be a writable array and not a
    // pointer to a literal. Afterwards it holds the directory's real path, used for the file and
    // for the removal.
    char pattern[] = "/tmp/runner-replica-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::string replica = std::string(pattern) + "/replica.sqlite";
    {
        // What the replica holds: one entry the primary never saw.
        auto store = server::OpenStore(replica);
        store->CheckInstall(Install('7'), "h", 1);
        // The week is left at its default, and the read below finds the entry under week 0.
        server::NewRun run;
        run.install = Install('7');
        run.name = "Replica";
        run.year = 2027;
        run.score = 77;
        run.inputsDigest = "0000000000000077";
        run.runText = "{}";
        ASSERT_TRUE(store->Insert(run));
    }
    auto config = BoardFixture::Config();
    config.readDb = replica;
    {
        // The inner scope shuts the server down, and with it its hold on the replica file, before
        // the directory is removed.
        BoardFixture board(config);
        const auto accepted = board.Post(Body(Install('1'), "Ann", FakeRun(1200, 340, 17)));
        ASSERT_EQ(accepted->status, 200) << accepted->body;
        EXPECT_EQ(Parse(accepted)["rank"], 1) << "the answer's rank comes from the primary, which has the run";
        const auto top = Parse(board.Get("/v1/board/2027/0/top"));
        // Nothing copies runs between the two databases here, so Ann's accepted run must be
        // absent. Seeing only the replica's entry proves that the read did not touch the primary.
        ASSERT_EQ(top["entries"].size(), 1u);
        EXPECT_EQ(top["entries"][0]["name"], "Replica");
    }
    std::filesystem::remove_all(pattern);
}

}  // namespace
