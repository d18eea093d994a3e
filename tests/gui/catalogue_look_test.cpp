// Every character and every theme as a player sees it at the default window
// size: each character in the loadout's preview, each theme in a run in
// full flight. A player tells them apart at a glance, so every picture must
// differ clearly from every other in the part that shows the character (the
// preview) or the theme (sky, street and obstacles). RUNNER_GUI_SHOTS keeps
// the PNGs for a person to look at. Skipped when no display exists
// (support/game_window_fixture.h).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "autopilot/scene_paths.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"
#include "support/game_window_fixture.h"
#include "track/track_manager.h"

using namespace platform;
using game::TrackManager;
namespace paths = game::scene_paths;

namespace catalogue_look {
namespace {

const std::vector<std::string> k_Characters = {"Zudaza", "Raccoon", "Hopper", "Waddles", "Bolt", "Ember"};
const std::vector<std::string> k_Themes = {"Day", "NightTime", "Canyon", "Winter", "Candy"};

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
};

// Mean difference per channel (0..255) of two pictures in a box given as fractions of the picture.
float Difference(const Picture& a, const Picture& b, float x0, float x1, float y0, float y1) {
    if (a.w != b.w || a.h != b.h || a.rgba.empty()) return 0;
    double sum = 0;
    long n = 0;
    for (int y = static_cast<int>(y0 * a.h); y < static_cast<int>(y1 * a.h); y += 2)
        for (int x = static_cast<int>(x0 * a.w); x < static_cast<int>(x1 * a.w); x += 2)
            for (int c = 0; c < 3; ++c) {
                const std::size_t i = (static_cast<std::size_t>(y) * a.w + x) * 4 + c;
                sum += std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i]));
                ++n;
            }
    return n ? static_cast<float>(sum / static_cast<double>(n)) : 0.0f;
}

class CatalogueLookTest : public testing_support::GameWindowFixture {
protected:
    Picture Shot(const std::string& file) {
        const std::string path = SaveShot(file);
        Picture p;
        int n = 0;
        unsigned char* px = stbi_load(path.c_str(), &p.w, &p.h, &n, 4);
        if (px) {
            p.rgba.assign(px, px + static_cast<std::size_t>(p.w) * p.h * 4);
            stbi_image_free(px);
        }
        return p;
    }
    static std::string TextAt(const char* path) {
        SceneObject* o = Find(path);
        const Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : std::string();
    }
    // Every pair of pictures differs by more than `least` in the box.
    static void ExpectDistinct(const std::vector<Picture>& pictures, const std::vector<std::string>& names, float least,
                               float x0, float x1, float y0, float y1) {
        for (std::size_t i = 0; i < pictures.size(); ++i)
            for (std::size_t j = i + 1; j < pictures.size(); ++j)
                EXPECT_GT(Difference(pictures[i], pictures[j], x0, x1, y0, y1), least) << names[i] << " and " << names[j];
    }
};

TEST_F(CatalogueLookTest, EveryCharacterAndThemeLooksItsOwn) {
    WriteReturningPlayer([](game::PlayerData::Fields& p) {
        p.characters = k_Characters;
        p.themes = k_Themes;
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("main"));
    WaitForLoadout();

    std::vector<Picture> previews;
    for (std::size_t i = 0; i < k_Characters.size(); ++i) {
        if (i > 0) Tap(paths::loadout::k_CharNext);
        ASSERT_TRUE(RunUntil([&] { return TextAt(paths::loadout::k_CharName) == k_Characters[i]; }, 5)) << k_Characters[i];
        Frames(30);  // the new preview arrives and settles
        previews.push_back(Shot("loadout_" + k_Characters[i] + ".png"));
    }
    // The preview stands in the middle of the screen, above the cards.
    ExpectDistinct(previews, k_Characters, 2.0f, 0.3f, 0.7f, 0.25f, 0.6f);

    std::vector<Picture> runs;
    for (std::size_t i = 0; i < k_Themes.size(); ++i) {
        if (i > 0) Tap(paths::loadout::k_ThemeNext);
        ASSERT_TRUE(RunUntil([&] { return !TextAt(paths::loadout::k_ThemeName).empty(); }, 5));
        Tap(paths::loadout::k_RunButton);
        ASSERT_TRUE(RunUntil([] { return TrackManager::instance() && TrackManager::instance()->isMoving(); }, 30))
            << k_Themes[i] << ": the run never got moving";
        Frames(45);
        runs.push_back(Shot("run_" + k_Themes[i] + ".png"));
        Tap(paths::run::k_PauseButton);
        Tap(paths::pause::k_Quit);
        Tap(paths::pause::k_ConfirmQuit);
        WaitForLoadout();
    }
    // Sky, street and scenery: everything but the head-up display's top and bottom rows.
    ExpectDistinct(runs, k_Themes, 12.0f, 0.0f, 1.0f, 0.1f, 0.9f);
}

}  // namespace
}  // namespace catalogue_look
