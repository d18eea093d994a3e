// The README's clip of a run: a few seconds of a real run in the window,
// played by the bot, kept as an animated PNG at half the phone's size (the
// file RUNNER_GUI_SHOTS keeps is docs/run_clip.png). The writer's own file is
// checked chunk by chunk: frame count, sequence numbers and checksums, and
// a viewer without animation sees the first frame.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "autopilot/autopilot.h"
#include "gui/apng_writer.h"
#include "platform/runtime/engine.h"
#include "support/game_window_fixture.h"
#include "track/track_manager.h"

using namespace platform;

namespace {

std::uint32_t Be32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint32_t Crc32(const unsigned char* p, std::size_t n) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xedb88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xffffffffu;
}

struct ChunkInfo {
    std::string type;
    std::vector<unsigned char> data;
};

// The chunks of a PNG file; fails the test on a bad checksum.
std::vector<ChunkInfo> Chunks(const std::vector<unsigned char>& file) {
    std::vector<ChunkInfo> out;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = Be32(&file[at]);
        if (at + 12 + length > file.size()) {
            ADD_FAILURE() << "a chunk runs past the end";
            break;
        }
        ChunkInfo c{std::string(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                file.begin() + static_cast<std::ptrdiff_t>(at + 8)),
                    std::vector<unsigned char>(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                               file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length))};
        EXPECT_EQ(Be32(&file[at + 8 + length]), Crc32(&file[at + 4], length + 4)) << c.type;
        out.push_back(std::move(c));
        at += 12 + length;
    }
    return out;
}

// The frames of `file` and their sequence numbers, in order, checked for the animation's rules.
void ExpectAnimation(const std::vector<unsigned char>& file, int frames) {
    const std::vector<ChunkInfo> chunks = Chunks(file);
    ASSERT_GE(chunks.size(), 4u);
    EXPECT_EQ(chunks.front().type, "IHDR");
    EXPECT_EQ(chunks.back().type, "IEND");
    std::uint32_t sequence = 0;
    int controls = 0, declared = -1;
    bool sawIdat = false;
    for (const ChunkInfo& c : chunks) {
        if (c.type == "acTL") {
            declared = static_cast<int>(Be32(c.data.data()));
            EXPECT_FALSE(sawIdat) << "the animation is declared before the picture";
        }
        if (c.type == "fcTL" || c.type == "fdAT") {
            EXPECT_EQ(Be32(c.data.data()), sequence++) << c.type;
        }
        if (c.type == "fcTL") ++controls;
        if (c.type == "IDAT") sawIdat = true;
    }
    EXPECT_EQ(declared, frames);
    EXPECT_EQ(controls, frames);
    EXPECT_TRUE(sawIdat);
}

TEST(ApngWriter, FramesInOrderWithValidChunksAndTheFirstFrameForStillViewers) {
    constexpr int w = 6, h = 4;
    testing_support::ApngWriter writer(w, h, 100);
    // Three frames: red, then a blue pixel, then back to red (the "unchanged" shortcut must not stick).
    std::vector<unsigned char> red(w * h * 4, 0);
    for (int i = 0; i < w * h; ++i) red[i * 4] = 250, red[i * 4 + 3] = 255;
    std::vector<unsigned char> dot = red;
    dot[0] = 0, dot[2] = 250;
    writer.Add(red);
    writer.Add(dot);
    writer.Add(red);
    const std::vector<unsigned char> file = writer.Encode();
    ExpectAnimation(file, 3);
    int x = 0, y = 0, n = 0;
    unsigned char* px = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &x, &y, &n, 4);
    ASSERT_NE(px, nullptr) << stbi_failure_reason();
    EXPECT_EQ(x, w);
    EXPECT_EQ(y, h);
    EXPECT_NEAR(px[0], 250, 8);
    EXPECT_NEAR(px[2], 0, 8);
    EXPECT_EQ(px[3], 255) << "the first frame is opaque";
    stbi_image_free(px);
    EXPECT_TRUE(testing_support::ApngWriter(w, h, 100).Encode().empty());
}

class RunClipTest : public testing_support::GameWindowFixture {
protected:
    std::pair<int, int> WindowSize() const override { return {540, 960}; }
    static constexpr int k_Frames = 40;       // four seconds
    static constexpr int k_FrameEvery = 3;    // window frames per clip frame: 10 a second
};

TEST_F(RunClipTest, ARunMakesAShortAnimatedClipForTheReadme) {
    WriteReturningPlayer([](game::PlayerData::Fields& p) { p.coins = 0; });
    ASSERT_TRUE(SceneManager::LoadSceneNow("main"));
    WaitForLoadout();
    Tap("RunButton");
    ASSERT_TRUE(RunUntil([] { return game::TrackManager::instance() && game::TrackManager::instance()->isMoving(); }, 30));
    Engine::Get().System<game::Autopilot>();  // dodges as a player would
    Frames(240);                               // into the run: past the countdown, the first obstacles near

    const auto [W, H] = WindowSize();
    testing_support::ApngWriter clip(W / 2, H / 2, 1000 / 30 * k_FrameEvery);
    const std::string still = (shots / "clip_frame.png").string();
    for (int f = 0; f < k_Frames; ++f) {
        Frames(k_FrameEvery - 1);
        ASSERT_TRUE(window->SaveScreenshot(still));
        window->Present();
        engine->Tick(k_Dt);
        int x = 0, y = 0, n = 0;
        unsigned char* px = stbi_load(still.c_str(), &x, &y, &n, 4);
        ASSERT_NE(px, nullptr);
        ASSERT_EQ(x, W);
        // Half size: each pixel the mean of four.
        std::vector<unsigned char> half(static_cast<std::size_t>(W / 2) * (H / 2) * 4);
        for (int yy = 0; yy < H / 2; ++yy)
            for (int xx = 0; xx < W / 2; ++xx)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int d = 0; d < 4; ++d)
                        sum += px[((yy * 2 + d / 2) * W + xx * 2 + d % 2) * 4 + c];
                    half[(static_cast<std::size_t>(yy) * (W / 2) + xx) * 4 + c] = static_cast<unsigned char>(sum / 4);
                }
        stbi_image_free(px);
        clip.Add(std::move(half));
    }
    std::filesystem::remove(still);
    EXPECT_TRUE(game::TrackManager::instance() && game::TrackManager::instance()->isMoving())
        << "the clip shows a run under way";
    const std::vector<unsigned char> file = clip.Encode();
    ExpectAnimation(file, k_Frames);
    EXPECT_LT(file.size(), 2'000'000u) << "small enough for the README";
    ASSERT_TRUE(clip.Save((shots / "run_clip.png").string()));
}

}  // namespace
