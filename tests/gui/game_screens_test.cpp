// Pins down what a player sees in the window at the default size, playing
// through taps: a first launch's tutorial lesson panel, and for a returning
// player the loadout, a run in full flight (track, character, head-up
// display), the game-over screen, and a purchase in the shop (its sign and swell). Each screenshot must be a real picture (many colours, not
// a blank or one-colour frame) and hold text where the screen's labels are.
// RUNNER_GUI_SHOTS keeps the PNGs in that folder for a person to look at.
// Skipped when no display exists (support/game_window_fixture.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "autopilot/scene_paths.h"
#include "flow/challenge_menu.h"
#include "flow/game_manager.h"
#include "flow/game_state.h"
#include "menus/shop_item_list_item.h"
#include "platform/input/input_system.h"
#include "platform/runtime/engine.h"
#include "platform/render/rendering_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"
#include "support/game_window_fixture.h"
#include "track/track_manager.h"

using namespace platform;
using game::GameState;
using game::TrackManager;
namespace paths = game::scene_paths;

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
    // Distinct colours (quantised to 4 bits a channel) in a band of rows given as fractions from the top.
    int Colours(float top = 0, float bottom = 1) const {
        std::set<int> seen;
        for (int y = static_cast<int>(top * h); y < static_cast<int>(bottom * h); y += 2)
            for (int x = 0; x < w; x += 2) {
                const unsigned char* p = At(x, y);
                seen.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
            }
        return static_cast<int>(seen.size());
    }
    // Pixels of a band that are near white (the game's labels are light on darker ground).
    // Optionally only between the pixel columns x0..x1.
    int LightPixels(float top, float bottom, float x0 = 0, float x1 = 1e9f) const {
        int n = 0;
        const int from = std::max(0, static_cast<int>(x0)), to = std::min(w, static_cast<int>(x1));
        for (int y = std::max(0, static_cast<int>(top * h)); y < std::min(h, static_cast<int>(bottom * h)); ++y)
            for (int x = from; x < to; ++x) {
                const unsigned char* p = At(x, y);
                n += p[0] > 225 && p[1] > 225 && p[2] > 225;
            }
        return n;
    }
};

class GameScreensTest : public testing_support::GameWindowFixture {
protected:
    void LoadMain() { ASSERT_TRUE(SceneManager::LoadSceneNow("main")); }
    // Saves the screen as `file` and reads the picture back.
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
};

TEST_F(GameScreensTest, AFirstRunOpensOnTheTutorialsLessonPanel) {
    LoadMain();
    WaitForLoadout();
    EXPECT_TRUE(Shown("TutorialBlocker")) << "a first launch invites to the tutorial";
    ASSERT_TRUE(Shown("LicencePopup")) << "a first launch asks for the licence";
    Frames(5);
    Picture licence = Shot("licence.png");
    EXPECT_GT(licence.LightPixels(0.2f, 0.7f), 1500) << "the licence's text";
    Tap("Accept");
    EXPECT_FALSE(Shown("LicencePopup"));
    Tap("RunButton");
    ASSERT_TRUE(RunUntil([] { return Shown("SideSlideTuto") || Shown("UpSlideTuto") || Shown("DownSlideTuto"); },
                         60))
        << "no lesson panel appeared";
    Frames(5);
    Picture tutorial = Shot("tutorial.png");
    EXPECT_GT(tutorial.Colours(), 60) << "track and scenery behind the panel";
    EXPECT_GT(tutorial.LightPixels(0.45f, 0.75f), 300) << "the lesson's text";
}

