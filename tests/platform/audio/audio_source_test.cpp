// AudioSource playback as heard in the mix: delayed starts, one-shots over a
// playing clip, Stop, looping, the global pause, pitch and resampling, sounds
// of inactive, disabled or destroyed sources, sounds started in one frame
// starting together, the voice limit, clips replaced or destroyed while they
// play, a device thread mixing alongside the game, and headless playback.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/scene/scene.h"
#include "support/audio_helpers.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace testing_support;

namespace {
constexpr int k_Rate = AudioSystem::k_SampleRate;

class AudioSourceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AudioSystem::Get().AttachOutput();  // the test is the device: playback follows Mix only
    }
    // An active object with a source whose clip is `c` (not playing yet).
    AudioSource* MakeSource(AudioClip* c, const char* name = "Emitter") {
        SceneObject* o = CreateObject(name);
        auto* s = o->AddComponent<AudioSource>();
        s->clip = c;
        return s;
    }
};

TEST_F(AudioSourceTest, DelayedSourceIsSilentUntilItsDelayThenAudible) {
    auto clip = ConstantClip(1.0f, 0.5f);
    AudioSource* s = MakeSource(clip.get());
    s->PlayDelayed(0.25f);
    EXPECT_TRUE(s->isPlaying());  // scheduled counts as playing
    Step();
    std::vector<float> out = PullSeconds(0.5);
    EXPECT_EQ(FirstAudibleFrame(out), k_Rate / 4);
    EXPECT_FLOAT_EQ(out[2 * (k_Rate / 4 - 1)], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * (k_Rate / 4)], 0.5f);
    EXPECT_FLOAT_EQ(out.back(), 0.5f);
    EXPECT_NEAR(s->time(), 0.25f, 1e-3f);
}

TEST_F(AudioSourceTest, DelayLongerThanOneBlockSpansSeveralPulls) {
    auto clip = ConstantClip(1.0f, 0.5f);
    AudioSource* s = MakeSource(clip.get());
    s->PlayDelayed(0.1f);
    Step();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Peak(Pull(480)), 0.0f) << "block " << i;  // 10 x 480 = 0.1 s
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_EQ(FirstAudibleFrame(Pull(480)), 0);
}

TEST_F(AudioSourceTest, OneShotPlaysOverTheClipAndLeavesItRunning) {
    auto music = ConstantClip(2.0f, 0.25f);
    auto blip = ConstantClip(0.1f, 0.5f);
    AudioSource* s = MakeSource(music.get());
    s->Play();
    Step();
    EXPECT_FLOAT_EQ(Pull(480)[0], 0.25f);
    s->PlayOneShot(blip.get(), 0.5f);
    Step();
    std::vector<float> both = PullSeconds(0.1);
    EXPECT_FLOAT_EQ(both.front(), 0.25f + 0.25f);  // clip + one-shot at half volume
    EXPECT_FLOAT_EQ(both.back(), 0.5f);
    std::vector<float> after = PullSeconds(0.1);
    EXPECT_FLOAT_EQ(after.front(), 0.25f);  // the one-shot ended, the clip goes on
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.21f, 1e-3f);
}

TEST_F(AudioSourceTest, SourceVolumeScalesClipAndOneShots) {
    auto tone = ConstantClip(1.0f, 0.5f);
    AudioSource* s = MakeSource(tone.get());
    s->volume = 0.5f;
    s->Play();
    s->PlayOneShot(tone.get(), 1.0f);
    Step();
    EXPECT_FLOAT_EQ(Pull(10)[0], 0.5f);  // (0.5 + 0.5) * 0.5
    s->volume = 0.0f;
    Step();  // field changes reach playing sounds at the end of the frame
    EXPECT_EQ(Peak(Pull(10)), 0.0f);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, StopSilencesTheClipAndItsOneShots) {
    auto tone = ConstantClip(1.0f, 0.2f);
    AudioSource* a = MakeSource(tone.get(), "A");
    AudioSource* b = MakeSource(tone.get(), "B");
    a->Play();
    a->PlayOneShot(tone.get());
    a->PlayOneShot(tone.get());
    b->Play();
    Step();
    EXPECT_FLOAT_EQ(Pull(10)[0], 0.8f);
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(a->time(), 0.0f);
    EXPECT_FLOAT_EQ(Pull(10)[0], 0.2f);  // only B remains, at once (no frame needed)
    EXPECT_TRUE(b->isPlaying());
    EXPECT_EQ(AudioSystem::Get().ActiveVoiceCount(), 1);
}

