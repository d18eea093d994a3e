// The audio mixer: group levels heard in the mix (−80 dB silent, 0 dB
// unchanged, gains multiplying down the tree), exposed parameters with their
// get/set round trip and unknown names, group search, mixers that fail to
// build, and mixers and routed sources read from content files.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/scene/scene.h"
#include "support/audio_helpers.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace testing_support;

namespace {

// Master > Music > Stems, Master > SFX, with the game's three parameters.
std::unique_ptr<AudioMixer> GameLikeMixer() {
    // Each group gives its name, its parent and its level in dB. The root comes first with no
    // parent. Each parameter gives the exposed name, then the group whose level it moves.
    auto m = std::make_unique<AudioMixer>();
    m->groups = {{"Master", "", 0}, {"Music", "Master", 0}, {"Stems", "Music", 0}, {"SFX", "Master", 0}};
    m->parameters = {{"MasterVolume", "Master"}, {"MusicVolume", "Music"}, {"MasterSFXVolume", "SFX"}};
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so compiles
    // only in a void function.
    EXPECT_TRUE(m->Build());
    return m;
}

class AudioMixerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AudioSystem::Get().AttachOutput();
        mixer = GameLikeMixer();
        tone = SineClip(1.0f, 440.0f, 0.1f);
    }
    // Makes a looping source that plays into the named group. It is not started here; the caller
    // calls Play, then steps a frame before listening.
    AudioSource* Routed(const char* group) {
        auto* s = CreateObject(group)->AddComponent<AudioSource>();
        s->clip = tone.get();
        s->loop = true;
        s->SetOutputGroup(mixer->FindGroup(group));
        return s;
    }
    std::unique_ptr<AudioMixer> mixer;
    std::unique_ptr<AudioClip> tone;
};

// Takes its mixers and sources from content files instead of building them in code, and attaches
// the output because some of its tests listen to the result.
class AudioContentTest : public EngineFixture {
protected:
    std::string AssetsDir() const override { return TestDir() + "/platform/fixtures/audio"; }
    void SetUp() override {
        EngineFixture::SetUp();
        AudioSystem::Get().AttachOutput();
    }
};

// Attaches no output, since these assets fail to load and nothing is played.
class AudioBrokenContentTest : public EngineFixture {
protected:
    std::string AssetsDir() const override { return TestDir() + "/platform/fixtures/audio_broken"; }
};

TEST_F(AudioMixerTest, GroupLevelsScaleWhatIsHeard) {
    // Measures the tone without any mixer as the reference for the rows below. The source is
    // stopped before returning, or it would add to each later measurement.
    const float direct = [&] {
        auto* s = CreateObject("Direct")->AddComponent<AudioSource>();
        s->clip = tone.get();
        s->Play();
        Step();
        float rms = Rms(PullSeconds(0.1));
        s->Stop();
        return rms;
    }();
    // A sine of amplitude 0.1 has an RMS of 0.1 / √2, about 0.0707. This is fatal because the rows
    // divide by it.
    ASSERT_NEAR(direct, 0.1f / std::sqrt(2.0f), 1e-3f);

    struct Case {
        const char* parameter;
        float dB;
        const char* group;  // where the source plays
        // The factor is 10^(dB / 20): -20 dB gives 0.1 and -6.0206 dB gives 0.5. From -80 dB down
        // it is exactly 0.
        float gain;         // expected level relative to unrouted playback
    } const cases[] = {
        {"MusicVolume", 0.0f, "Music", 1.0f},
        {"MusicVolume", -80.0f, "Music", 0.0f},
        {"MusicVolume", -120.0f, "Music", 0.0f},  // below −80 is silence too
        {"MusicVolume", -6.0206f, "Music", 0.5f},
        {"MusicVolume", -20.0f, "Stems", 0.1f},  // a child follows its parent
        {"MasterVolume", -80.0f, "SFX", 0.0f},   // the root silences everything
        {"MasterVolume", 6.0206f, "SFX", 2.0f},
        {"MusicVolume", -80.0f, "SFX", 1.0f},    // a sibling is not affected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parameter << " " << c.dB << " dB, playing in " << c.group);
        AudioSource* s = Routed(c.group);
        s->Play();
        // Set after Play but before the Step, so the level is in force for all the sound that is
        // measured.
        ASSERT_TRUE(mixer->SetFloat(c.parameter, c.dB));
        Step();
        std::vector<float> out = PullSeconds(0.1);
        // Silence is checked as a peak of exactly zero, since the tolerance of the ratio would let
        // a faint remainder through.
        if (c.gain == 0)
            EXPECT_EQ(Peak(out), 0.0f);
        else
            EXPECT_NEAR(Rms(out) / direct, c.gain, 1e-3f);
        // The mixer is shared by all rows, so the source goes and both parameters return to their
        // built levels. With MasterVolume left at 6.0206 dB, the last row would measure a gain of
        // 2 instead of 1. The Step carries out the destruction before the next row.
        Destroy(&s->sceneObject());
        mixer->ClearFloat("MusicVolume");
        mixer->ClearFloat("MasterVolume");
        Step();
    }
}

