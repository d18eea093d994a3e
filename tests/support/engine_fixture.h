// A fresh engine per test, with a fixed time step and content from a chosen folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/engine.h"

namespace testing_support {

// Folder of the test sources (tests/), for fixtures.
inline std::string TestDir() { return RUNNER_TEST_DIR; }

// Seconds per frame of the tests, whether a fixture or the test itself ticks the engine.
inline constexpr float k_FrameStep = 1.0f / 60.0f;

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float k_Step = k_FrameStep;  // seconds per frame
    // Content folder for this fixture; the game's own assets/ by default.
    virtual std::string AssetsDir() const { return {}; }
    // Persistent data folder; the platform's per-user folder by default.
    virtual std::string DataDir() const { return {}; }
    // Initial state of the global generator.
    virtual std::uint32_t Seed() const { return 0; }
    // The configuration every engine of this fixture starts with.
    platform::EngineConfig Config() const {
        platform::EngineConfig config;
        config.assetsDir = AssetsDir();
        config.dataDir = DataDir();
        config.headless = true;
        config.seed = Seed();
        return config;
    }
    void SetUp() override { engine = std::make_unique<platform::Engine>(Config()); }
    // Ends the engine, and with it everything it holds.
    void TearDown() override { engine.reset(); }
    // Runs `frames` frames of k_Step seconds.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Tick(k_Step);
    }
    // Runs frames until `done` holds (at most `maxFrames`); true when it did.
    template <class F>
    bool StepUntil(F done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    std::unique_ptr<platform::Engine> engine;
};

}  // namespace testing_support
