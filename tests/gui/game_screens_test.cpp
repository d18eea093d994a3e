// Pins down what a player sees in the window at the default size, playing
// through taps: a first launch's tutorial lesson panel, and for a returning
// player the loadout, a run in full flight (track, character, head-up
// display) and the game-over screen. Each screenshot must be a real picture (many colours, not
// a blank or one-colour frame) and hold text where the screen's labels are.
// RUNNER_GUI_SHOTS keeps the PNGs in that folder for a person to look at.
// Skipped when no display exists.
//
// The GUI tests share one virtual display when they run in parallel, and a
// window that another test program opens over ours takes the X focus; the
// game rightly pauses a run on focus loss, which would hide the head-up
// display mid-check. The fixture therefore drops focus and minimise events
// coming from the display: nobody here switches away from the game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "flow/challenge_menu.h"
#include "flow/game_manager.h"
#include "flow/game_state.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"
#include "support/temp_dir.h"
#include "support/test_window.h"
#include "track/track_manager.h"

using namespace platform;
using game::GameState;
using game::TrackManager;

namespace {

constexpr float k_Dt = 1.0f / 30;  // game seconds per frame

// SDL event filter: keeps every event but the window's focus and minimise
// changes, which on the shared display come from other programs' windows.
int DropFocusChanges(void*, SDL_Event* e) {
    if (e->type != SDL_WINDOWEVENT) return 1;
    switch (e->window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            return 0;
        default:
            return 1;
    }
}

SceneObject* FindIn(SceneObject& o, std::string_view name) {
    if (o.name() == name) return &o;
    for (int i = 0; i < o.transform().childCount(); ++i)
        if (SceneObject* f = FindIn(o.transform().GetChild(i)->sceneObject(), name)) return f;
    return nullptr;
}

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

class GameScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineConfig config;
        config.dataDir = data.path();
        config.headless = false;
        config.seed = 7;
        engine = std::make_unique<Engine>(config);
        window = WindowBackend::Create();
        const WindowConfig cfg = testing_support::TestWindowConfig();
        if (!window || !window->Open(cfg)) GTEST_SKIP() << "no display to open a window on";
        SDL_SetEventFilter(&DropFocusChanges, nullptr);
        const char* keep = std::getenv("RUNNER_GUI_SHOTS");
        if (keep && *keep) shots = keep;
        else shots = std::filesystem::path(data.path()) / "shots";
        std::filesystem::create_directories(shots);
    }
    void LoadMain() { ASSERT_TRUE(SceneManager::LoadSceneNow("main")); }
    bool RunButtonUsable() {
        SceneObject* b = Find("RunButton");
        auto* button = b ? b->GetComponent<Button>() : nullptr;
        return button && button->IsInteractable();
    }
    void TearDown() override {
        SDL_SetEventFilter(nullptr, nullptr);
        window.reset();
        engine.reset();
    }
    void Frame() {
        window->PumpEvents();
        engine->Tick(k_Dt);
        window->Present();
    }
    // Runs frames until `done` holds or `seconds` of game time passed; false on timeout.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += k_Dt) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    SceneObject* Find(std::string_view name) {
        for (auto& root : SceneManager::GetActiveScene().roots())
            if (SceneObject* o = FindIn(*root, name)) return o;
        return nullptr;
    }
    bool Shown(std::string_view name) {
        SceneObject* o = Find(name);
        return o && o->activeInHierarchy();
    }
    // A finger tap at the middle of the named button (or the button at a path), as a player makes it.
    void Tap(std::string_view name) {
        SceneObject* o = name.find('/') != std::string_view::npos ? FindObject(name) : Find(name);
        ASSERT_NE(o, nullptr) << name;
        auto* rt = o->GetComponent<RectTransform>();
        ASSERT_NE(rt, nullptr) << name;
        Vec2 c = rt->screenRect().center();
        InputSystem::Get().PushFingerDown(0, c);
        Frame();
        InputSystem::Get().PushFingerUp(0, c);
        Frame();
    }
    Picture Shot(const std::string& name) {
        engine->Tick(k_Dt);
        const std::string path = (shots / name).string();
        EXPECT_TRUE(window->SaveScreenshot(path));
        window->Present();
        Picture p;
        int n = 0;
        unsigned char* px = stbi_load(path.c_str(), &p.w, &p.h, &n, 4);
        if (px) {
            p.rgba.assign(px, px + static_cast<std::size_t>(p.w) * p.h * 4);
            stbi_image_free(px);
        }
        return p;
    }

    testing_support::TempDir data;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<WindowBackend> window;
    std::filesystem::path shots;
};

TEST_F(GameScreensTest, AFirstRunOpensOnTheTutorialsLessonPanel) {
    LoadMain();
    ASSERT_TRUE(RunUntil([&] { return RunButtonUsable(); }, 60)) << "the run button never became usable";
    EXPECT_TRUE(Shown("TutorialBlocker")) << "a first launch invites to the tutorial";
    ASSERT_TRUE(Shown("LicencePopup")) << "a first launch asks for the licence";
    for (int i = 0; i < 5; ++i) Frame();
    Picture licence = Shot("licence.png");
    EXPECT_GT(licence.LightPixels(0.2f, 0.7f), 1500) << "the licence's text";
    Tap("Accept");
    EXPECT_FALSE(Shown("LicencePopup"));
    Tap("RunButton");
    ASSERT_TRUE(RunUntil([&] { return Shown("SideSlideTuto") || Shown("UpSlideTuto") || Shown("DownSlideTuto"); },
                         60))
        << "no lesson panel appeared";
    for (int i = 0; i < 5; ++i) Frame();
    Picture tutorial = Shot("tutorial.png");
    EXPECT_GT(tutorial.Colours(), 60) << "track and scenery behind the panel";
    EXPECT_GT(tutorial.LightPixels(0.45f, 0.75f), 300) << "the lesson's text";
}

