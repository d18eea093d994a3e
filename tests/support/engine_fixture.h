// A fresh engine per test, with a fixed time step and content from a chosen folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace testing_support {

// Folder of the test sources (tests/), for fixtures.
inline std::string TestDir() { return RUNNER_TEST_DIR; }

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float k_Step = 1.0f / 60.0f;  // seconds per frame
    // Content folder for this fixture; the game's own assets/ by default.
    virtual std::string AssetsDir() const { return {}; }
    void SetUp() override {
        platform::EngineConfig config;
        config.assetsDir = AssetsDir();
        config.headless = true;
        engine = std::make_unique<platform::Engine>(config);
    }
    void TearDown() override { engine.reset(); }
    // Runs `frames` frames of k_Step seconds.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Tick(k_Step);
    }
    std::unique_ptr<platform::Engine> engine;
};

}  // namespace testing_support
