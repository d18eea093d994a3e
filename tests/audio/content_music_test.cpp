// The game's music as shipped: every stem of the music player template lasts
// as long as the others and loops, and rendered headless the mix is heard at
// a sensible level when the layers are in, each layer is audible on its own,
// the faster layers stay out in the menus, and the music group at -80 dB is
// silent while the sound effects group is not touched. Every theme brings a
// clip for each stem, in the stems' length, and the themes' music comes in
// sets of their own, each heard and unclipped with all its layers in.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "audio/music_player.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/runtime/routine_scheduler.h"
#include "progress/player_data.h"
#include "support/audio_helpers.h"
#include "support/game_fixture.h"
#include "track/theme_data.h"

using namespace game;
using namespace platform;
using namespace testing_support;

namespace {

float Db(float rms) { return rms > 0 ? 20.0f * std::log10(rms) : -200.0f; }

class ContentMusicTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        AudioSystem::Get().AttachOutput();
        const SceneObject* t = Assets::GetTemplate("MusicPlayer");
        ASSERT_NE(t, nullptr);
        SceneObject* obj = Instantiate(*t);
        player = obj->GetComponent<MusicPlayer>();
        ASSERT_NE(player, nullptr);
        Step(5);  // first frame, then the base layers come in
    }
    // Runs at `ratio` until every fade has finished (pulling the mix as a device would).
    void RunAt(float ratio) {
        for (int i = 0; i < 90; ++i) {
            player->UpdateVolumes(ratio);
            Step();
            Pull(800);
        }
    }
    MusicPlayer* player = nullptr;
};

TEST_F(ContentMusicTest, StemsShareOneLengthLoopAndRouteIntoTheMusicGroup) {
    ASSERT_GE(player->stems.size(), 4u);
    const float length = player->stems[0].clip->length();
    EXPECT_GT(length, 4.0f);
    for (const char* lead : {"music_menu_lead", "music_run_lead", "music_gameover_lead"}) {
        auto* clip = Assets::Get<AudioClip>(lead);
        ASSERT_NE(clip, nullptr) << lead;
        EXPECT_FLOAT_EQ(clip->length(), length) << lead;
    }
    for (const Stem& s : player->stems) {
        ASSERT_TRUE(s.source && s.clip);
        EXPECT_FLOAT_EQ(s.clip->length(), length) << s.source->name();
        EXPECT_TRUE(s.source->loop) << s.source->name();
        ASSERT_NE(s.source->outputGroup(), nullptr) << s.source->name();
        EXPECT_EQ(s.source->outputGroup()->path(), "Master/Music") << s.source->name();
    }
    EXPECT_LE(player->stems[0].startingSpeedRatio, 0.0f);  // the lead is heard in the menus
    EXPECT_GT(player->stems.back().startingSpeedRatio, 0.0f);  // and something is kept for speed
}

TEST_F(ContentMusicTest, MixIsAudibleAndThickensWithSpeedWithoutClipping) {
    Pull(48000);
    const std::vector<float> menu = PullSeconds(4.0);
    RunAt(1.0f);
    const std::vector<float> fast = PullSeconds(4.0);
    EXPECT_GT(Db(Rms(menu)), -40.0f);
    EXPECT_GT(Db(Rms(fast)), Db(Rms(menu)) + 2.0f);  // the layers make it louder
    EXPECT_LT(Peak(fast), 1.0f);
    EXPECT_LT(Db(Rms(fast)), -6.0f);
}

TEST_F(ContentMusicTest, EachStemIsAudibleWhenInAndSilentWhenOut) {
    for (std::size_t i = 0; i < player->stems.size(); ++i) {
        for (std::size_t j = 0; j < player->stems.size(); ++j)
            player->stems[j].startingSpeedRatio = j == i ? 0.0f : 2.0f;  // only stem i can be heard
        RunAt(0.5f);
        EXPECT_GT(Db(Rms(PullSeconds(8.0))), -45.0f) << "stem " << i << " alone";
    }
    RunAt(-1.0f);  // everything fades out
    EXPECT_EQ(Peak(PullSeconds(1.0)), 0.0f);
}

TEST_F(ContentMusicTest, MusicVolumeAtMinus80IsSilence) {
    RunAt(1.0f);
    AudioMixer* mixer = player->mixer.get();
    ASSERT_NE(mixer, nullptr);
    ASSERT_TRUE(mixer->SetFloat("MusicVolume", -80.0f));
    Step();
    Pull(800);
    EXPECT_EQ(Peak(PullSeconds(1.0)), 0.0f);
    ASSERT_TRUE(mixer->SetFloat("MusicVolume", 0.0f));
    ASSERT_TRUE(mixer->SetFloat("MasterSFXVolume", -80.0f));  // the effects' level leaves the music alone
    Step();
    Pull(800);
    EXPECT_GT(Db(Rms(PullSeconds(1.0))), -40.0f);
}

TEST_F(ContentMusicTest, EveryThemeFillsEachStemWithLoopsOfItsLengthInSetsOfTheirOwn) {
    std::vector<std::string> themes = Assets::AddressesWithLabel("themeData");
    themes.push_back("Tutorial");
    ASSERT_GE(themes.size(), 6u);
    const float length = player->stems[0].clip->length();
    std::set<std::vector<std::string>> sets;
    for (const std::string& address : themes) {
        SCOPED_TRACE(address);
        const ThemeData* theme = Assets::Get<ThemeData>(address);
        ASSERT_NE(theme, nullptr);
        ASSERT_EQ(theme->musicStems.size(), player->stems.size());
        std::vector<std::string> names;
        for (const auto& clip : theme->musicStems) {
            ASSERT_TRUE(clip);
            EXPECT_FLOAT_EQ(clip->length(), length) << clip->address();
            names.push_back(clip->address());
        }
        if (!sets.insert(names).second) continue;  // a set already heard
        // With all its layers in, the theme's music is heard and does not clip.
        for (std::size_t i = 0; i < player->stems.size(); ++i) player->SetStem(static_cast<int>(i), theme->musicStems[i].get());
        StartGlobalRoutine(player->RestartAllStems());
        RunAt(1.0f);
        const std::vector<float> mix = PullSeconds(4.0);
        EXPECT_GT(Db(Rms(mix)), -40.0f);
        EXPECT_LT(Peak(mix), 1.0f);
    }
    // Day, night and the tutorial share the scene's stems; the later themes each have their own.
    EXPECT_GE(sets.size(), 4u);
}

}  // namespace