TEST_F(GameScreensTest, AReturningPlayerSeesTheLoadoutARunInFullFlightAndGameOver) {
    // A player who finished the tutorial earlier: the profile on disk says so.
    WriteReturningPlayer();
    LoadMain();

    WaitForLoadout();
    EXPECT_FALSE(Shown("TutorialBlocker"));
    Picture loadout = Shot("loadout.png");
    ASSERT_EQ(loadout.w, WindowConfig{}.width);
    ASSERT_EQ(loadout.h, WindowConfig{}.height);
    EXPECT_GT(loadout.Colours(), 40) << "a real picture, not a blank frame";
    EXPECT_GT(loadout.LightPixels(0.75f, 0.95f), 300) << "the run button's label";

    Tap("RunButton");
    ASSERT_TRUE(RunUntil([] { return TrackManager::instance() && TrackManager::instance()->isMoving(); }, 30))
        << "the run never got moving";
    Frames(60);  // two seconds into the run
    Picture flight = Shot("run.png");
    EXPECT_GT(flight.Colours(0.25f, 1.0f), 60) << "track, scenery and character";
    // The head-up display's score and distance, white glyphs in their box at the top.
    SceneObject* scoreBox = Find("ScoreBox");
    ASSERT_NE(scoreBox, nullptr);
    ASSERT_TRUE(scoreBox->activeInHierarchy());
    Rect box = scoreBox->GetComponent<RectTransform>()->screenRect();
    const float top = 1 - box.yMax() / flight.h, bottom = 1 - box.y / flight.h;
    EXPECT_GT(flight.LightPixels(top, bottom, box.x, box.xMax()), 150) << "the head-up display's numbers";

    GameState::instance()->GameOver();  // what the second-chance popup's "Give up" does
    ASSERT_TRUE(RunUntil([] { return Shown(paths::game_over::k_Canvas); }, 20)) << "no game-over screen";
    Frames(10);
    Picture over = Shot("game_over.png");
    EXPECT_GT(over.Colours(), 40);
    EXPECT_GT(over.LightPixels(0.0f, 1.0f), 1500) << "the title, the score and the buttons' labels";
}

// With the interface on a surface of its own (the browser's two canvases)
// it is drawn only in frames where it changed: the loadout at rest leaves it
// alone, while in a run every frame that moves the head-up display's score
// or distance draws it.
TEST_F(GameScreensTest, TheHeadUpDisplayIsDrawnInEveryFrameItsNumbersMove) {
    struct Surface final : SceneSurface {
        void BeginScene(int, int) override {}
        void BeginInterface() override {}
    } surface;
    GlRenderer& renderer = static_cast<SdlWindow&>(*window).renderer();
    renderer.SetSceneSurface(&surface);
    struct Detach {
        GlRenderer& r;
        ~Detach() { r.SetSceneSurface(nullptr); }
    } detach{renderer};
    WriteReturningPlayer();
    LoadMain();
    WaitForLoadout();
    Frames(30);
    int loadoutDraws = 0;
    for (int i = 0; i < 30; ++i) {
        Frame();
        loadoutDraws += RenderingSystem::Get().stats().interfaceDrawn;
    }
    EXPECT_EQ(loadoutDraws, 0) << "the loadout at rest drew its interface again";

    Tap("RunButton");
    ASSERT_TRUE(RunUntil([] { return TrackManager::instance() && TrackManager::instance()->isMoving(); }, 30));
    Frames(30);
    SceneObject* scoreBox = Find("ScoreBox");
    ASSERT_NE(scoreBox, nullptr);
    std::vector<Text*> labels;
    scoreBox->GetComponentsInChildren(labels);
    ASSERT_GE(labels.size(), 2u) << "the score and the distance";
    auto numbers = [&] {
        std::string all;
        for (Text* t : labels) all += t->text + "|";
        return all;
    };
    std::string last = numbers();
    int moved = 0;
    for (int i = 0; i < 60; ++i) {
        Frame();
        const std::string now = numbers();
        if (now == last) continue;
        ++moved;
        EXPECT_TRUE(RenderingSystem::Get().stats().interfaceDrawn) << "frame " << i << " shows " << now;
        last = now;
    }
    EXPECT_GT(moved, 10) << "the numbers move through the run";
}

TEST_F(GameScreensTest, ANightRunIsUnderANightSky) {
    WriteReturningPlayer([](game::PlayerData::Fields& p) {
        p.themes = {"Day", "NightTime"};
        p.usedTheme = 1;
    });
    LoadMain();
    WaitForLoadout();
    Tap("RunButton");
    ASSERT_TRUE(RunUntil([] { return TrackManager::instance() && TrackManager::instance()->isMoving(); }, 30))
        << "the run never got moving";
    Frames(60);
    Picture night = Shot("night_run.png");
    // The sky shows above the street between the head-up display and the
    // roofs: at night none of it may be the menus' day blue.
    int dayBlue = 0, sky = 0;
    for (int y = static_cast<int>(0.17f * night.h); y < static_cast<int>(0.3f * night.h); ++y)
        for (int x = night.w / 3; x < night.w * 2 / 3; ++x, ++sky) {
            const unsigned char* p = night.At(x, y);
            if (p[2] > 200 && p[2] > p[0] + 60) ++dayBlue;
        }
    EXPECT_LT(dayBlue, sky / 50) << dayBlue << " of " << sky << " sky pixels are day blue";
}

