// The shipped scenes load without a content error, every button in them is
// bound to an operation that exists, the screens fit inside a portrait phone
// and a landscape window, and the start scene's button (a real tap) leads into
// the game scene "main", marking the first launch as passed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autopilot/scene_paths.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/headless/scripted_input.h"
#include "platform/input/screen.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"
#include "support/game_fixture.h"

using namespace platform;
namespace paths = game::scene_paths;

namespace {

class SceneFiles : public testing_support::GameFixture {
protected:
    std::uint32_t Seed() const override { return 1; }
    // Centre of a widget in screen pixels after the last layout pass.
    static Vec2 CentreOf(std::string_view path) {
        SceneObject* o = FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<RectTransform>()->screenRect().center() : Vec2{};
    }
};

TEST_F(SceneFiles, BothScenesLoadWithEveryButtonBound) {
    for (const char* scene : {"start", "main"}) {
        LogCapture log;
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene)) << scene;
        Step(2);
        for (const LogMessage& m : log.Messages()) EXPECT_NE(m.level, LogLevel::Error) << scene << ": " << m.text;
        std::vector<Button*> buttons;
        for (auto& root : SceneManager::GetActiveScene().roots()) root->GetComponentsInChildren(buttons, true);
        ASSERT_FALSE(buttons.empty()) << scene;
        for (Button* b : buttons) {
            for (const PersistentCall& c : b->onClickCalls) EXPECT_TRUE(c.IsResolvable()) << b->name() << " " << c.method;
        }
    }
}

TEST_F(SceneFiles, StartButtonTapLoadsMainAndPassesTheFirstLaunch) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("start"));
    Step(2);
    ScriptedInput::Get().Tap(CentreOf(paths::start::k_StartButton));
    Step(4);
    EXPECT_NE(SceneManager::GetSceneByName("main"), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByName("start"), nullptr);
    ASSERT_NE(game::PlayerData::instance(), nullptr);
    EXPECT_EQ(game::PlayerData::instance()->ftueLevel(), 1);
}

TEST_F(SceneFiles, ScreensStayInsideTheScreenInPortraitAndLandscape) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("main"));
    struct Case {
        int w, h;
    };
    for (Case c : {Case{1080, 1920}, Case{720, 1600}, Case{1920, 1080}, Case{1280, 720}}) {
        Screen::SetSize(c.w, c.h);
        // Show every canvas and panel so that all of them are laid out.
        for (const char* path :
             {paths::run::k_Canvas, paths::game_over::k_Canvas, paths::pause::k_Menu, paths::second_chance::k_Popup,
              paths::tutorial::k_Finish, paths::missions::k_Popup, paths::leaderboard::k_Popup})
            FindObject(path)->SetActive(true);
        Step();
        const Rect screen(0, 0, static_cast<float>(c.w), static_cast<float>(c.h));
        std::vector<RectTransform*> rects;
        for (auto& root : SceneManager::GetActiveScene().roots()) root->GetComponentsInChildren(rects, false);
        int checked = 0;
        for (RectTransform* rt : rects) {
            if (!rt->isLaidOut()) continue;
            const Rect& r = rt->screenRect();
            ++checked;
            EXPECT_GE(r.xMin(), screen.xMin() - 1) << rt->name() << " at " << c.w << "x" << c.h;
            EXPECT_LE(r.xMax(), screen.xMax() + 1) << rt->name() << " at " << c.w << "x" << c.h;
            EXPECT_GE(r.yMin(), screen.yMin() - 1) << rt->name() << " at " << c.w << "x" << c.h;
            EXPECT_LE(r.yMax(), screen.yMax() + 1) << rt->name() << " at " << c.w << "x" << c.h;
        }
        EXPECT_GT(checked, 50) << "the screens were not laid out";
    }
}

}  // namespace