TEST_F(AudioMixerTest, LevelChangesReachPlayingSoundsAtTheEndOfTheFrame) {
    AudioSource* s = Routed("Music");
    s->Play();
    Step();
    // At 440 Hz, 0.05 seconds hold 22 full cycles, so the peak comes close to the amplitude of
    // 0.1.
    EXPECT_GT(Peak(PullSeconds(0.05)), 0.09f);
    // The same source plays on throughout; only the level changes, and a single Step is enough for
    // it to be heard.
    mixer->SetFloat("MusicVolume", -80);
    Step();
    EXPECT_EQ(Peak(PullSeconds(0.05)), 0.0f);
    mixer->SetFloat("MusicVolume", 0);
    Step();
    EXPECT_GT(Peak(PullSeconds(0.05)), 0.09f);
}

TEST_F(AudioMixerTest, ParametersRoundTripAndUnknownNamesFail) {
    // The order matters: the last value, 12, is still set when the refusals further down are
    // checked.
    for (float dB : {0.0f, -60.0f, -80.0f, -0.5f, 12.0f}) {
        ASSERT_TRUE(mixer->SetFloat("MusicVolume", dB));
        // A value no level can have, so a GetFloat that returned true without writing would be
        // noticed.
        float back = 1234;
        ASSERT_TRUE(mixer->GetFloat("MusicVolume", back));
        EXPECT_FLOAT_EQ(back, dB);
        // The parameter and its group's volume are two views of one level.
        EXPECT_FLOAT_EQ(mixer->FindGroup("Music")->volume(), dB);
    }
    // Levels are kept within −80..+20 dB.
    float back = 0;
    // The lowest finite float, which is a request for "as quiet as possible", ends at -80; 40 ends
    // at +20.
    mixer->SetFloat("MasterSFXVolume", -3.4028235e38f);
    mixer->GetFloat("MasterSFXVolume", back);
    EXPECT_FLOAT_EQ(back, -80.0f);
    mixer->SetFloat("MasterSFXVolume", 40.0f);
    mixer->GetFloat("MasterSFXVolume", back);
    EXPECT_FLOAT_EQ(back, 20.0f);

    float untouched = 7.0f;
    EXPECT_FALSE(mixer->SetFloat("musicVolume", -10));  // names are case-sensitive
    // The exposed name is MasterSFXVolume. A failed read leaves the caller's variable as it was.
    EXPECT_FALSE(mixer->GetFloat("SFXVolume", untouched));
    EXPECT_FLOAT_EQ(untouched, 7.0f);
    EXPECT_FALSE(mixer->ClearFloat(""));
    {
        LogCapture log;
        EXPECT_FALSE(mixer->SetFloat("MusicVolume", std::nanf("")));
        EXPECT_EQ(log.Count(LogLevel::Warning, "NaN"), 1);
    }
    // Still 12 from the loop: neither the misspelt name nor NaN has touched it. ClearFloat then
    // goes back to the level the group was built with, 0 here.
    mixer->GetFloat("MusicVolume", back);
    EXPECT_FLOAT_EQ(back, 12.0f);
    EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
    mixer->GetFloat("MusicVolume", back);
    EXPECT_FLOAT_EQ(back, 0.0f);
}

