// Synthesised clips: a descriptor renders a clip of the right length with
// real content (pitch, sweeps, rests, ties, chords, pan, wrapped loop tails),
// bad descriptors fail with the reason, and the game's example sounds load;
// a loaded clip is checked at once but rendered when first asked for.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/assets/assets.h"
#include "platform/assets/bake_cache.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "support/audio_helpers.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

using namespace platform;
using namespace testing_support;

namespace {

// Builds a voice with a flat envelope: no attack or decay and full sustain, so the level stays at
// volume while the note sounds. The tests rely on this for exact figures, for example a sine at
// 0.5 has an RMS of 0.5 / sqrt(2) = 0.354.
SynthVoice Tone(const char* wave, float hz, float volume = 0.5f) {
    SynthVoice v;
    v.wave = wave;
    v.freqStart = hz;
    v.volume = volume;
    v.attack = 0;
    v.decay = 0;
    v.sustain = 1;
    return v;
}

// Left (or mono) samples of frames [from, to).
std::vector<float> Slice(const AudioClip& c, int from, int to) {
    // Samples are interleaved, so frame i of channel 0 sits at i * channelCount: frame 3 of a
    // stereo clip is sample 6. Nothing is clamped, so callers must keep the range within
    // frameCount().
    std::vector<float> out;
    const auto& s = c.data()->samples;
    for (int i = from; i < to; ++i) out.push_back(s[static_cast<std::size_t>(i * c.channelCount())]);
    return out;
}

// Counts sign changes between neighbouring samples. Zero counts as non-negative, so silence gives
// 0, and a list of one sample or none gives 0 as well. A tone crosses twice per period, so 220 Hz
// over 0.5 s gives about 220.
int ZeroCrossings(const std::vector<float>& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

class AudioSynthTest : public EngineFixture {};

TEST_F(AudioSynthTest, ALoadedClipIsRenderedTheFirstTimeItsSamplesAreAskedFor) {
    TempDir dir;
    // The cache is one shared instance, so its folder is changed again at the end of the test,
    // while dir still exists.
    BakeCache::Get().SetFolder(dir.path());
    auto beep = [] {
        auto c = std::make_unique<SynthClip>();
        c->duration = 0.12f;
        c->voices = {Tone("sine", 440)};
        return c;
    };
    // The reference clip is rendered directly; the clips below, rendered on demand, must match it
    // sample for sample.
    const auto now = beep();
    ASSERT_TRUE(now->Render());
    // Hits plus misses counts lookups whatever their outcome, so one render adds one, whether or
    // not its samples came from the cache. The baseline is taken after the reference render so
    // that its lookup is already included.
    const int lookedUp = BakeCache::Get().hits() + BakeCache::Get().misses();
    // Each of the clip's figures asks for the samples: every one renders it, once.
    using Ask = float (*)(const AudioClip&);
    const Ask asks[] = {
        [](const AudioClip& c) { return static_cast<float>(c.frameCount()); },
        [](const AudioClip& c) { return static_cast<float>(c.channelCount()); },
        [](const AudioClip& c) { return static_cast<float>(c.frequency()); },
        [](const AudioClip& c) { return c.length(); },
        [](const AudioClip& c) { return c.data() ? static_cast<float>(c.data()->samples.size()) : -1.0f; },
    };
    // 0.12 s at 48000 Hz is 5760 frames, and a mono clip has as many samples as frames.
    const float expected[] = {5760, 1, 48000, 0.12f, 5760};
    for (std::size_t i = 0; i < std::size(asks); ++i) {
        SCOPED_TRACE(i);
        // A new clip for each question, because one that has already answered would hold its
        // samples and hide whether the next question renders.
        auto loaded = beep();
        std::string error;
        ASSERT_TRUE(loaded->OnLoaded(error)) << error;
        EXPECT_EQ(BakeCache::Get().hits() + BakeCache::Get().misses(), lookedUp + static_cast<int>(i))
            << "loading renders nothing yet";
        EXPECT_FLOAT_EQ(asks[i](*loaded), expected[i]);
        EXPECT_EQ(BakeCache::Get().hits() + BakeCache::Get().misses(), lookedUp + static_cast<int>(i) + 1);
        ASSERT_TRUE(loaded->data());
        EXPECT_EQ(loaded->data()->samples, now->data()->samples);
    }
    // Bad fields still fail at load, before anything is rendered.
    SynthClip bad;
    // The duration is valid, so the missing voices are what makes the load fail.
    bad.duration = 0.1f;
    std::string error;
    EXPECT_FALSE(bad.OnLoaded(error));
    EXPECT_NE(error.find("voice"), std::string::npos) << error;
    BakeCache::Get().SetFolder("");
}

TEST_F(AudioSynthTest, DescriptorRendersAClipOfTheRightLengthWithRealContent) {
    SynthClip c;
    c.duration = 0.12f;
    SynthVoice v;
    v.wave = "square";
    v.freqStart = 1200;
    v.freqEnd = 1800;
    v.attack = 0.005f;
    v.decay = 0.1f;
    v.volume = 0.5f;
    c.voices = {v};
    ASSERT_TRUE(c.Render());
    EXPECT_EQ(c.frameCount(), 5760);
    EXPECT_EQ(c.channelCount(), 1);
    EXPECT_NEAR(c.length(), 0.12f, 1e-6f);
    const auto& all = c.data()->samples;
    EXPECT_GT(Rms(all), 0.05f);
    EXPECT_LE(Peak(all), 1.0f);
    // The attack starts from silence, the decay has faded out by the end.
    EXPECT_LT(std::fabs(all.front()), 0.01f);
    // Attack and decay last 240 + 4800 frames and end at frame 5040, so this window covers the
    // last 40 frames of the decay and all that follows.
    EXPECT_LT(Peak(Slice(c, 5000, 5760)), 0.02f);
    // The pitch sweeps up: more crossings in the later part than the early one.
    const int early = ZeroCrossings(Slice(c, 240, 1440));    // 5..30 ms
    // Both windows are 1200 frames (25 ms) long, so their counts compare directly. The early one
    // starts at frame 240, just after the attack.
    const int late = ZeroCrossings(Slice(c, 2880, 4080));    // 60..85 ms
    // Two crossings per period at about 1250 Hz for 0.025 s make 62.5. The pitch moves within the
    // window, hence the wide tolerance.
    EXPECT_NEAR(early, 2 * 1250 * 0.025, 10);
    EXPECT_GT(late, early + 10);
}

TEST_F(AudioSynthTest, OscillatorsSoundAtTheirFrequency) {
    for (const char* wave : {"sine", "square", "triangle", "saw"}) {
        SCOPED_TRACE(wave);
        SynthClip c;
        c.duration = 0.5f;
        c.voices = {Tone(wave, 220)};
        ASSERT_TRUE(c.Render());
        const std::vector<float> s = Slice(c, 0, c.frameCount());
        EXPECT_NEAR(ZeroCrossings(s), 2 * 220 * 0.5, 4);
        // At amplitude 0.5 the quietest shapes, triangle and saw, have an RMS of 0.5 / sqrt(3) =
        // 0.289, so one bound serves all four waves.
        EXPECT_GT(Rms(s), 0.2f);
    }
    SynthClip noise;
    noise.duration = 0.5f;
    noise.voices = {Tone("noise", 1)};
    ASSERT_TRUE(noise.Render());
    EXPECT_GT(ZeroCrossings(Slice(noise, 0, noise.frameCount())), 5000);  // broadband, not a tone
}

TEST_F(AudioSynthTest, SequenceLengthFollowsTempoStepsRepeatsAndLoopability) {
    // A step lasts 60 / (bpm * stepsPerBeat) seconds: 120 bpm with 4 steps is 0.125 s, or 6000
    // frames. The bar line takes no time, so the first sequence has 8 steps and 48000 frames. A
    // clip that is not loopable adds its release, 0.1 s or 4800 frames. A duration of 0 leaves the
    // length to the notes.
    struct Case {
        const char* notes;
        float bpm;
        int stepsPerBeat;
        int repeat;
        bool loopable;
        float release;
        float duration;
        int frames;
    } const cases[] = {
        {"C4 - E4 G4 | C5 - . G4", 120, 4, 1, true, 0.1f, 0, 48000},   // 8 steps of 1/8 s
        {"C4 - E4 G4 | C5 - . G4", 120, 4, 1, false, 0.1f, 0, 52800},  // plus the release tail
        {"C4 - E4 G4 | C5 - . G4", 120, 4, 2, true, 0.1f, 0, 96000},
        {"C4 E4", 60, 1, 1, true, 0, 0, 96000},                        // 2 beats at 60 bpm
        {"C4 E4", 60, 1, 1, false, 0, 0.5f, 24000},                    // duration wins
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.notes << " loopable " << k.loopable << " repeat " << k.repeat);
        SynthClip c;
        c.bpm = k.bpm;
        c.stepsPerBeat = k.stepsPerBeat;
        c.loopable = k.loopable;
        c.duration = k.duration;
        SynthVoice v = Tone("sine", 1);
        v.notes = k.notes;
        v.repeat = k.repeat;
        v.release = k.release;
        c.voices = {v};
        ASSERT_TRUE(c.Render());
        EXPECT_EQ(c.frameCount(), k.frames);
    }
}

TEST_F(AudioSynthTest, RestsAreSilentTiesHoldAndChordsStack) {
    // render sets neither bpm nor stepsPerBeat, so this figure depends on the defaults of
    // SynthClip and must change with them.
    const int step = 6000;  // 1/8 s at 120 bpm, 4 steps a beat
    auto render = [](const char* notes) {
        auto c = std::make_unique<SynthClip>();
        c->loopable = true;
        // The 1 Hz does not sound: the notes set the pitch, as the crossing count at the end of
        // this test confirms for A4.
        SynthVoice v = Tone("sine", 1, 0.3f);
        v.notes = notes;
        c->voices = {v};
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a lambda that returns one.
        EXPECT_TRUE(c->Render());
        return c;
    };
    auto held = render("A4 - . A4");
    auto cut = render("A4 . . A4");
    auto chord = render("A4+E5 . . .");
    // Measures step s without its first and last 500 frames, so that fades at the step borders do
    // not disturb the level. Step 1 is read from frame 6500 to 11500.
    auto middle = [&](const AudioClip& c, int s) { return Rms(Slice(c, s * step + 500, (s + 1) * step - 500)); };
    EXPECT_NEAR(middle(*held, 0), 0.3f / std::sqrt(2.0f), 0.01f);
    EXPECT_NEAR(middle(*held, 1), 0.3f / std::sqrt(2.0f), 0.01f);  // tied
    EXPECT_EQ(middle(*held, 2), 0.0f);                              // rest
    EXPECT_EQ(middle(*cut, 1), 0.0f);
    EXPECT_GT(middle(*cut, 3), 0.2f);
    // Tones of different pitch add by power: each has 0.3 * 0.3 / 2 = 0.045, and the root of 0.09
    // is 0.3.
    EXPECT_NEAR(middle(*chord, 0), 0.3f, 0.01f);  // two tones of 0.3: RMS 0.3
    EXPECT_NEAR(ZeroCrossings(Slice(*held, 0, step)), 2 * 440 * 0.125, 3);
}

TEST_F(AudioSynthTest, LoopableClipWrapsTailsOntoItsStart) {
    for (bool loopable : {true, false}) {
        SCOPED_TRACE(loopable ? "loopable" : "one-shot");
        SynthClip c;
        c.loopable = loopable;
        c.duration = 0.5f;  // four steps
        SynthVoice v = Tone("sine", 440);
        v.notes = ". . . A4";
        v.release = 0.3f;
        c.voices = {v};
        ASSERT_TRUE(c.Render());
        // The first 50 ms lie in a rest, so sound here can only be the release of the A4 in the
        // last step, carried past the end. Without loopable the fixed duration cuts that tail off,
        // and the head must be exactly zero.
        const float head = Rms(Slice(c, 0, 2400));
        if (loopable)
            EXPECT_GT(head, 0.1f);
        else
            EXPECT_EQ(head, 0.0f);
    }
}

TEST_F(AudioSynthTest, PanMakesAStereoClip) {
    SynthClip c;
    c.duration = 0.1f;
    SynthVoice left = Tone("sine", 440);
    left.pan = -1;
    SynthVoice centre = Tone("sine", 660, 0.2f);
    c.voices = {left, centre};
    ASSERT_TRUE(c.Render());
    // Fatal on failure, because the loop below reads two samples per frame and would run past the
    // end of a mono clip.
    ASSERT_EQ(c.channelCount(), 2);
    EXPECT_EQ(c.frameCount(), 4800);
    std::vector<float> l, r;
    for (int i = 0; i < c.frameCount(); ++i) {
        l.push_back(c.data()->samples[2 * i]);
        r.push_back(c.data()->samples[2 * i + 1]);
    }
    // The centred voice reaches the right channel at its full 0.2, so centring costs no level, and
    // the voice at pan -1 adds nothing there.
    EXPECT_NEAR(Rms(r), 0.2f / std::sqrt(2.0f), 0.01f);  // only the centred voice
    EXPECT_GT(Rms(l), Rms(r) * 2);
}

TEST_F(AudioSynthTest, NoiseIsRepeatableAndVariesWithItsSeed) {
    // Each call renders a separate clip and returns a copy of its samples, so equal results mean
    // the noise depends on the seed and not on state left by an earlier render.
    auto render = [](int seed) {
        SynthClip c;
        c.duration = 0.05f;
        SynthVoice v = Tone("noise", 1);
        v.seed = seed;
        c.voices = {v};
        EXPECT_TRUE(c.Render());
        return c.data()->samples;
    };
    EXPECT_EQ(render(7), render(7));
    EXPECT_NE(render(7), render(8));
}

TEST_F(AudioSynthTest, NoteNamesGiveEqualTemperedFrequencies) {
    struct Case {
        const char* name;
        float hz;
    } const good[] = {{"A4", 440}, {"A3", 220}, {"C4", 261.626f}, {"A#4", 466.164f}, {"Bb4", 466.164f},
                      {"C0", 16.352f}, {"B8", 7902.13f}, {"Cb4", 246.942f}};
    // The octave number changes at C, so Cb4 is the B below C4, at 246.942 Hz. The tolerance is
    // 0.01 percent, while neighbouring semitones lie about 6 percent apart.
    for (const Case& c : good) {
        float hz = 0;
        ASSERT_TRUE(SynthClip::NoteFrequency(c.name, hz)) << c.name;
        EXPECT_NEAR(hz, c.hz, c.hz * 1e-4f) << c.name;
    }
    // The letter must be an upper-case A to G, an accidental comes before the octave, and the
    // octave is required.
    for (const char* bad : {"H4", "C", "c4", "C10", "C#", "Cx4", "", "4C", "C4b"}) {
        float hz = -1;
        EXPECT_FALSE(SynthClip::NoteFrequency(bad, hz)) << bad;
    }
}

TEST_F(AudioSynthTest, BadDescriptorsFailWithTheReason) {
    struct Case {
        const char* what;
        void (*spoil)(SynthClip&);
        const char* reason;
    } const cases[] = {
        {"no voices", [](SynthClip& c) { c.voices.clear(); }, "at least one voice"},
        {"unknown wave", [](SynthClip& c) { c.voices[0].wave = "sqare"; }, "voice 0: unknown wave \"sqare\""},
        {"bad note", [](SynthClip& c) { c.voices[0].notes = "C4 H4"; }, "step 1 \"H4\""},
        {"only bar lines", [](SynthClip& c) { c.voices[0].notes = "| |"; }, "no steps"},
        {"no length", [](SynthClip& c) { c.duration = 0; }, "set \"duration\""},
        {"negative time", [](SynthClip& c) { c.voices[0].decay = -1; }, "must not be negative"},
        {"too long", [](SynthClip& c) { c.duration = 61; }, "0..60 seconds"},
        {"sequence too long", [](SynthClip& c) { c.duration = 0; c.bpm = 1; c.voices[0].notes = "C4 C4 C4 C4 C4"; },
         "longer than 60 seconds"},
        {"silly rate", [](SynthClip& c) { c.sampleRate = 100; }, "sampleRate 100"},
        {"loud voice", [](SynthClip& c) { c.voices[0].volume = 2; }, "volume must be within 0..1"},
        {"zero gate", [](SynthClip& c) { c.voices[0].gate = 0; }, "gate"},
        {"no pitch", [](SynthClip& c) { c.voices[0].freqStart = 0; }, "freqStart"},
    };
    // Each case spoils one thing in a descriptor that is otherwise valid, so the reason found
    // belongs to that change. Steps are counted from 0, which makes H4 step 1. The overlong
    // sequence has 15 s steps at 1 bpm, so five of them last 75 s.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SynthClip c;
        c.duration = 0.1f;
        c.voices = {Tone("square", 440)};
        k.spoil(c);
        std::string error;
        EXPECT_FALSE(c.OnLoaded(error));
        EXPECT_NE(error.find(k.reason), std::string::npos) << error;
        // Asking for the frame count would render a loaded clip; a rejected one must stay empty.
        EXPECT_EQ(c.frameCount(), 0);
    }
}