TEST_F(AudioSourceTest, LoopingClipRepeatsAndANonLoopingOneEnds) {
    auto ramp = RampClip(4800);  // 0.1 s
    AudioSource* looped = MakeSource(ramp.get(), "Looped");
    looped->loop = true;
    looped->Play();
    auto once = RampClip(4800);
    AudioSource* single = MakeSource(once.get(), "Single");
    single->Play();
    Step();
    std::vector<float> out = Pull(4800 * 3 + 100);
    // Frame 4800 + k: the looped ramp is back at k, the single one has ended.
    EXPECT_NEAR(out[2 * 4800], 0.0f, 1e-6f);
    EXPECT_NEAR(out[2 * (4800 + 2400)], 0.5f, 1e-6f);
    EXPECT_NEAR(out[2 * (3 * 4800 + 50)], 50.0f / 4800, 1e-6f);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->time(), 100.0f / k_Rate, 1e-4f);
    EXPECT_FALSE(single->isPlaying());
    // Switching loop off lets the running sound finish its current pass.
    looped->loop = false;
    Step();
    Pull(4800);
    EXPECT_FALSE(looped->isPlaying());
}

TEST_F(AudioSourceTest, GlobalPauseFreezesSoundsAndResumeContinuesWhereTheyWere) {
    auto ramp = RampClip(48000);
    AudioSource* s = MakeSource(ramp.get());
    s->Play();
    auto tone = ConstantClip(1.0f, 0.25f);
    AudioSource* delayed = MakeSource(tone.get(), "Delayed");
    delayed->PlayDelayed(0.2f);
    Step();
    std::vector<float> before = Pull(4800);
    const float last = before[2 * 4799];
    const float timeBefore = s->time();

    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_EQ(Peak(PullSeconds(0.5)), 0.0f);
    Step(30);
    EXPECT_FLOAT_EQ(s->time(), timeBefore);
    EXPECT_TRUE(s->isPlaying());

    // A sound started while paused waits for the resume as well.
    auto blip = ConstantClip(0.05f, 0.5f);
    s->PlayOneShot(blip.get());
    Step();
    EXPECT_EQ(Peak(Pull(480)), 0.0f);

    AudioListener::SetPause(false);
    std::vector<float> after = Pull(4800);
    EXPECT_NEAR(after[0] - 0.5f, last + 1.0f / 48000, 1e-5f);  // next ramp sample, plus the blip
    // The delayed source counted only unpaused time: 0.1 s of its 0.2 s had passed.
    EXPECT_NEAR(after[2 * 4799], 4800.0f * 2 / 48000 - 1.0f / 48000, 1e-4f);
    EXPECT_NEAR(Pull(1)[0], 9600.0f / 48000 + 0.25f, 1e-4f);
}

TEST_F(AudioSourceTest, SourceThatIgnoresThePausePlaysThroughIt) {
    auto tone = ConstantClip(1.0f, 0.3f);
    AudioSource* menu = MakeSource(tone.get(), "MenuClick");
    menu->ignoreListenerPause = true;
    AudioSource* game = MakeSource(tone.get(), "Game");
    AudioListener::SetPause(true);
    menu->Play();
    game->Play();
    Step();
    EXPECT_FLOAT_EQ(Pull(10)[0], 0.3f);
}