TEST_F(AudioMixerTest, DecibelsConvertToGain) {
    // The scale is cut off at both ends. -79.9 dB still gives about 1.0116e-4, while -80 gives 0
    // where the formula would give 1e-4; 100 dB is held at +20, a gain of 10.
    struct Case {
        float dB, gain;
    } const cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {-40, 0.01f}, {-79.9f, 1.0116e-4f},
                       {-80, 0}, {-1e30f, 0}, {20, 10}, {100, 10}};
    // The tolerance is a thousandth of the gain, plus a tiny constant for the rows that expect 0.
    for (const Case& c : cases) EXPECT_NEAR(AudioMixer::DbToGain(c.dB), c.gain, c.gain * 1e-3f + 1e-9f) << c.dB;
    // NaN becomes silence; passed on as a gain it would turn each sample it multiplies into NaN.
    EXPECT_EQ(AudioMixer::DbToGain(std::nanf("")), 0.0f);
}

TEST_F(AudioMixerTest, FindMatchingGroupsSearchesPathsInTreeOrder) {
    // Turns the groups found into their paths, so that both the selection and its order are
    // compared.
    auto paths = [&](const char* sub) {
        std::vector<std::string> out;
        for (AudioMixerGroup* g : mixer->FindMatchingGroups(sub)) out.push_back(g->path());
        return out;
    };
    using V = std::vector<std::string>;
    // Stems is found too because the text is looked for in the whole path, which contains its
    // parent's name. A parent comes before its children.
    EXPECT_EQ(paths("Music"), (V{"Master/Music", "Master/Music/Stems"}));
    EXPECT_EQ(paths("SFX"), (V{"Master/SFX"}));
    EXPECT_EQ(paths("Master/Music/Stems"), (V{"Master/Music/Stems"}));
    EXPECT_EQ(paths(""), (V{"Master", "Master/Music", "Master/Music/Stems", "Master/SFX"}));
    EXPECT_TRUE(paths("sfx").empty());
    EXPECT_TRUE(paths("Voices").empty());
    // FindGroup accepts a bare name or a full path, but the name must be complete: "Stem" does not
    // find "Stems".
    EXPECT_EQ(mixer->FindGroup("Stems"), mixer->FindGroup("Master/Music/Stems"));
    EXPECT_EQ(mixer->FindGroup("Stem"), nullptr);
    EXPECT_EQ(mixer->master()->name(), "Master");
    EXPECT_EQ(mixer->FindGroup("Stems")->parent(), mixer->FindGroup("Music"));
}

