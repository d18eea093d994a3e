// The online board over a real network: the desktop's transport (libcurl on
// its worker thread) against a tiny board served on 127.0.0.1 by cpp-httplib
// in this process. The transport hands over statuses and bodies whole, keeps
// answers within their bound and reports a closed port as no answer; and a
// recorded weekly run goes from the game's queue to the board with the
// install's identity, and comes back as the week's top and the player's rank.
// Every wait is bounded by a count of frames, each a few milliseconds long.
#include <gtest/gtest.h>

#ifdef RUNNER_HAS_HTTPLIB

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "character/run_events.h"
#include "platform/net/curl_http.h"
#include "platform/net/http.h"
#include "progress/board_client.h"
#include "progress/install_identity.h"
#include "support/game_fixture.h"

using namespace game;
using nlohmann::json;
using platform::Http;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {

// A board of one week in memory, answering as the real server's API does.
class LocalBoard {
public:
    LocalBoard() {
        m_Server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"ok":true})", "application/json");
        });
        // Sends back the body and Content-Type it received. The test sets no type on its request,
        // so the type in the answer is the one the transport supplied.
        m_Server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(json{{"body", req.body}, {"type", req.get_header_value("Content-Type")}}.dump(),
                            "application/json");
        });
        // 101 bytes, one more than the smaller of the two bounds the test uses: a bound of 101
        // takes the answer whole, 100 refuses it.
        m_Server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(101, 'x'), "text/plain");
        });
        m_Server.Get("/busy", [](const httplib::Request&, httplib::Response& res) {
            res.status = 503;
            res.set_content(R"({"error":"verifier queue full"})", "application/json");
        });
        // Keeps the posted body for posted() and makes it the board's single entry. The rank is 1
        // whatever the score, and a second post replaces the first.
        m_Server.Post("/v1/runs", [this](const httplib::Request& req, httplib::Response& res) {
            const json body = json::parse(req.body, nullptr, false);
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Posted = body;
            const json& run = body["run"];
            m_Entry = {{"rank", 1}, {"name", body["name"]}, {"score", run["claimed"]["score"]},
                       {"distance", run["claimed"]["distance"]}};
            m_Install = body["install"];
            res.set_content(json{{"accepted", true}, {"rank", 1}, {"score", run["claimed"]["score"]},
                                 {"year", run["year"]}, {"week", run["week"]}}
                                .dump(),
                            "application/json");
        });
        // The path is fixed to week 10 of 2026, so a run of another week would be stored but its
        // board not found. Until a run is posted, m_Entry is null and the list stays empty.
        m_Server.Get(R"(/v1/board/2026/10/top)", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m_Mutex);
            json entries = json::array();
            if (!m_Entry.is_null()) entries.push_back(m_Entry);
            res.set_content(json{{"year", 2026}, {"week", 10}, {"entries", entries}}.dump(), "application/json");
        });
        // The captured hex digits are the install asked about. "you" is null unless that same
        // install has posted, so a rank comes back only when the game posts and asks under one
        // identity.
        m_Server.Get(R"(/v1/board/2026/10/around/([0-9a-f]+))", [this](const httplib::Request& req,
                                                                        httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m_Mutex);
            const bool known = !m_Install.empty() && req.matches[1] == m_Install;
            res.set_content(json{{"year", 2026}, {"week", 10}, {"you", known ? m_Entry : json()}, {"entries", json::array()}}
                                .dump(),
                            "application/json");
        });
        // The system picks a free port, so parallel test runs don't collide. Binding here, before
        // the thread starts, means url() is right as soon as the board is built.
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        // Bound already: connections made before the thread listens wait in the socket's backlog.
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
    }
    // stop() makes listen_after_bind() return, which lets join() finish; destroying a thread that
    // is still joinable would end the process.
    ~LocalBoard() {
        m_Server.stop();
        m_Thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_Port); }
    // Returns a copy made under the lock, because the handlers write m_Posted on the server's
    // threads while the test reads on its own.
    json posted() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Posted;
    }

private:
    httplib::Server m_Server;
    std::thread m_Thread;
    int m_Port = 0;
    std::mutex m_Mutex;
    // These two and m_Install are shared between the server's threads and the test, and are
    // touched only with m_Mutex held.
    json m_Posted, m_Entry;
    std::string m_Install;
};

class BoardServerPlay : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Http::UseTransport(std::make_unique<platform::CurlHttp>());
    }
    // Frames (a few milliseconds apart, so the worker thread gets its turn) until `done`.
    template <class F>
    bool UntilAnswered(F done) {
        // The sleeps alone add up to 3 seconds (1500 times 2 ms) before giving up. The condition
        // is tested before each sleep, so an answer already in costs nothing, and once more after
        // the last frame.
        for (int i = 0; i < 1500; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Step(1);
        }
        return done();
    }
    LocalBoard board;
};

