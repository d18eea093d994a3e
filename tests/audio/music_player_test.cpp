// The music player: one per process (the first survives scene changes, a
// later copy destroys itself), the stored volumes applied on its first frame
// (a fresh profile takes the mixer's levels and saves them), stems restarted
// in step and silent before the base layers come in, layers fading in and
// out by the run's speed as heard in the mix, and the stem accessors' edges.
#include <gtest/gtest.h>

#include <cmath>

#include "music_fixture.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/io/application.h"
#include "platform/runtime/routine.h"
#include "platform/runtime/routine_scheduler.h"

using namespace game;
using namespace platform;
using namespace testing_support;
using music_test::MusicFixture;
using music_test::StemLevel;

namespace {

constexpr float k_Fade = 0.5f / 60.0f;  // volume moved in one frame of 1/60 s

// Hosts routines for a test, standing in for a game state.
class Host : public Behaviour {};

}  // namespace

TEST_F(MusicFixture, FirstPlayerIsTheInstanceAndSurvivesSceneChanges) {
    AudioListener::SetPause(true);
    MusicPlayer* first = Build({0});
    EXPECT_EQ(MusicPlayer::instance(), nullptr);  // not before it wakes
    root->SetActive(true);
    EXPECT_EQ(MusicPlayer::instance(), first);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(root->scene(), &SceneGraph::Get().PersistentScene());
}

TEST_F(MusicFixture, LaterCopyDestroysItsWholeObjectAndLeavesTheFirstPlaying) {
    MusicPlayer* first = Started({0, 0.5f});
    Step(5);
    const float firstTime = first->stems[0].source->time();
    Application::SetTargetFrameRate(60);

    SceneObject* firstRoot = root;
    MusicPlayer* copy = Build({0});
    Ref<SceneObject> copyRoot(root);
    Ref<SceneObject> copyStem(root->transform().GetChild(0)->sceneObject());
    root->SetActive(true);
    EXPECT_TRUE(copy->isDuplicate());
    EXPECT_EQ(MusicPlayer::instance(), first);
    EXPECT_NE(root->scene(), &SceneGraph::Get().PersistentScene());  // stays where it was made
    EXPECT_EQ(Application::targetFrameRate(), 60);                   // "nothing else happens"
    Step();
    EXPECT_FALSE(copyRoot);
    EXPECT_FALSE(copyStem);
    EXPECT_EQ(MusicPlayer::instance(), first);
    EXPECT_EQ(firstRoot->scene(), &SceneGraph::Get().PersistentScene());
    // The first player's stems were not restarted by the copy.
    EXPECT_GT(first->stems[0].source->time(), firstTime - 1e-4f);
    EXPECT_TRUE(first->stems[0].source->isPlaying());
}

TEST_F(MusicFixture, InstanceIsEmptyOnceThePlayerIsDestroyed) {
    Started({0});
    Destroy(root);
    Step();
    EXPECT_EQ(MusicPlayer::instance(), nullptr);
    MusicPlayer* next = Started({0});  // a new one may then take over
    EXPECT_EQ(MusicPlayer::instance(), next);
}

TEST_F(MusicFixture, FreshProfileTakesTheMixersLevelsOnTheFirstFrameAndSavesThem) {
    Build({0});
    root->SetActive(true);
    EXPECT_EQ(PlayerData::instance(), nullptr);  // the profile is made on the first frame, not on waking
    Step();
    PlayerData* profile = PlayerData::instance();
    ASSERT_NE(profile, nullptr);
    EXPECT_FLOAT_EQ(profile->masterVolume(), -3.0f);
    EXPECT_FLOAT_EQ(profile->musicVolume(), -6.0f);
    EXPECT_FLOAT_EQ(profile->masterSFXVolume(), -9.0f);

    const PlayerData saved = SavedProfile();  // what was saved is what a later start reads
    EXPECT_FLOAT_EQ(saved.masterVolume(), -3.0f);
    EXPECT_FLOAT_EQ(saved.musicVolume(), -6.0f);
    EXPECT_FLOAT_EQ(saved.masterSFXVolume(), -9.0f);
}