TEST_F(AudioMixerTest, MalformedMixersFailToBuild) {
    struct Case {
        std::vector<AudioMixerGroupDesc> groups;
        std::vector<AudioMixerParameterDesc> parameters;
        // A piece of the expected message, long enough to tell one refusal from another.
        const char* reason;
    } const cases[] = {
        {{}, {}, "at least its Master group"},
        {{{"Master", "Root", 0}}, {}, "first group is the root"},
        {{{"Master", "", 0}, {"Music", "", 0}}, {}, "only the first group may be the root"},
        {{{"Master", "", 0}, {"Music", "Mastr", 0}}, {}, "unknown parent \"Mastr\""},
        {{{"Master", "", 0}, {"Music", "Master", 0}, {"Music", "Master", 0}}, {}, "used twice"},
        {{{"Master", "", 0}, {"A/B", "Master", 0}}, {}, "no '/'"},
        {{{"Master", "", 0}}, {{"MusicVolume", "Music"}}, "unknown group \"Music\""},
        {{{"Master", "", 0}}, {{"V", "Master"}, {"V", "Master"}}, "used twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        AudioMixer m;
        m.groups = c.groups;
        m.parameters = c.parameters;
        std::string error;
        // Calls OnLoaded instead of Build because it hands back the reason as text.
        EXPECT_FALSE(m.OnLoaded(error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(AudioContentTest, MixerAndRoutedSourceLoadFromFiles) {
    auto* m = Assets::Get<AudioMixer>("TestMixer");
    ASSERT_NE(m, nullptr);
    float music = 0;
    ASSERT_TRUE(m->GetFloat("MusicVolume", music));
    EXPECT_FLOAT_EQ(music, -6.0f);  // the authored level
    const SceneObject* tpl = Assets::GetTemplate("SfxEmitter");
    ASSERT_NE(tpl, nullptr);
    SceneObject* emitter = Instantiate(*tpl);
    auto* s = emitter->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying());  // playOnAwake with a looping clip
    // The group written as text in the content file leads to the same group object the loaded
    // mixer holds.
    EXPECT_EQ(s->outputGroup(), m->FindGroup("SFX"));
    Step();
    const float level = Rms(PullSeconds(0.1));
    // The emitter is heard at the RMS of a sine of amplitude 0.5, about 0.354. The -6 dB on Music
    // does not reach SFX, its sibling.
    EXPECT_NEAR(level, 0.5f / std::sqrt(2.0f), 0.01f);
    m->SetFloat("MasterSFXVolume", -80);
    Step();
    EXPECT_EQ(Peak(PullSeconds(0.1)), 0.0f);
}

TEST_F(AudioContentTest, UnknownGroupNameLogsOnceAndPlaysUnrouted) {
    const SceneObject* tpl = Assets::GetTemplate("LostEmitter");
    ASSERT_NE(tpl, nullptr);
    // Must exist before Instantiate, because the source already plays on awake and may report the
    // missing group then. The second Play and three more frames must not add another error.
    LogCapture log;
    auto* s = Instantiate(*tpl)->GetComponent<AudioSource>();  // plays on awake
    s->Play();
    Step(3);
    EXPECT_EQ(log.Count(LogLevel::Error, "no mixer group \"TestMixer/Voices\""), 1);
    EXPECT_EQ(s->outputGroup(), nullptr);
    // A missing group costs the routing, not the sound.
    EXPECT_GT(Peak(PullSeconds(0.05)), 0.4f);
}

TEST_F(AudioContentTest, RawSampleClipLoads) {
    auto* c = Assets::Get<AudioClip>("raw");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->channelCount(), 2);
    EXPECT_EQ(c->frameCount(), 2);
    EXPECT_EQ(c->frequency(), 8000);
    // A frame covers both channels, so the length is 2 frames / 8000 per second = 0.00025 s,
    // whatever the channel count.
    EXPECT_FLOAT_EQ(c->length(), 2.0f / 8000);
    EXPECT_FLOAT_EQ(c->data()->samples[1], -0.5f);
}

TEST_F(AudioBrokenContentTest, BadAudioAssetsAreLoadErrorsNamingTheProblem) {
    struct Case {
        const char* address;
        const char* fragment;
    } const cases[] = {
        {"misspelt", "unknown field \"freqStrat\""},
        {"bad_wave", "unknown wave \"sqare\""},
        {"orphan_group", "unknown parent \"Mastr\""},
        {"odd_samples", "not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        LogCapture log;
        // A broken asset is not handed out half built: the loader returns null and logs both the
        // problem and the name of the file, which here matches the address.
        EXPECT_EQ(Assets::GetAsset(c.address), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.fragment));
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(c.address) + ".json"));
    }
}

// The source remembers which value of its field it resolved, so a new value
// (even one of the same length, or a long one that differs in one letter) is
// looked up again and an unchanged one is not.
TEST_F(AudioContentTest, AChangedGroupNameIsResolvedAgain) {
    auto* m = Assets::Get<AudioMixer>("TestMixer");
    ASSERT_NE(m, nullptr);
    auto* s = Instantiate(*Assets::GetTemplate("SfxEmitter"))->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->outputGroup(), m->FindGroup("SFX"));
    s->outputAudioMixerGroup = "TestMixer/Music";
    EXPECT_EQ(s->outputGroup(), m->FindGroup("Music"));
    s->outputAudioMixerGroup = "TestMixer/Stems";  // as long as the last
    EXPECT_EQ(s->outputGroup(), m->FindGroup("Stems"));

    LogCapture log;
    // 80 characters in all, with the difference to come in the very last one.
    const std::string longName = "TestMixer/" + std::string(70, 'x');
    s->outputAudioMixerGroup = longName;
    EXPECT_EQ(s->outputGroup(), nullptr);
    EXPECT_EQ(s->outputGroup(), nullptr);  // the same value: not looked up again
    EXPECT_EQ(log.Count(LogLevel::Error, "no mixer group"), 1);
    // Edited in place, so the length stays the same and only a comparison of the full text can
    // tell the new value from the old.
    s->outputAudioMixerGroup.back() = 'y';
    EXPECT_EQ(s->outputGroup(), nullptr);
    // The capture counts from its start, so 2 means one error for each of the two wrong names.
    EXPECT_EQ(log.Count(LogLevel::Error, "no mixer group"), 2);
    // A valid name is found again after the failures; a remembered miss holds only for the value
    // that caused it.
    s->outputAudioMixerGroup = "TestMixer/SFX";
    EXPECT_EQ(s->outputGroup(), m->FindGroup("SFX"));
}

}  // namespace