TEST_F(AudioSourceTest, InactiveDisabledOrDestroyedSourcesAreSilent) {
    auto tone = ConstantClip(1.0f, 0.5f);
    struct Case {
        const char* what;
        void (*silence)(AudioSource&);
    } const cases[] = {
        {"object deactivated", [](AudioSource& s) { s.sceneObject().SetActive(false); }},
        {"parent deactivated", [](AudioSource& s) { s.transform().parent()->sceneObject().SetActive(false); }},
        {"component disabled", [](AudioSource& s) { s.SetEnabled(false); }},
        {"object destroyed", [](AudioSource& s) { Destroy(&s.sceneObject()); }},
        {"component destroyed", [](AudioSource& s) { Destroy(&s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* parent = CreateObject("Parent");
        SceneObject* child = CreateObject("Child", &parent->transform());
        auto* s = child->AddComponent<AudioSource>();
        s->clip = tone.get();
        s->loop = true;
        s->Play();
        s->PlayOneShot(tone.get());
        Step();
        EXPECT_FLOAT_EQ(Pull(10)[0], 1.0f);
        c.silence(*s);
        Step();
        EXPECT_EQ(Peak(Pull(10)), 0.0f);
        EXPECT_EQ(AudioSystem::Get().ActiveVoiceCount(), 0);
        Destroy(parent);
        Step();
    }
}

TEST_F(AudioSourceTest, PlayingAnInactiveSourceWarnsAndDoesNothing) {
    auto tone = ConstantClip(1.0f, 0.5f);
    AudioSource* s = MakeSource(tone.get(), "Sleeping");
    s->sceneObject().SetActive(false);
    LogCapture log;
    s->Play();
    s->PlayOneShot(tone.get());
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Sleeping\""), 2);
    EXPECT_FALSE(s->isPlaying());
    Step();
    EXPECT_EQ(Peak(Pull(10)), 0.0f);
}

TEST_F(AudioSourceTest, MissingClipPlaysNothingSilently) {
    AudioSource* s = MakeSource(nullptr);
    LogCapture log;
    s->Play();
    s->PlayOneShot(nullptr);
    Step();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Peak(Pull(10)), 0.0f);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    auto tone = ConstantClip(1.0f, 0.5f);
    SceneObject* o = CreateObject("Jingle");
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = tone.get();
    o->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    Step();
    PullSeconds(0.5);
    s->SetEnabled(false);
    s->SetEnabled(true);
    Step();
    EXPECT_NEAR(s->time(), 0.0f, 1e-6f);  // restarted from the beginning
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.5f);

    s->playOnAwake = false;
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PitchAndClipRateSetThePlaybackSpeed) {
    struct Case {
        int clipRate;
        float pitch;
        int framesToEnd;  // output frames until a 4800-sample ramp ends
    } const cases[] = {{48000, 1.0f, 4800}, {48000, 2.0f, 2400}, {24000, 1.0f, 9600}, {96000, 0.5f, 4800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clipRate << " Hz at pitch " << c.pitch);
        auto ramp = RampClip(4800, c.clipRate);
        AudioSource* s = MakeSource(ramp.get());
        s->pitch = c.pitch;
        s->Play();
        Step();
        std::vector<float> out = Pull(c.framesToEnd + 10);
        EXPECT_GT(out[2 * (c.framesToEnd - 2)], 0.99f);
        EXPECT_EQ(out[2 * (c.framesToEnd + 1)], 0.0f);
        EXPECT_NEAR(out[2 * (c.framesToEnd / 2)], 0.5f, 1e-3f);
        EXPECT_FALSE(s->isPlaying());
        Destroy(&s->sceneObject());
        Step();
    }
}

TEST_F(AudioSourceTest, PitchZeroHoldsTheSoundSilentInPlace) {
    auto ramp = RampClip(4800);
    AudioSource* s = MakeSource(ramp.get());
    s->Play();
    Step();
    Pull(1200);
    s->pitch = 0;
    Step();
    EXPECT_EQ(Peak(Pull(2400)), 0.0f);
    EXPECT_NEAR(s->time(), 1200.0f / k_Rate, 1e-6f);
    s->pitch = 1;
    Step();
    EXPECT_NEAR(Pull(1)[0], 0.25f, 1e-6f);
}

TEST_F(AudioSourceTest, SetTimeMovesThePlayingClip) {
    auto ramp = RampClip(48000);
    AudioSource* s = MakeSource(ramp.get());
    s->Play();
    Step();
    s->SetTime(0.5f);
    EXPECT_NEAR(Pull(1)[0], 0.5f, 1e-6f);
    s->SetTime(5.0f);  // past the end: clamped to the last sample
    EXPECT_NEAR(Pull(1)[0], 47999.0f / 48000, 1e-6f);
}

TEST_F(AudioSourceTest, SoundsStartedInOneFrameStartOnTheSameSample) {
    auto ramp = RampClip(48000);
    AudioSource* a = MakeSource(ramp.get(), "StemA");
    AudioSource* b = MakeSource(ramp.get(), "StemB");
    a->Play();
    // The device pulls between the two calls: neither has started yet.
    EXPECT_EQ(Peak(Pull(480)), 0.0f);
    b->Play();
    Step();
    std::vector<float> out = Pull(480);
    for (int f : {0, 1, 100, 479}) EXPECT_NEAR(out[2 * f], 2.0f * f / 48000, 1e-6f) << f;
}

