// The sound helpers: AssignOutputChannel routing an emitter into the music
// player's mixer groups (exact names, partial and unknown names, an object
// without an emitter, waking before the music player), and CountdownSound
// playing its clip half a second after being switched on and switching off
// at the clip's length, every time it is switched on.
#include <gtest/gtest.h>

#include "audio/assign_output_channel.h"
#include "audio/countdown_sound.h"
#include "music_fixture.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"

using namespace game;
using namespace platform;
using namespace testing_support;
using music_test::MusicFixture;

namespace {

class SoundHelpersTest : public MusicFixture {
protected:
    // An active object with an emitter (routed to `start` when given) and the router.
    AudioSource* Routed(const char* group, AudioMixerGroup* start = nullptr) {
        SceneObject* o = CreateObject(std::string("Emitter_") + group);
        o->SetActive(false);
        auto* source = o->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->SetOutputGroup(start);
        o->AddComponent<AssignOutputChannel>()->mixerGroup = group;
        o->SetActive(true);
        return source;
    }
};

TEST_F(SoundHelpersTest, RoutesToTheGroupOfThatExactNameOrLeavesTheOutput) {
    Started({0});
    AudioMixerGroup* master = mixer->FindGroup("Master");
    const struct {
        const char* name;
        const char* routedTo;  // path; null: unchanged (still Master)
        bool error;
    } cases[] = {
        {"SFX", "Master/SFX", false},
        {"Music", "Master/Music", false},
        {"Master", "Master", false},
        {"Mus", nullptr, false},      // matches Master/Music but no group is called that
        {"Drums", nullptr, true},     // matches nothing at all
        {"sfx", nullptr, true},       // names are case-sensitive
    };
    for (const auto& c : cases) {
        LogCapture log;
        AudioSource* source = Routed(c.name, master);
        ASSERT_NE(source->outputGroup(), nullptr) << c.name;
        EXPECT_EQ(source->outputGroup()->path(), c.routedTo ? c.routedTo : "Master") << c.name;
        EXPECT_EQ(log.Contains(LogLevel::Error, std::string("Could not find any group called ") + c.name), c.error)
            << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error), c.error ? 1 : 0) << c.name;
    }
}

TEST_F(SoundHelpersTest, ObjectWithoutEmitterLogsAndLosesTheComponent) {
    Started({0});
    LogCapture log;
    SceneObject* o = CreateObject("Silent");
    o->AddComponent<AssignOutputChannel>()->mixerGroup = "SFX";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "That object don't have any audio source, can't change it's output"));
    Step();
    EXPECT_EQ(o->GetComponent<AssignOutputChannel>(), nullptr);
}

TEST_F(SoundHelpersTest, RouterWakingBeforeTheMusicPlayerRoutesOnItsFirstFrame) {
    // One scene's objects wake in no fixed order: the router may come first.
    AudioSource* source = Routed("SFX");
    EXPECT_EQ(source->outputGroup(), nullptr);
    Build({0});
    root->SetActive(true);
    Step();
    ASSERT_NE(source->outputGroup(), nullptr);
    EXPECT_EQ(source->outputGroup()->path(), "Master/SFX");
}

TEST_F(SoundHelpersTest, RoutedEmitterFollowsItsGroupsLevel) {
    Started({0});
    auto tone = ConstantClip(1.0f, 0.5f);
    AudioSource* source = Routed("SFX");
    source->clip = tone.get();
    source->Play();
    Step();
    EXPECT_NEAR(MeanLevel(), 0.5f * mixer->FindGroup("SFX")->EffectiveGain(), 1e-5f);
    ASSERT_TRUE(mixer->SetFloat("MasterSFXVolume", -80.0f));
    Step();
    Pull(480);
    EXPECT_EQ(Peak(Pull(480)), 0.0f);
}

TEST_F(SoundHelpersTest, CountdownPlaysAfterHalfASecondAndGoesOffAtTheClipsLength) {
    auto beep = ConstantClip(3.0f, 0.25f);
    SceneObject* o = CreateObject("Countdown");
    o->SetActive(false);
    auto* source = o->AddComponent<AudioSource>();
    source->clip = beep.get();
    source->playOnAwake = false;
    auto* countdown = o->AddComponent<CountdownSound>();

    for (int round = 0; round < 2; ++round) {  // once each time it is switched on
        o->SetActive(true);
        EXPECT_FLOAT_EQ(countdown->timeToDisable(), 3.0f);
        int frame = 0;
        int firstAudible = -1;
        while (o->activeSelf() && frame < 400) {
            Step();
            std::vector<float> out = Pull(800);  // 1/60 s of output per frame
            int at = FirstAudibleFrame(out);
            if (firstAudible < 0 && at >= 0) firstAudible = frame * 800 + at;
            ++frame;
        }
        EXPECT_EQ(firstAudible, AudioSystem::k_SampleRate / 2) << "round " << round;
        // Off once 3 s of game time have passed: frame 180 leaves ~0, 181 goes below.
        EXPECT_GE(frame, 180) << "round " << round;
        EXPECT_LE(frame, 181) << "round " << round;
        EXPECT_FALSE(source->isPlaying()) << "round " << round;  // switching off stops the sound
    }
}

TEST_F(SoundHelpersTest, CountdownWithoutClipSwitchesOffSilently) {
    SceneObject* o = CreateObject("Countdown");
    o->SetActive(false);
    o->AddComponent<AudioSource>()->playOnAwake = false;
    o->AddComponent<CountdownSound>();
    LogCapture log;
    o->SetActive(true);
    Step();
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

}  // namespace
