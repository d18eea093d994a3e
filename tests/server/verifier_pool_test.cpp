// The verifier pool holds at most its queue's length of waiting runs; one
// more is turned away at once (the API's 503), and the queued runs still finish.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "board_fixture.h"
#include "server/verifier_pool.h"

namespace {

// Fills a verifier pool that has one worker and one waiting place, then checks that a further run
// is refused and that the accepted ones finish. WaitForFile polls every 5 ms, up to 2000 times
// (about 10 seconds), for the file that marks the first run as started.
bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 2000 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return std::filesystem::exists(path);
}

TEST(VerifierPool, TurnsAwayARunPastTheQueue) {
    char pattern[] = "/tmp/runner-pool-XXXXXX";
    // mkdtemp writes the folder's name over the X's, so pattern has to be a writable array.
    ASSERT_TRUE(mkdtemp(pattern));
    const std::string folder = pattern;
    server::VerifierPool pool({FAKE_VERIFIER, "--verify-run"}, {}, server::VerifierLimits{20, 0}, 1, 1);

    auto held = server_testing::FakeRun(10, 1, 1);
    held["startedFile"] = folder + "/started";
    held["gateFile"] = folder + "/gate";
    auto onWorker = pool.Submit(held.dump());
    ASSERT_TRUE(onWorker);
    // Without this wait the first run might still hold the only waiting place, and the second
    // Submit would be refused.
    ASSERT_TRUE(WaitForFile(folder + "/started")) << "the first run reached the worker";
    auto queued = pool.Submit(server_testing::FakeRun(20, 1, 1).dump());
    EXPECT_TRUE(queued) << "one run may wait";
    EXPECT_FALSE(pool.Submit(server_testing::FakeRun(30, 1, 1).dump())) << "a second may not";

    // Has to come before get(), which blocks until the held run ends.
    std::ofstream(folder + "/gate").put('1');
    EXPECT_EQ(onWorker->get().exitCode, 0);
    ASSERT_TRUE(queued);
    const auto outcome = queued->get();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_NE(outcome.output.find("\"match\":true"), std::string::npos) << outcome.output;
    EXPECT_TRUE(pool.Submit(server_testing::FakeRun(40, 1, 1).dump())) << "room again";
    std::filesystem::remove_all(folder);
}

}  // namespace
