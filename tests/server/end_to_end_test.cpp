// The whole chain with the real game: runner-server started as its own
// process on 127.0.0.1 (with SQLite, then with a throw-away PostgreSQL
// cluster) replays with the real `runner --verify-run`; the bot records two
// weekly runs of today's track (`runner --headless --autoplay --weekly-run`,
// two seeds of a bot that misses some obstacles, so the runs differ), the
// second in the browser build's core under node when RUNNER_NODE_JS names it; both are accepted and read back in board order, and forged
// submissions (checksums made good again, so the replay is what catches
// them) are refused with their reasons. Bounded: two recordings and a dozen
// submissions a store, each replay limited by the server.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "pg_cluster.h"

namespace {

using nlohmann::json;

// Runs a command (a list, no shell) to its end; its exit status, or -1.
int RunToEnd(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// runner-server as a child process; stopped with SIGTERM when this goes.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& db) {
        int out[2];
        if (pipe(out) != 0) return;
        std::vector<std::string> args = {RUNNER_SERVER_BINARY, "--listen", "127.0.0.1:0", "--db", db,
                                         "--verifier", RUNNER_BINARY, "--assets", RUNNER_ASSETS_DIR,
                                         "--workers", "2", "--verify-seconds", "60"};
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizers reserve more address space than any limit would let through.
        args.insert(args.end(), {"--verify-memory-mb", "0"});
#endif
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        m_Pid = fork();
        if (m_Pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        // The first line says where it listens: "runner-server 1.0.0 listening on 127.0.0.1:PORT".
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        m_Output = out[0];
        const auto colon = line.rfind(':');
        if (line.find("listening on 127.0.0.1:") != std::string::npos && colon != std::string::npos)
            m_Port = std::stoi(line.substr(colon + 1));
    }
    ~ServerProcess() {
        if (m_Pid > 0) {
            kill(m_Pid, SIGTERM);
            int status = 0;
            waitpid(m_Pid, &status, 0);
        }
        if (m_Output >= 0) close(m_Output);
    }
    int port() const { return m_Port; }

private:
    pid_t m_Pid = -1;
    int m_Output = -1;
    int m_Port = -1;
};

std::string TodayUtc() {
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day date{today};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::string Fnv1a64(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

// The run with its checksum made good again after an edit.
json Resealed(json run) {
    run.erase("checksum");
    run["checksum"] = Fnv1a64(run.dump());
    return run;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/runner-e2e-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        m_Folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }

    // The bot's weekly run of today's track; a bot missing some obstacles, each seed its own misses.
    // With `nodeRunner` (the browser build's headless core, runner_node.js) it plays under node.
    json Record(const std::string& seed, const std::string& nodeRunner = {}) {
        const std::string file = m_Folder + "/run-" + seed + ".json";
        std::vector<std::string> command = {RUNNER_BINARY};
        if (!nodeRunner.empty()) command = {"/usr/bin/env", "node", "--no-experimental-fetch", nodeRunner};
        command.insert(command.end(), {"--headless", "--autoplay", "--weekly-run", file, "--date", TodayUtc(), "--seed",
                                       seed, "--bot-misses", "0.3", "--seconds", "900", "--assets", RUNNER_ASSETS_DIR});
        EXPECT_EQ(RunToEnd(command), 0) << (nodeRunner.empty() ? "native" : "node") << " recording";
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return json::parse(text, nullptr, false);
    }

    void PlaySubmitAndRead(const std::string& db);

    std::string m_Folder;
};

json Body(char install, const std::string& name, const json& run) {
    return {{"install", std::string(32, install)}, {"secret", std::string(64, install)}, {"name", name}, {"run", run}};
}

void EndToEnd::PlaySubmitAndRead(const std::string& db) {
    // The second run comes from the browser build's core under node when
    // RUNNER_NODE_JS names it (scripts/test does, after the browser build);
    // otherwise both are native, with two seeds.
    const char* node = std::getenv("RUNNER_NODE_JS");
    const json first = Record("1");
    const json second = Record("2", node && *node ? node : "");
    std::printf("[ e2e ] second run recorded %s\n", node && *node ? "in node (browser build)" : "natively");
    ASSERT_TRUE(first.is_object() && second.is_object()) << "the bot wrote its runs";
    ASSERT_NE(first["inputs"], second["inputs"]) << "two different runs";

    ServerProcess server(db);
    ASSERT_GT(server.port(), 0) << "runner-server said where it listens";
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(120, 0);
    const auto post = [&](const json& body) { return client.Post("/v1/runs", body.dump(), "application/json"); };

    const auto a = post(Body('a', "Ann", first));
    ASSERT_TRUE(a);
    const int year = first["year"];
    const int week = first["week"];
    const std::string board = "/v1/board/" + std::to_string(year) + "/" + std::to_string(week);

    auto editedScore = first;
    editedScore["claimed"]["score"] = first["claimed"]["score"].get<long long>() + 1000;
    auto editedInputs = first;
    // Every lane change the other way: the claim kept, the play quite another.
    std::string mirrored = first["inputs"];
    for (char& c : mirrored) c = c == 'L' ? 'R' : c == 'R' ? 'L' : c;
    editedInputs["inputs"] = mirrored;
    auto otherWeek = first;
    otherWeek["week"] = (week + 2) % 52;
    auto wrongSecret = Body('a', "Ann", second);
    wrongSecret["secret"] = std::string(64, 'f');
    auto oversize = Body('c', "Big", first);
    oversize["pad"] = std::string(300 * 1024, 'x');
    struct Case {
        const char* what;
        json body;
        int status;
        const char* reason;
    };
    const Case cases[] = {
        {"edited score", Body('c', "Cat", Resealed(editedScore)), 422, "replay does not match the claim"},
        {"edited inputs", Body('c', "Cat", Resealed(editedInputs)), 422, "replay does not match the claim"},
        {"another week's seed", Body('c', "Cat", Resealed(otherWeek)), 422, "week not current"},
        {"edited without a new checksum", Body('c', "Cat", editedScore), 422, "checksum"},
        {"wrong secret", wrongSecret, 403, "wrong secret"},
        {"oversize", oversize, 413, "256 KB"},
        {"bad name", Body('c', std::string(17, 'n'), first), 422, "bad name"},
    };
    for (const auto& c : cases) {
        const auto r = post(c.body);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->status, c.status) << c.what << ": " << r->body;
        EXPECT_NE(r->body.find(c.reason), std::string::npos) << c.what << ": " << r->body;
    }

    ASSERT_EQ(a->status, 200) << a->body;
    const auto b = post(Body('b', "Bob", second));
    ASSERT_TRUE(b);
    ASSERT_EQ(b->status, 200) << b->body;
    EXPECT_EQ(json::parse(a->body)["score"], first["claimed"]["score"]);
    EXPECT_EQ(json::parse(b->body)["score"], second["claimed"]["score"]);

    const auto top = client.Get((board + "/top?n=10").c_str());
    ASSERT_TRUE(top);
    ASSERT_EQ(top->status, 200);
    const auto entries = json::parse(top->body)["entries"];
    ASSERT_EQ(entries.size(), 2u);
    const bool annFirst = first["claimed"]["score"] > second["claimed"]["score"] ||
                          (first["claimed"]["score"] == second["claimed"]["score"] &&
                           first["claimed"]["distance"] >= second["claimed"]["distance"]);
    EXPECT_EQ(entries[0]["name"], annFirst ? "Ann" : "Bob");
    EXPECT_EQ(entries[1]["name"], annFirst ? "Bob" : "Ann");
    EXPECT_EQ(entries[0]["rank"], 1);
    EXPECT_EQ(entries[1]["rank"], 2);
    EXPECT_EQ(entries[annFirst ? 0 : 1]["distance"], first["claimed"]["distance"]);

    const auto replayed = post(Body('c', "Cat", first));
    ASSERT_TRUE(replayed);
    EXPECT_EQ(replayed->status, 422);
    EXPECT_NE(replayed->body.find("another install"), std::string::npos) << replayed->body;
    const auto again = post(Body('a', "Ann", first));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200) << "resubmitting: the same answer";
    EXPECT_EQ(json::parse(again->body), json::parse(a->body));
    const auto still = client.Get((board + "/top").c_str());
    EXPECT_EQ(json::parse(still->body)["entries"].size(), 2u) << "nothing forged reached the board";
}

TEST_F(EndToEnd, BotRunsVerifiedWithSqlite) { PlaySubmitAndRead(m_Folder + "/scores.sqlite"); }

TEST_F(EndToEnd, BotRunsVerifiedWithPostgres) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitized game replays ten times slower (two minutes a store); the
    // sanitized server meets PostgreSQL in server_tests, the chain here with SQLite.
    GTEST_SKIP() << "the PostgreSQL chain runs in the release and ci builds, not under the sanitizers";
#endif
    server_testing::PgCluster cluster;
    if (!cluster.running()) GTEST_SKIP() << "PostgreSQL tests skipped: " << cluster.why();
    PlaySubmitAndRead(cluster.url());
}

}  // namespace
