// A run plays its theme's music: the theme's lead and layers go onto the
// music player's stems when the run starts, the loadout puts only its own
// lead back (the layers, in the same tempo and chords, play on under it),
// and a run on a theme of the first kind brings the scene's own layers back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/music_player.h"
#include "autopilot/scene_paths.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio_clip.h"
#include "play_fixture.h"

using namespace platform;
namespace paths = game::scene_paths;

namespace {

using e2e::PlayFixture;

class RunMusicPlay : public PlayFixture {
protected:
    // The addresses of the clips on the music player's stems, in order.
    std::vector<std::string> Stems() {
        std::vector<std::string> out;
        game::MusicPlayer* music = game::MusicPlayer::instance();
        EXPECT_NE(music, nullptr);
        if (!music) return out;
        for (std::size_t i = 0; i < music->stems.size(); ++i) {
            const AudioClip* clip = music->GetStem(static_cast<int>(i));
            out.push_back(clip ? clip->address() : "none");
        }
        return out;
    }
    void QuitRun() {
        ASSERT_TRUE(player->Tap(paths::run::k_PauseButton));
        ASSERT_TRUE(player->Tap(paths::pause::k_Quit));
        ASSERT_TRUE(player->Tap(paths::pause::k_ConfirmQuit));
        ASSERT_TRUE(WaitForRunButton());
    }
};

TEST_F(RunMusicPlay, TheRunPlaysItsThemesStemsAndTheFirstThemesGetTheSceneLayersBack) {
    WriteProfile([](game::PlayerData::Fields& p) {
        p.tutorialDone = true;
        p.ftueLevel = 2;
        p.themes = {"Day", "Candy"};
        p.usedTheme = 1;
    });
    LoadMainToLoadout();
    ASSERT_TRUE(WaitForRunButton());
    const std::vector<std::string> candy = {"music_candy_lead", "music_candy_pad", "music_candy_bass",
                                            "music_candy_drums", "music_candy_hats"};
    const std::vector<std::string> shared = {"music_run_lead", "music_pad", "music_bass", "music_drums", "music_hats"};

    StartRunFromLoadout();
    EXPECT_EQ(Stems(), candy);
    QuitRun();
    std::vector<std::string> menu = candy;
    menu[0] = "music_menu_lead";
    EXPECT_EQ(Stems(), menu);

    ASSERT_TRUE(player->Tap(paths::loadout::k_ThemePrev));
    StartRunFromLoadout();
    EXPECT_EQ(Stems(), shared);
}

}  // namespace