TEST_F(MusicFixture, StoredProfileOverridesTheMixerOnTheFirstFrame) {
    WriteProfile([](PlayerData::Fields& p) {
        p.masterVolume = -10.0f;
        p.musicVolume = -80.0f;
        p.masterSFXVolume = 0.0f;
    });

    Build({0});
    root->SetActive(true);
    float level = 0;
    ASSERT_TRUE(mixer->GetFloat("MasterVolume", level));
    EXPECT_FLOAT_EQ(level, -3.0f);  // still authored before the first frame
    Step();
    const struct {
        const char* parameter;
        float expected;
    } cases[] = {{"MasterVolume", -10.0f}, {"MusicVolume", -80.0f}, {"MasterSFXVolume", 0.0f}};
    for (const auto& c : cases) {
        ASSERT_TRUE(mixer->GetFloat(c.parameter, level)) << c.parameter;
        EXPECT_FLOAT_EQ(level, c.expected) << c.parameter;
    }
    EXPECT_EQ(MusicGain(), 0.0f);  // -80 dB: the music is silent
}

TEST_F(MusicFixture, StemsStartSilentThenBaseLayersComeInAfterAMoment) {
    MusicPlayer* player = Started({0, -1, 0.5f});
    for (const Stem& s : player->stems) {
        EXPECT_TRUE(s.source->isPlaying());
        EXPECT_EQ(s.source->clip.get(), s.clip.get());
        EXPECT_EQ(s.source->volume, 0.0f);
    }
    EXPECT_EQ(Peak(Pull(480)), 0.0f);  // all silent at first
    Step(4);                           // 0.05 s of game time have passed
    EXPECT_FLOAT_EQ(player->stems[0].source->volume, 0.1f);
    EXPECT_FLOAT_EQ(player->stems[1].source->volume, 0.1f);
    EXPECT_EQ(player->stems[2].source->volume, 0.0f);
    Pull(480);
    EXPECT_NEAR(MeanLevel(), 0.1f * (StemLevel(0) + StemLevel(1)) * MusicGain(), 1e-5f);
}

TEST_F(MusicFixture, RestartBringsStemsBackInStepWithTheNewLead) {
    MusicPlayer* player = Started({0, 0, 0});
    Step(10);
    Pull(4800);
    // Knock stem 1 out of step, then change the lead and restart as a state does.
    player->stems[1].source->Stop();
    Step();
    Pull(2400);
    player->stems[1].source->Play();
    Step();
    Pull(2400);
    ASSERT_GT(std::fabs(player->stems[0].source->time() - player->stems[1].source->time()), 0.04f);

    auto lead = ConstantClip(2.0f, 0.05f);
    player->SetStem(0, lead.get());
    EXPECT_EQ(player->stems[0].source->clip.get(), clips[0].get());  // heard from the restart on
    SceneObject* hostObject = CreateObject("State");
    hostObject->AddComponent<Host>()->StartRoutine(player->RestartAllStems());
    Step();
    Pull(1200);
    const float t0 = player->stems[0].source->time();
    EXPECT_NEAR(t0, 0.025f, 1e-4f);
    for (const Stem& s : player->stems) EXPECT_FLOAT_EQ(s.source->time(), t0);
    EXPECT_EQ(player->stems[0].source->clip.get(), lead.get());
}

TEST_F(MusicFixture, RestartEndsQuietlyWhenThePlayerGoesDuringItsWait) {
    MusicPlayer* player = Started({0});
    Step(5);
    Host* host = CreateObject("State")->AddComponent<Host>();
    RoutineHandle h = host->StartRoutine(player->RestartAllStems());
    Destroy(root);
    Step(5);
    EXPECT_FALSE(RoutineScheduler::Get().IsRunning(h));
    EXPECT_EQ(MusicPlayer::instance(), nullptr);
}

