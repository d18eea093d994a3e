// Pins down the cache of content built at start: a synthesised sound or a
// rasterised sprite built at one start is read back at the next with the very
// same samples and pixels; changed content is built anew; an entry that is
// damaged, short, long, of another format or filed under another key, or
// that is no file at all (a FIFO, a folder: refused without waiting), is
// refused, the content built as without a cache and the entry replaced; a
// folder that cannot be written only costs speed; no folder, no cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/assets/bake_cache.h"
#include "platform/audio/synth_clip.h"
#include "platform/core/log_capture.h"
#include "platform/render/sprite.h"
#include "platform/runtime/engine.h"
#include "support/temp_dir.h"

using namespace platform;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace bake_cache_test {

// A short stereo sound: a sweeping triangle over some noise.
struct Chime {
    float hz = 660;
    float noise = 0.1f;
    void Describe(SynthClip& c) const {
        c.duration = 0.05f;
        SynthVoice v;
        v.wave = "triangle";
        v.freqStart = hz;
        v.freqEnd = hz * 1.5f;
        v.pan = 0.3f;
        SynthVoice n = v;
        n.wave = "noise";
        n.volume = noise;
        c.voices = {v, n};
    }
};

// Renders clips in a fresh engine whose cache lives in `folder` (none when empty).
struct Start {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    explicit Start(const std::string& folder) { BakeCache::Get().SetFolder(folder); }
    std::vector<float> Render(const Chime& chime) {
        SynthClip clip;
        chime.Describe(clip);
        EXPECT_TRUE(clip.Render());
        return clip.data() ? clip.data()->samples : std::vector<float>{};
    }
    BakeCache& cache() { return BakeCache::Get(); }
};

std::vector<float> Uncached(const Chime& chime) {
    Start start("");
    return start.Render(chime);
}

TEST(BakeCache, ASoundBuiltAtOneStartIsReadBackAtTheNextAndChangedContentIsBuiltAnew) {
    TempDir dir;
    const std::vector<float> reference = Uncached(Chime());
    ASSERT_GT(reference.size(), 1000u);
    {
        Start first(dir.path());
        EXPECT_EQ(first.Render(Chime()), reference);
        EXPECT_EQ(first.cache().hits(), 0);
        EXPECT_EQ(first.cache().misses(), 1);
    }
    {
        Start second(dir.path());
        EXPECT_EQ(second.Render(Chime()), reference);  // bit for bit
        EXPECT_EQ(second.cache().hits(), 1);
        // Another pitch, another voice's setting: new keys, new sounds.
        const std::vector<float> higher = second.Render(Chime{880});
        EXPECT_EQ(higher, Uncached(Chime{880}));
        EXPECT_NE(higher, reference);
        const Chime louder{660, 0.2f};
        EXPECT_EQ(second.Render(louder), Uncached(louder));
        EXPECT_EQ(second.cache().hits(), 1);
        EXPECT_EQ(second.cache().misses(), 2);
    }
}

TEST(BakeCache, AnEntryThatDoesNotReadBackIntactIsRefusedAndReplaced) {
    const std::vector<float> reference = Uncached(Chime());
    using Bytes = std::vector<std::uint8_t>;
    const struct {
        const char* what;
        std::function<void(Bytes&)> damage;
        std::function<void(const std::string&)> replace = nullptr;  // puts something else at the entry's name
    } cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"cut in the header", [](Bytes& b) { b.resize(10); }},
        {"cut in the samples", [](Bytes& b) { b.resize(b.size() - 7); }},
        {"a byte longer", [](Bytes& b) { b.push_back(0); }},
        {"a sample changed", [](Bytes& b) { b[b.size() / 2] ^= 0x40; }},
        {"another format", [](Bytes& b) { b[4] = 9; }},
        {"filed under another key", [](Bytes& b) { b[8] ^= 1; }},
        {"not an entry", [](Bytes& b) { b.assign(200, 'x'); }},
        {"a size beyond reason", [](Bytes& b) { b[23] = 0x7f; }},
        // Not files at all, refused without waiting (a FIFO once held the window's start forever).
        {"a FIFO", nullptr, [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", nullptr, [](const std::string& p) { std::filesystem::create_directory(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        {
            Start first(dir.path());
            first.Render(Chime());
        }
        // The one entry the first start kept.
        std::vector<std::filesystem::path> entries;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries.push_back(e.path());
        ASSERT_EQ(entries.size(), 1u);
        if (c.damage) {
            Bytes bytes = ReadBytes(entries[0].string());
            c.damage(bytes);
            WriteBytes(entries[0].string(), bytes);
        } else {
            std::filesystem::remove(entries[0]);
            c.replace(entries[0].string());
        }
        {
            Start second(dir.path());
            EXPECT_EQ(second.Render(Chime()), reference);
            EXPECT_EQ(second.cache().hits(), 0);
            EXPECT_EQ(second.cache().rejected(), 1);
        }
        Start third(dir.path());
        EXPECT_EQ(third.Render(Chime()), reference);
        EXPECT_EQ(third.cache().hits(), 1);  // built again and kept intact
    }
}