TEST_F(GameScreensTest, TheChallengeListAndAChallengesResultOverTheLoadout) {
    WriteReturningPlayer();
    LoadMain();
    WaitForLoadout();
    Tap("Challenges");
    ASSERT_TRUE(Shown("ChallengePopup"));
    Frames(3);
    Picture list = Shot("challenges.png");
    EXPECT_GT(list.LightPixels(0.15f, 0.85f), 3000) << "three challenges with their texts";
    Find("Loadout")->GetComponent<game::ChallengeMenu>()->CloseChallenges();

    game::ChallengeResult sprint;
    sprint.challenge = game::Challenge::SPRINT;
    sprint.distance = 1000.4f;
    sprint.seconds = 58.25f;
    sprint.finished = true;
    Find("Loadout")->GetComponent<game::ChallengeMenu>()->RecordResult(sprint);
    ASSERT_TRUE(Shown("ChallengeResult"));
    Frames(3);
    Picture result = Shot("challenge_result.png");
    EXPECT_GT(result.LightPixels(0.3f, 0.7f), 1500) << "the title, distance, time, best and OK";
}

TEST_F(GameScreensTest, TheSettingsPopupAndTheShopOverTheLoadout) {
    WriteReturningPlayer([](game::PlayerData::Fields& p) {
        p.coins = 1200;
        p.premium = 3;
    });
    LoadMain();
    WaitForLoadout();

    Tap("Settings");
    ASSERT_TRUE(Shown("SettingPopup"));
    Frames(5);
    Picture settings = Shot("settings.png");
    EXPECT_GT(settings.LightPixels(0.1f, 0.9f), 1500) << "the popup's title, captions and labels";
    Tap(paths::settings::k_Close);
    EXPECT_FALSE(Shown("SettingPopup"));

    Tap(paths::loadout::k_Store);
    ASSERT_TRUE(RunUntil(
        [] {
            SceneObject* content = FindObject(paths::shop::k_PowerupsContent);
            return content && content->transform().childCount() == 4;
        },
        10))
        << "the shop's power-ups never showed";
    Frames(5);
    Picture shop = Shot("shop.png");
    EXPECT_GT(shop.Colours(), 20) << "entries with their icons and prices";
    EXPECT_GT(shop.LightPixels(0.3f, 0.9f), 3000) << "the entries' light cards";

    // A purchase celebrates: the price leaves the balance as a sign while the item swells.
    SceneObject* content = FindObject(paths::shop::k_PowerupsContent);
    game::ShopItemListItem* magnet = nullptr;
    for (int i = 0; i < content->transform().childCount(); ++i)
        if (auto* e = content->transform().GetChild(i)->sceneObject().GetComponent<game::ShopItemListItem>())
            if (e->nameText && e->nameText->text == "Magnet") magnet = e;
    ASSERT_TRUE(magnet && magnet->buyButton);
    // A finger on the button (the entries share one name, so no path finds it).
    const Vec2 at = magnet->buyButton->GetComponent<RectTransform>()->screenRect().center();
    InputSystem::Get().PushFingerDown(0, at);
    Frame();
    InputSystem::Get().PushFingerUp(0, at);
    Frames(4);
    SaveShot("shop_purchase.png");
    SceneObject* sign = FindObject("ShopCanvas/RewardEffects/Sign");
    ASSERT_NE(sign, nullptr) << "no sign of the price";
    EXPECT_TRUE(sign->activeInHierarchy());
    EXPECT_GT(magnet->icon->transform().localScale().x, 1.0f) << "the bought item swells";
    EXPECT_EQ(magnet->countText->text, "1");
}

}  // namespace
