// Pins down Http, the engine's web requests, through the scripted transport:
// an answer is handed over in a later frame than the request (never inside
// Send, never in the frame it was sent in), exactly once; only http and
// https addresses go out; an answer past the request's bound is no answer;
// and the scripted server answers by address, the latest script first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/http.h"
#include "platform/net/scripted_http.h"
#include "platform/runtime/engine_system.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

using HttpTest = testing_support::EngineFixture;

// These are plain TESTs without the engine fixture, so the check works on the address alone. The
// scheme matches in any case, a host must follow the two slashes, and a space or a line break in
// the address refuses it.
TEST(HttpAddress, OnlyWebAddressesWithAHostAreSent) {
    const struct {
        const char* url;
        bool web;
    } cases[] = {
        {"http://board.test", true},
        {"https://board.test:8443/v1", true},
        {"HTTPS://Board.Test", true},
        {"http://127.0.0.1:8080", true},
        {"http://", false},
        {"http:///v1/runs", false},
        {"ftp://board.test", false},
        {"file:///etc/passwd", false},
        {"board.test", false},
        {"javascript:alert(1)", false},
        {"http://board.test/a b", false},
        {"http://board.test/\n", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Http::IsWebAddress(c.url), c.web) << c.url;
}

// Raises, at a chosen stage of each frame, the requests a test hands it.
class SendAtStage final : public EngineSystem {
public:
    FrameStage stage = FrameStage::Update;
    std::vector<HttpRequest> toSend;
    std::vector<std::pair<std::int64_t, HttpResponse>> answers;  // (frame, answer)
    // Stays -1 until the first batch goes out.
    std::int64_t sentInFrame = -1;
    void OnStage(FrameStage s) override {
        // OnStage runs for every stage of a frame. Returning on an empty list keeps sentInFrame at
        // the frame of the last real send.
        if (s != stage || toSend.empty()) return;
        sentInFrame = Engine::Get().frameCount();
        // The callback reads the frame count when it runs, not when the request is sent, so it can
        // be compared with sentInFrame. It captures this, so the system has to outlive the answer.
        for (HttpRequest& r : toSend)
            Http::Send(std::move(r), [this](const HttpResponse& a) { answers.emplace_back(Engine::Get().frameCount(), a); });
        // The requests were moved from, so without the clear they would go out again as empty
        // shells in the next frame.
        toSend.clear();
    }
};

TEST_F(HttpTest, AnAnswerArrivesInALaterFrameExactlyOnce) {
    Http::Scripted()->Answer("GET", "http://board.test/v1/health", 200, R"({"ok":true})");
    for (FrameStage stage : {FrameStage::BeginFrame, FrameStage::Input, FrameStage::Update, FrameStage::EndOfFrame}) {
        SCOPED_TRACE(static_cast<int>(stage));
        SendAtStage& sender = engine->System<SendAtStage>();
        // The recorder is used again in each pass, so answers from the previous stage must go
        // before the size checks below.
        sender.answers.clear();
        sender.stage = stage;
        HttpRequest r;
        r.url = "http://board.test/v1/health";
        sender.toSend.push_back(r);
        Step(1);
        EXPECT_TRUE(sender.answers.empty()) << "not in the frame it was sent in";
        EXPECT_EQ(Http::Pending(), 1u);
        // One frame would be enough for the answer. The two frames after it are there to expose a
        // second delivery.
        Step(3);
        ASSERT_EQ(sender.answers.size(), 1u);
        EXPECT_EQ(sender.answers[0].first, sender.sentInFrame + 1) << "in the next frame";
        EXPECT_EQ(sender.answers[0].second.status, 200);
        EXPECT_EQ(sender.answers[0].second.body, R"({"ok":true})");
        EXPECT_EQ(Http::Pending(), 0u);
    }
}

TEST_F(HttpTest, TheScriptedServerAnswersByAddressAndBound) {
    ScriptedHttp& server = *Http::Scripted();
    // The wildcard is scripted before the exact address and so gives way to it: 2026/3 gets "week
    // 3", while 2026/4 matches only the pattern and gets "any week".
    server.Answer("GET", "http://board.test/v1/board/*", 200, "any week");
    server.Answer("GET", "http://board.test/v1/board/2026/3/top?n=5", 200, "week 3");
    server.Answer("POST", "http://board.test/v1/runs", 503, R"({"error":"busy"})");
    server.Answer("GET", "http://board.test/big", 200, std::string(100, 'x'));
    const struct {
        const char* method;
        const char* url;
        std::size_t bound;
        int status;
        const char* body;
        const char* error;
    } cases[] = {
        {"GET", "http://board.test/v1/board/2026/3/top?n=5", 1000, 200, "week 3", ""},
        {"GET", "http://board.test/v1/board/2026/4/top?n=5", 1000, 200, "any week", ""},
        {"POST", "http://board.test/v1/runs", 1000, 503, R"({"error":"busy"})", ""},
        {"GET", "http://board.test/v1/runs", 1000, 0, "", "no network"},
        {"GET", "http://board.test/big", 100, 200, "", ""},
        {"GET", "http://board.test/big", 99, 0, "", "answer too long"},
        {"GET", "file:///etc/passwd", 1000, 0, "", "not a web address"},
    };
    // Sized before sending and not resized afterwards, because the callbacks hold a reference to
    // it and write into their own slot.
    std::vector<HttpResponse> answers(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        HttpRequest r;
        r.method = cases[i].method;
        r.url = cases[i].url;
        r.maxResponseBytes = cases[i].bound;
        // The index is captured by value, since the loop is over by the time the callbacks run.
        Http::Send(r, [&answers, i](const HttpResponse& a) { answers[i] = a; });
    }
    // Seven rows make six requests. The unscripted GET is counted although nothing answers it;
    // only the file address is held back.
    EXPECT_EQ(server.requests().size(), std::size(cases) - 1) << "what is not a web address never goes out";
    Step(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].url);
        EXPECT_EQ(answers[i].status, cases[i].status);
        // An expected 200 with an empty body marks the row whose real body is 100 characters long,
        // so its length is checked instead.
        if (cases[i].status == 200 && std::string(cases[i].body).empty())
            EXPECT_EQ(answers[i].body.size(), 100u) << "an answer of exactly its bound is kept";
        else
            EXPECT_EQ(answers[i].body, cases[i].body);
        EXPECT_EQ(answers[i].error, cases[i].error);
    }
}

TEST_F(HttpTest, AnswersStillOnTheWayWhenTheEngineStopsAreDropped) {
    bool called = false;
    HttpRequest r;
    r.url = "http://board.test/";
    Http::Send(r, [&](const HttpResponse&) { called = true; });
    // Destroys the engine with the request still pending. No frame has run, so any call of the
    // callback, even to report a failure, would have to come from the shutdown itself.
    engine.reset();
    EXPECT_FALSE(called);
}

}  // namespace