TEST(BakeCache, AFolderThatCannotBeWrittenOrNoFolderOnlyCostsSpeed) {
    TempDir dir;
    const std::string blocked = dir.File("a_file");
    WriteBytes(blocked, {1, 2, 3});  // a file where the folder should be
    const std::vector<float> reference = Uncached(Chime());
    {
        LogCapture log;
        Start start(blocked + "/baked");
        EXPECT_EQ(start.Render(Chime()), reference);
        EXPECT_EQ(start.Render(Chime{880}), Uncached(Chime{880}));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);  // said once
    }
    Start off("");
    EXPECT_EQ(off.Render(Chime()), reference);
    EXPECT_EQ(off.cache().misses(), 0);  // never looked
}

TEST(BakeCache, ASpriteRasterisedAtOneStartIsReadBackWithTheSamePixels) {
    TempDir dir;
    auto make = [](Color c) {
        Sprite s;
        s.shape = SpriteShape::Star;
        s.width = 48;
        s.height = 40;
        s.color = c;
        std::string error;
        EXPECT_TRUE(s.Rasterize(error)) << error;
        return s.pixels();
    };
    std::vector<std::uint8_t> reference;
    {
        Start none("");
        reference = make(Color::Yellow());
    }
    {
        Start first(dir.path());
        EXPECT_EQ(make(Color::Yellow()), reference);
    }
    Start second(dir.path());
    EXPECT_EQ(make(Color::Yellow()), reference);
    EXPECT_EQ(second.cache().hits(), 1);
    EXPECT_NE(make(Color::Red()), reference);
    EXPECT_EQ(second.cache().hits(), 1);
}

// A cache kept to one kind (the browser keeps pictures only): the other
// kinds are neither written nor looked for, its own kind is kept as ever.
TEST(BakeCache, ACacheKeptToOneKindLeavesTheOthersOut) {
    TempDir dir;
    const std::vector<float> reference = Uncached(Chime());
    for (int start = 0; start < 2; ++start) {
        Start s(dir.path());
        s.cache().KeepOnly("sprite");
        EXPECT_EQ(s.Render(Chime()), reference);
        EXPECT_EQ(s.cache().hits() + s.cache().misses(), 0) << "start " << start << ": a sound was looked for";
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path()) && !std::filesystem::is_empty(dir.path())) << "a sound was kept";
    Sprite star;
    star.shape = SpriteShape::Star;
    star.width = star.height = 16;
    for (int start = 0; start < 2; ++start) {
        Start s(dir.path());
        s.cache().KeepOnly("sprite");
        std::string error;
        EXPECT_TRUE(star.Rasterize(error)) << error;
        EXPECT_FALSE(star.pixels().empty());  // drawn when first asked for
        EXPECT_EQ(s.cache().hits(), start) << "the picture is kept and read back";
    }
}

}  // namespace bake_cache_test