TEST_F(AudioSynthTest, SynthClipLoadsFromAContentFile) {
    EngineConfig config;
    // Ends the fixture's own engine before another takes its place in the engine member. The test
    // framework calls TearDown again after the test, this time for the new engine.
    TearDown();
    config.assetsDir = TestDir() + "/platform/fixtures/audio";
    engine = std::make_unique<Engine>(config);
    auto* c = Assets::Get<AudioClip>("beep");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->frameCount(), 9600);
    EXPECT_NEAR(Rms(c->data()->samples), 0.5f / std::sqrt(2.0f), 0.01f);
}

TEST_F(AudioSynthTest, GameExampleSoundsLoadAndSound) {
    struct Case {
        const char* address;
        float seconds;
    } const cases[] = {{"coin_pickup", 0.25f}, {"jump_whoosh", 0.3f}, {"ui_click", 0.05f}, {"music_loop", 4.0f}};
    // The RMS floor catches a clip that loads with the right length but is silent.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.address);
        auto* c = Assets::Get<AudioClip>(k.address);
        ASSERT_NE(c, nullptr);
        EXPECT_NEAR(c->length(), k.seconds, 1e-4f);
        EXPECT_GT(Rms(c->data()->samples), 0.02f);
        EXPECT_LE(Peak(c->data()->samples), 1.0f);
    }
    // The music loop has no seam: the jump from its last sample to its first
    // is no larger than the steps inside it.
    auto* loop = Assets::Get<AudioClip>("music_loop");
    ASSERT_NE(loop, nullptr);
    const auto& s = loop->data()->samples;
    float largest = 0;
    // The limit for the seam comes from the clip's own steepest step, so it needs no fixed
    // threshold and follows the music when that is edited.
    for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), largest);
}

}  // namespace