TEST_F(AudioSourceTest, FullVoiceTableCutsTheOldestOneShotButNeverAClip) {
    auto tone = ConstantClip(1.0f, 0.001f);
    AudioSource* shots = MakeSource(tone.get(), "Shots");
    auto marker = ConstantClip(1.0f, 0.5f);
    for (int i = 0; i < AudioSystem::k_MaxVoices; ++i) shots->PlayOneShot(i == 0 ? marker.get() : tone.get());
    Step();
    EXPECT_EQ(AudioSystem::Get().ActiveVoiceCount(), AudioSystem::k_MaxVoices);
    EXPECT_GT(Pull(1)[0], 0.5f);
    AudioSource* late = MakeSource(tone.get(), "Late");
    late->Play();
    EXPECT_TRUE(late->isPlaying());
    Step();
    EXPECT_LT(Pull(1)[0], 0.5f);  // the first one-shot (the marker) made room

    // With every voice held by a clip sound, a new sound is dropped with a warning.
    shots->Stop();
    std::vector<AudioSource*> clips;
    for (int i = 0; i < AudioSystem::k_MaxVoices - 1; ++i) {
        clips.push_back(MakeSource(tone.get(), "Clip"));
        clips.back()->Play();
    }
    LogCapture log;
    shots->PlayOneShot(tone.get());
    EXPECT_EQ(log.Count(LogLevel::Warning, "voices are busy"), 1);
    EXPECT_EQ(AudioSystem::Get().ActiveVoiceCount(), AudioSystem::k_MaxVoices);
}

TEST_F(AudioSourceTest, MixOverwritesAndClampsItsOutput) {
    auto loud = ConstantClip(1.0f, 0.9f);
    AudioSource* s = MakeSource(loud.get());
    s->Play();
    s->PlayOneShot(loud.get());
    Step();
    std::vector<float> out = Pull(64);  // the buffer starts filled with garbage
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], 1.0f);
    s->Stop();
    EXPECT_EQ(Peak(Pull(64)), 0.0f);
}

// Without a device, playback follows frame time so clips still end in headless runs.
TEST(AudioHeadlessTest, WithoutAnOutputPlaybackAdvancesWithFrameTime) {
    Engine engine;
    auto clip = ConstantClip(0.5f, 0.5f);
    SceneObject* o = CreateObject("Emitter");
    auto* s = o->AddComponent<AudioSource>();
    s->clip = clip.get();
    s->PlayDelayed(0.25f);
    for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25f, 0.02f);
    for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60);
    EXPECT_FALSE(s->isPlaying());
    // The pause freezes headless playback too.
    s->Play();
    engine.Tick(1.0f / 60);
    AudioListener::SetPause(true);
    for (int i = 0; i < 60; ++i) engine.Tick(1.0f / 60);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.0f, 1e-6f);
}

TEST_F(AudioSourceTest, DestroyingOrReplacingAPlayingClipIsSafe) {
    auto clip = ConstantClip(1.0f, 0.5f);
    AudioSource* s = MakeSource(clip.get());
    s->Play();
    Step();
    clip->SetData(1, 48000, std::vector<float>(100, 0.1f));  // the playing sound keeps its samples
    EXPECT_FLOAT_EQ(Pull(200)[399], 0.5f);
    clip.reset();  // the asset goes away; its sound plays out
    EXPECT_FLOAT_EQ(Pull(200)[399], 0.5f);
    EXPECT_TRUE(s->isPlaying());
    s->Play();  // the field now reads as empty: nothing to play
    EXPECT_FALSE(s->isPlaying());
}

// The device thread pulls while the game thread starts, stops and destroys
// sounds; run under the address sanitizer this catches unsafe sharing.
TEST_F(AudioSourceTest, DeviceThreadMixesWhileTheGameChangesSounds) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build has no threads: its sound device mixes on the page's own thread";
#endif
    std::atomic<bool> done{false};
    std::atomic<int> outOfRange{0};
    std::thread device([&] {
        std::vector<float> block(2 * 256);
        while (!done.load()) {
            AudioSystem::Get().Mix(block.data(), 256);
            for (float x : block) outOfRange += (x < -1.0f || x > 1.0f) ? 1 : 0;
        }
    });
    for (int round = 0; round < 200; ++round) {
        auto clip = ConstantClip(0.01f, 0.3f);
        AudioSource* s = MakeSource(clip.get());
        s->loop = round % 2 == 0;
        s->Play();
        s->PlayOneShot(clip.get());
        Step();
        if (round % 3 == 0) s->Stop();
        AudioListener::SetPause(round % 7 == 0);
        Destroy(&s->sceneObject());
        Step();
    }
    done = true;
    device.join();
    EXPECT_EQ(outOfRange.load(), 0);
    EXPECT_EQ(AudioSystem::Get().ActiveVoiceCount(), 0);
}

}  // namespace
