// Pins down the application services: the target frame rate, quitting, and
// opening web addresses (http and https only; headless runs record them).
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/headless/headless_loop.h"
#include "platform/io/application.h"
#include "platform/runtime/engine.h"

using namespace platform;

TEST(Application, OpensOnlyHttpAndHttpsAddresses) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The refused addresses cover other schemes, a missing scheme, a missing host, and spaces or
    // line breaks at any place. "httpx" shows that a scheme which merely starts with "http" is not
    // enough.
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a?b=c&d=e", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"example.com", false},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {" https://example.com", false},
        {"httpx://example.com", false},
    };
    Engine engine;
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        // A new capture for each address keeps the warning count to that address: 0 when opened, 1
        // when refused.
        LogCapture log;
        EXPECT_EQ(Application::OpenURL(c.url), c.opened) << c.url;
        EXPECT_EQ(log.Count(LogLevel::Warning, "[app] Refusing to open"), c.opened ? 0 : 1) << c.url;
        // The address is expected back exactly as given, capitals included, and in the order of
        // opening.
        if (c.opened) expected.push_back(c.url);
    }
    EXPECT_EQ(Application::openedUrls(), expected);
}

TEST(Application, TargetFrameRateDefaultsToThePlatformsChoice) {
    Engine engine;
    EXPECT_EQ(Application::targetFrameRate(), -1);
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    // Zero clears the target, which then reads back as -1, the value for no choice.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), -1);
}

TEST(Application, BackendsPaceToTheOverrideElseTheGamesTargetElseTheirOwn) {
    Engine engine;
    // The argument is the backend's own rate, used only while neither a target nor an override is
    // set.
    EXPECT_EQ(Application::pacedFrameRate(60), 60);
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(Application::pacedFrameRate(60), 30);
    Application::SetFrameRateOverride(120);
    EXPECT_EQ(Application::pacedFrameRate(60), 120);
    EXPECT_EQ(Application::targetFrameRate(), 30) << "the game's own choice stays";
    // Clearing the override uncovers the game's target of 30 again, which was kept underneath.
    Application::SetFrameRateOverride(0);
    EXPECT_EQ(Application::frameRateOverride(), -1);
    EXPECT_EQ(Application::pacedFrameRate(60), 30);
}

TEST(Application, TheHeadlessLoopFollowsThePacedRateFrameByFrame) {
    Engine engine;
    HeadlessLoop fixed(engine);  // a fixed step ignores the rate
    Application::SetTargetFrameRate(30);
    // One second gives 60 frames although the target is 30, as this loop's step does not depend on
    // it.
    EXPECT_EQ(fixed.Run(1.0).frames, 60);
    HeadlessLoop following(engine, HeadlessLoop::k_FollowFrameRate);
    EXPECT_EQ(following.Run(1.0).frames, 30);
    // The game changes its target half-way: the rest of the second runs at the new rate.
    int frame = 0;
    HeadlessRunStats stats = following.Run(1.0, [&] {
        // Fifteen frames at 30 per second use up 0.5 s, and the other 0.5 s at 60 per second gives
        // 30 more, hence 45. Returning false lets the run go on.
        if (++frame == 15) Application::SetTargetFrameRate(60);
        return false;
    });
    EXPECT_EQ(stats.frames, 15 + 30);
    // The override wins over the target of 60 left by the run above.
    Application::SetFrameRateOverride(10);
    EXPECT_EQ(following.Run(1.0).frames, 10);
}

TEST(Application, QuitAsksTheLoopToStop) {
    Engine engine;
    EXPECT_FALSE(engine.quitRequested());
    // Quit only raises a request that the engine reports; the engine itself is still there to be
    // asked.
    Application::Quit();
    EXPECT_TRUE(engine.quitRequested());
}

TEST(Application, EachEngineHasItsOwnRecordOfOpenedAddresses) {
    {
        // The inner scope ends this engine before the next one starts, so the empty list below
        // belongs to the second engine.
        Engine engine;
        Application::OpenURL("https://a.example");
        EXPECT_EQ(Application::openedUrls().size(), 1u);
    }
    Engine engine;
    EXPECT_TRUE(Application::openedUrls().empty());
    EXPECT_FALSE(Application::isMobilePlatform());
}