TEST_F(MusicFixture, LayersFollowTheSpeedRatio) {
    // Stems heard from ratios 0, 0.5, 0.75 and 1.
    const struct {
        float ratio;
        bool heard[4];
    } cases[] = {
        {0.0f, {true, false, false, false}},
        {0.5f, {true, true, false, false}},
        {0.74f, {true, true, false, false}},
        {0.75f, {true, true, true, false}},
        {1.0f, {true, true, true, true}},
    };
    MusicPlayer* player = Started({0, 0.5f, 0.75f, 1.0f});
    Step(4);
    for (const auto& c : cases) {
        for (int i = 0; i < 40; ++i) {  // long enough for any fade
            player->UpdateVolumes(c.ratio);
            Step();
            Pull(800);
        }
        float expected = 0;
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(player->stems[i].source->volume, c.heard[i] ? 0.1f : 0.0f)
                << "ratio " << c.ratio << " stem " << i;
            if (c.heard[i]) expected += 0.1f * StemLevel(i) * MusicGain();
        }
        EXPECT_NEAR(MeanLevel(), expected, 1e-5f) << "ratio " << c.ratio;
    }
}

TEST_F(MusicFixture, FadeMovesHalfAVolumeUnitPerSecondBothWays) {
    MusicPlayer* player = Started({0, 0.75f});
    Step(4);
    AudioSource* layer = player->stems[1].source.get();
    player->UpdateVolumes(0.75f);  // at exactly its ratio it starts fading in
    EXPECT_FLOAT_EQ(layer->volume, k_Fade);
    for (int i = 0; i < 10; ++i) {
        Step();
        player->UpdateVolumes(0.8f);
    }
    EXPECT_NEAR(layer->volume, 11 * k_Fade, 1e-6f);
    Step();
    player->UpdateVolumes(0.8f);
    EXPECT_FLOAT_EQ(layer->volume, 0.1f);  // 0.2 s from silence to the default maximum, never beyond
    Step();
    player->UpdateVolumes(0.8f);
    EXPECT_FLOAT_EQ(layer->volume, 0.1f);
    Step();
    player->UpdateVolumes(0.2f);
    EXPECT_NEAR(layer->volume, 0.1f - k_Fade, 1e-6f);
    EXPECT_FLOAT_EQ(player->stems[0].source->volume, 0.1f);  // the base layer stays
}

TEST_F(MusicFixture, FadedOutStemsAndMutedMusicAreSilentInTheMix) {
    MusicPlayer* player = Started({0.5f, 0.5f});
    Step(4);
    Pull(2400);
    EXPECT_EQ(Peak(Pull(2400)), 0.0f);  // above the run's speed: not heard
    for (int i = 0; i < 20; ++i) {
        player->UpdateVolumes(1.0f);
        Step();
    }
    Pull(2400);
    EXPECT_GT(MeanLevel(), 0.01f);
    ASSERT_TRUE(mixer->SetFloat("MusicVolume", -80.0f));
    Step();
    Pull(480);
    EXPECT_EQ(Peak(Pull(2400)), 0.0f);  // -80 dB is silence
}

TEST_F(MusicFixture, StemAccessorsAcceptOnlyIndicesOfExistingStems) {
    MusicPlayer* player = Started({0, 0.5f});
    auto other = ConstantClip(1.0f, 0.3f);
    const struct {
        int index;
        bool valid;
    } cases[] = {{0, true}, {1, true}, {2, false}, {100, false}, {-1, false}};
    for (const auto& c : cases) {
        LogCapture log;
        AudioClip* before = player->GetStem(c.index);
        player->SetStem(c.index, other.get());
        if (c.valid) {
            EXPECT_EQ(player->GetStem(c.index), other.get()) << c.index;
            EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.index;
        } else {
            EXPECT_EQ(before, nullptr) << c.index;
            EXPECT_EQ(player->GetStem(c.index), nullptr) << c.index;
            EXPECT_TRUE(log.Contains(LogLevel::Error, "Trying to set an undefined stem")) << c.index;
        }
    }
    EXPECT_EQ(player->stems.size(), 2u);
    player->SetStem(1, nullptr);  // a stem may be emptied: it then plays nothing
    EXPECT_EQ(player->GetStem(1), nullptr);
}