TEST_F(GameScreensTest, AReturningPlayerSeesTheLoadoutARunInFullFlightAndGameOver) {
    // A player who finished the tutorial earlier: the profile on disk says so,
    // written by an earlier start of the game (an engine of its own).
    {
        EngineConfig earlierStart;
        earlierStart.dataDir = data.path();
        earlierStart.seed = 7;
        Engine earlier(earlierStart);
        game::PlayerData::Create();
        game::PlayerData::instance()->tutorialDone = true;
        game::PlayerData::instance()->licenceAccepted = true;
        ASSERT_TRUE(game::PlayerData::instance()->Save());
    }
    LoadMain();

    ASSERT_TRUE(RunUntil([&] { return RunButtonUsable(); }, 60)) << "the run button never became usable";
    ASSERT_TRUE(RunUntil(
        [&] {
            SceneObject* place = Find("CharPosition");
            return place && place->transform().childCount() > 0;
        },
        120))
        << "the character preview never arrived";
    for (int i = 0; i < 10; ++i) Frame();  // previews settle
    EXPECT_FALSE(Shown("TutorialBlocker"));
    Picture loadout = Shot("loadout.png");
    ASSERT_EQ(loadout.w, WindowConfig{}.width);
    ASSERT_EQ(loadout.h, WindowConfig{}.height);
    EXPECT_GT(loadout.Colours(), 40) << "a real picture, not a blank frame";
    EXPECT_GT(loadout.LightPixels(0.75f, 0.95f), 300) << "the run button's label";

    Tap("RunButton");
    ASSERT_TRUE(RunUntil([&] { return TrackManager::instance() && TrackManager::instance()->isMoving(); }, 30))
        << "the run never got moving";
    for (int i = 0; i < 60; ++i) Frame();  // two seconds into the run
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
    ASSERT_TRUE(RunUntil([&] { return Shown("GameOverCanvas"); }, 20)) << "no game-over screen";
    for (int i = 0; i < 10; ++i) Frame();
    Picture over = Shot("game_over.png");
    EXPECT_GT(over.Colours(), 40);
    EXPECT_GT(over.LightPixels(0.0f, 1.0f), 1500) << "the title, the score and the buttons' labels";
}

TEST_F(GameScreensTest, TheChallengeListAndAChallengesResultOverTheLoadout) {
    {
        EngineConfig earlierStart;
        earlierStart.dataDir = data.path();
        earlierStart.seed = 7;
        Engine earlier(earlierStart);
        game::PlayerData::Create();
        game::PlayerData::instance()->tutorialDone = true;
        game::PlayerData::instance()->licenceAccepted = true;
        ASSERT_TRUE(game::PlayerData::instance()->Save());
    }
    LoadMain();
    ASSERT_TRUE(RunUntil([&] { return RunButtonUsable(); }, 60)) << "the run button never became usable";
    Tap("Challenges");
    ASSERT_TRUE(Shown("ChallengePopup"));
    for (int i = 0; i < 3; ++i) Frame();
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
    for (int i = 0; i < 3; ++i) Frame();
    Picture result = Shot("challenge_result.png");
    EXPECT_GT(result.LightPixels(0.3f, 0.7f), 1500) << "the title, distance, time, best and OK";
}

TEST_F(GameScreensTest, TheSettingsPopupAndTheShopOverTheLoadout) {
    {
        EngineConfig earlierStart;
        earlierStart.dataDir = data.path();
        earlierStart.seed = 7;
        Engine earlier(earlierStart);
        game::PlayerData::Create();
        game::PlayerData* p = game::PlayerData::instance();
        p->tutorialDone = true;
        p->licenceAccepted = true;
        p->coins = 1200;
        p->premium = 3;
        ASSERT_TRUE(p->Save());
    }
    LoadMain();
    ASSERT_TRUE(RunUntil([&] { return RunButtonUsable(); }, 60)) << "the run button never became usable";
    ASSERT_TRUE(RunUntil(
        [&] {
            SceneObject* place = Find("CharPosition");
            return place && place->transform().childCount() > 0;
        },
        120))
        << "the character preview never arrived";

    Tap("Settings");
    ASSERT_TRUE(Shown("SettingPopup"));
    for (int i = 0; i < 5; ++i) Frame();
    Picture settings = Shot("settings.png");
    EXPECT_GT(settings.LightPixels(0.1f, 0.9f), 1500) << "the popup's title, captions and labels";
    Tap("PopupCanvas/SettingPopup/Panel/Close");
    EXPECT_FALSE(Shown("SettingPopup"));

    Tap("LoadoutCanvas/TopBar/Store");
    ASSERT_TRUE(RunUntil([&] { return FindObject("ShopCanvas/Lists/Powerups/Viewport/Content") &&
                                      FindObject("ShopCanvas/Lists/Powerups/Viewport/Content")
                                              ->transform().childCount() == 4; }, 10))
        << "the shop's power-ups never showed";
    for (int i = 0; i < 5; ++i) Frame();
    Picture shop = Shot("shop.png");
    EXPECT_GT(shop.Colours(), 20) << "entries with their icons and prices";
    EXPECT_GT(shop.LightPixels(0.3f, 0.9f), 3000) << "the entries' light cards";
}

}  // namespace