TEST_F(BoardServerPlay, TheDesktopTransportHandsOverWhatTheServerSaid) {
    // A port just closed: nothing listens there.
    int closed = 0;
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(s, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        // The port is left at 0 by the zeroed address, which asks the system for any free one;
        // getsockname then tells which it was.
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
        ASSERT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&at), &size), 0);
        closed = ntohs(at.sin_port);
        ::close(s);
    }
    // Status 0 stands for no usable answer. A null error accepts any wording, since the text for a
    // refused connection is not pinned down, but it must not be empty.
    const struct {
        const char* method;
        std::string url;
        std::size_t bound;
        int status;
        const char* error;
    } cases[] = {
        {"GET", board.url() + "/ok", 1000, 200, ""},
        {"POST", board.url() + "/echo", 1000, 200, ""},
        {"GET", board.url() + "/big", 101, 200, ""},
        {"GET", board.url() + "/big", 100, 0, "answer too long"},
        {"GET", board.url() + "/busy", 1000, 503, ""},
        {"GET", board.url() + "/missing", 1000, 404, ""},
        {"GET", "http://127.0.0.1:" + std::to_string(closed) + "/ok", 1000, 0, nullptr},
    };
    // Sized before sending, since each callback writes into its own slot by index, in whatever
    // order the answers arrive.
    std::vector<HttpResponse> answers(std::size(cases));
    std::vector<bool> answered(std::size(cases), false);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        HttpRequest r;
        r.method = cases[i].method;
        r.url = cases[i].url;
        r.body = R"({"run":1})";
        r.maxResponseBytes = cases[i].bound;
        // The index is captured by value because it changes with each turn of the loop; the
        // vectors are captured by reference and outlive the wait below.
        Http::Send(r, [&, i](const HttpResponse& a) {
            answers[i] = a;
            answered[i] = true;
        });
    }
    EXPECT_EQ(Http::Pending(), std::size(cases)) << "sending never waits for an answer";
    ASSERT_TRUE(UntilAnswered([&] { return Http::Pending() == 0; }));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].url);
        EXPECT_TRUE(answered[i]);
        EXPECT_EQ(answers[i].status, cases[i].status);
        if (cases[i].error) {
            EXPECT_EQ(answers[i].error, cases[i].error);
        }
        if (cases[i].status == 0) {
            EXPECT_FALSE(answers[i].error.empty()) << "a reason for the card";
        }
    }
    EXPECT_EQ(answers[0].body, R"({"ok":true})");
    const json echo = json::parse(answers[1].body);
    EXPECT_EQ(echo["body"], R"({"run":1})");
    EXPECT_EQ(echo["type"], "application/json");
    EXPECT_EQ(answers[2].body, std::string(101, 'x')) << "an answer of exactly its bound is whole";
    EXPECT_EQ(answers[4].body, R"({"error":"verifier queue full"})");
}

TEST_F(BoardServerPlay, AWeeklyRunGoesToTheBoardAndComesBackRanked) {
    BoardClient& client = BoardClient::Get();
    ASSERT_TRUE(client.SetServer(board.url()));
    // Year and week must match the board's fixed paths, 2026/10; the claimed score and distance
    // are the numbers expected back in the top list.
    const std::string run = json{{"game", "runner-weekly"}, {"version", "1.0.0"}, {"year", 2026}, {"week", 10},
                                 {"claimed", {{"score", 4321}, {"distance", 612}, {"coins", 40}}}}
                                .dump();
    RunEvents::Get().weeklyRunRecorded.Raise(run);
    // An empty queue only shows that the run has left it; the checks on the posted body show that
    // it arrived.
    ASSERT_TRUE(UntilAnswered([&] { return client.queue().empty(); })) << client.statusLine();

    const json posted = board.posted();
    InstallIdentity identity;
    ASSERT_TRUE(identity.LoadOrMake());
    EXPECT_EQ(posted["install"], identity.id());
    EXPECT_EQ(posted["secret"], identity.secret());
    // Compared as parsed JSON, so spacing and key order don't matter.
    EXPECT_EQ(posted["run"], json::parse(run));

    client.Open(2026, 10);
    // The top list and the rank come from two separate requests that may be answered on different
    // frames, so both are waited for.
    ASSERT_TRUE(UntilAnswered([&] { return !client.top().empty() && client.rank() > 0; }));
    EXPECT_EQ(client.rank(), 1);
    EXPECT_EQ(client.top()[0].score, 4321);
    EXPECT_EQ(client.top()[0].distance, 612);
    EXPECT_EQ(client.statusLine(), "");
}

}  // namespace

#else
// Keeps the suite's name in the results as skipped, so a build without the library doesn't
// silently drop these tests.
TEST(BoardServerPlay, NeedsCppHttplib) { GTEST_SKIP() << "cpp-httplib (libcpp-httplib-dev) is not installed"; }
#endif
