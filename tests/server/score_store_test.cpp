// Both stores keep the same board: trust on first use for installs, one
// entry per install per week (its best run), inputs unique per week, and
// the board's order (score, then distance, then earlier acceptance). The
// same cases run on SQLite and on a throw-away PostgreSQL cluster.
#include <gtest/gtest.h>

#include <filesystem>

#include "pg_cluster.h"
#include "server/score_store.h"

namespace {

using namespace server;

std::string Id(char c) { return std::string(32, c); }

// Digest and score are set independently, so a case can repeat the inputs with another result. The
// run text carries the digest, which lets a lookup show that it returned the right run.
NewRun Run(char install, const std::string& name, long long score, long long distance, long long at,
           const std::string& digest, int week = 0) {
    NewRun run;
    run.install = Id(install);
    run.name = name;
    run.year = 2027;
    run.week = week;
    run.score = score;
    run.distance = distance;
    run.coins = 3;
    run.inputsDigest = digest;
    run.runText = "{\"digest\":\"" + digest + "\"}";
    run.acceptedAt = at;
    return run;
}

// Puts rank and name in one string, such as "2:Bob", so a single comparison checks order, ranks
// and length.
std::vector<std::string> Names(const std::vector<BoardEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(std::to_string(e.rank) + ":" + e.name);
    return names;
}

// The blocks share one store and build on each other's rows, so their order matters. `open` is
// called twice and must reach the same data both times.
void ExpectTheBoardsRules(const std::function<std::unique_ptr<ScoreStore>()>& open) {
    auto store = open();
    {
        SCOPED_TRACE("trust on first use");
        EXPECT_EQ(store->CheckInstall(Id('a'), "hash-a", 1), InstallCheck::REGISTERED);
        EXPECT_EQ(store->CheckInstall(Id('a'), "hash-a", 2), InstallCheck::KNOWN);
        EXPECT_EQ(store->CheckInstall(Id('a'), "hash-x", 3), InstallCheck::WRONG_SECRET);
        // Install 'f' is left out on purpose of this list and never gets a run; the last lookup
        // around a player relies on that.
        for (char c : {'b', 'c', 'd', 'e'}) EXPECT_EQ(store->CheckInstall(Id(c), "h", 1), InstallCheck::REGISTERED);
    }
    {
        SCOPED_TRACE("the board's order");
        ASSERT_TRUE(store->Insert(Run('a', "Ann", 100, 50, 10, "000000000000000a")));
        ASSERT_TRUE(store->Insert(Run('b', "Bob", 100, 60, 20, "000000000000000b")));
        ASSERT_TRUE(store->Insert(Run('c', "Cat", 100, 60, 30, "000000000000000c")));
        ASSERT_TRUE(store->Insert(Run('d', "Dan", 200, 10, 40, "000000000000000d")));
        // Dan leads with 200. The other three have 100: Bob and Cat ran 60 against Ann's 50, and
        // Bob was accepted at 20, before Cat at 30.
        EXPECT_EQ(Names(store->Top(2027, 0, 10)), (std::vector<std::string>{"1:Dan", "2:Bob", "3:Cat", "4:Ann"}));
        EXPECT_EQ(Names(store->Top(2027, 0, 2)), (std::vector<std::string>{"1:Dan", "2:Bob"}));
        EXPECT_TRUE(store->Top(2027, 1, 10).empty());
    }
    {
        SCOPED_TRACE("one entry per install: its best");
        // Score is compared first, so 90 loses to Ann's 100 although the distance is 500 against
        // 50. The run is still accepted, but the entry keeps its old name too.
        ASSERT_TRUE(store->Insert(Run('a', "Ann again", 90, 500, 50, "00000000000000a2")));
        EXPECT_EQ(Names(store->Top(2027, 0, 10)), (std::vector<std::string>{"1:Dan", "2:Bob", "3:Cat", "4:Ann"}));
        // The same score as its best but farther is better too.
        ASSERT_TRUE(store->Insert(Run('a', "Ann far", 100, 70, 60, "00000000000000a3")));
        // Ann's 100 with 70 now beats the 60 of Bob and Cat, and the entry shows the name sent
        // with that better run.
        EXPECT_EQ(Names(store->Top(2027, 0, 10)),
                  (std::vector<std::string>{"1:Dan", "2:Ann far", "3:Bob", "4:Cat"}));
        const auto top = store->Top(2027, 0, 10);
        EXPECT_EQ(top[1].score, 100);
        EXPECT_EQ(top[1].distance, 70);
        EXPECT_EQ(top[1].install, Id('a'));
    }
    {
        SCOPED_TRACE("inputs unique per week");
        // This is Dan's digest from another install. With 999 the run would top the board, so a
        // store that let it in would show at once.
        EXPECT_FALSE(store->Insert(Run('e', "Eve", 999, 1, 70, "000000000000000d")));
        EXPECT_EQ(store->Top(2027, 0, 10).size(), 4u) << "the refused run left no entry";
        const auto found = store->FindByDigest(2027, 0, "000000000000000d");
        ASSERT_TRUE(found);
        EXPECT_EQ(found->install, Id('d'));
        EXPECT_EQ(found->score, 200);
        EXPECT_EQ(found->runText, "{\"digest\":\"000000000000000d\"}");
        EXPECT_FALSE(store->FindByDigest(2027, 1, "000000000000000d"));
        // The same digest is accepted here because uniqueness is kept per week.
        EXPECT_TRUE(store->Insert(Run('e', "Eve", 5, 1, 80, "000000000000000d", 1))) << "another week's board";
        EXPECT_EQ(Names(store->Top(2027, 1, 10)), (std::vector<std::string>{"1:Eve"}));
    }
    {
        SCOPED_TRACE("around a player");
        // A score of 1 puts Eve fifth, which gives the windows below a last place to run into.
        ASSERT_TRUE(store->Insert(Run('e', "Eve", 1, 1, 90, "000000000000000e")));
        std::optional<BoardEntry> you;
        // The number is how many neighbours to show on each side: Bob is third, so 1 gives ranks 2
        // to 4.
        EXPECT_EQ(Names(store->Around(2027, 0, Id('b'), 1, you)), (std::vector<std::string>{"2:Ann far", "3:Bob", "4:Cat"}));
        ASSERT_TRUE(you);
        EXPECT_EQ(you->rank, 3);
        EXPECT_EQ(you->name, "Bob");
        // Nobody stands above Dan, and the window is cut there rather than made up with more
        // entries from below.
        EXPECT_EQ(Names(store->Around(2027, 0, Id('d'), 2, you)), (std::vector<std::string>{"1:Dan", "2:Ann far", "3:Bob"}));
        EXPECT_EQ(you->rank, 1);
        // Cat ties Bob on score and distance: the earlier acceptance ranks above.
        EXPECT_EQ(Names(store->Around(2027, 0, Id('c'), 1, you)), (std::vector<std::string>{"3:Bob", "4:Cat", "5:Eve"}));
        EXPECT_EQ(you->rank, 4);
        EXPECT_EQ(Names(store->Around(2027, 0, Id('e'), 1, you)), (std::vector<std::string>{"4:Cat", "5:Eve"}));
        EXPECT_EQ(you->rank, 5);
        // Without a run to centre on, the answer is the top 2 entries. `you` still holds Eve from
        // the call before, so this also checks that it gets cleared.
        EXPECT_EQ(Names(store->Around(2027, 0, Id('f'), 2, you)), (std::vector<std::string>{"1:Dan", "2:Ann far"}));
        EXPECT_FALSE(you) << "an install with no run this week";
    }
    {
        SCOPED_TRACE("kept when opened again");
        // The first store is closed before the second opens, so what follows can't come from the
        // old object's memory.
        store.reset();
        auto again = open();
        EXPECT_EQ(again->CheckInstall(Id('a'), "hash-a", 4), InstallCheck::KNOWN);
        // Seven runs were accepted for week 0, three of them Ann's, which leaves five entries.
        EXPECT_EQ(again->Top(2027, 0, 10).size(), 5u);
    }
}

TEST(ScoreStore, SqliteKeepsTheBoard) {
    char pattern[] = "/tmp/runner-store-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::string file = std::string(pattern) + "/scores.sqlite";
    // Each call opens the same file. A failed ASSERT inside returns only from the helper, so the
    // folder is still removed below.
    ExpectTheBoardsRules([&] { return OpenStore(file); });
    std::filesystem::remove_all(pattern);
}

TEST(ScoreStore, PostgresKeepsTheBoard) {
    server_testing::PgCluster cluster;
    if (!cluster.running()) GTEST_SKIP() << "PostgreSQL tests skipped: " << cluster.why();
    // The cluster keeps running between the two opens and outlives both stores, as it is declared
    // before them.
    ExpectTheBoardsRules([&] { return OpenStore(cluster.url()); });
}

}  // namespace
