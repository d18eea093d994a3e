// A game pad alone plays a whole session on the real scenes: the consent
// card and the start button, the licence, the loadout's run button, a run in
// which the D-pad, the stick and A change lane and jump, lives lost to the
// obstacles (a pause for an advertisement resumed with Start), "Out of
// lives", the game over screen entering the score, and the leaderboard
// showing it. Everything goes through GamepadInput as a pad's events: the
// D-pad steers the focus ring (and repeats when held), A presses, B and
// Start resume the paused run, and B closes a popup. The touches
// and keys the pad made are recorded as --record does, and replaying them
// on a fresh start plays the same run to the same report.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/headless_report.h"
#include "app/run_recorder.h"
#include "app/session_recorder.h"
#include "app/session_replayer.h"
#include "autopilot/scene_paths.h"
#include "platform/headless/scripted_input.h"
#include "platform/input/gamepad_input.h"
#include "platform/input/input.h"
#include "play_fixture.h"

using namespace platform;
namespace paths = game::scene_paths;

namespace {

using e2e::PlayFixture;

class PadPlay : public PlayFixture {
protected:
    std::string DataDir() const override { return m_Replaying ? m_ReplayData.path() : data.path(); }

    // A returning player who finished the tutorial long ago but has not yet
    // agreed to the consent card or accepted this version's licence.
    void WriteFirstLaunchProfile() {
        GameFixture::WriteProfile([](game::PlayerData::Fields& p) {
            p.tutorialDone = true;
            p.ftueLevel = 2;
        });
    }

    // The pad: a push of a button, and the frames a player takes to look.
    void Push(PadButton b) {
        ScriptedInput::Get().PadTap(b);
        player->Step(k_PushFrames);
    }
    static Vec2 CentreOf(const SceneObject& o) {
        auto* r = o.GetComponent<RectTransform>();
        return r ? r->screenRect().center() : Vec2{};
    }
    // Steers the focus ring with the D-pad onto the widget at `path`, as a
    // player watching the ring does: a first push to see the ring, then
    // towards the widget along the longer way, the other way when that does
    // not move the ring.
    ::testing::AssertionResult FocusWithPad(std::string_view path) {
        SceneObject* target = testing_support::ScenePlayer::Shown(path);
        if (!target) return ::testing::AssertionFailure() << path << " is not shown";
        bool stuck = false;  // the last push did not move the ring
        for (int push = 0; push < k_MaxPushes; ++push) {
            if (!UiSystem::Get().navigationActive())
                return ::testing::AssertionFailure() << "no menu to navigate while looking for " << path;
            // The ring shows with the first push of a direction, and stays until a touch.
            if (!UiSystem::Get().focusRingShown()) {
                Push(PadButton::DpadDown);
                continue;
            }
            Selectable* focus = UiSystem::Get().navigationFocus();
            if (!focus) return ::testing::AssertionFailure() << "no focus while looking for " << path;
            if (&focus->sceneObject() == target) return ::testing::AssertionSuccess();
            const Vec2 d = CentreOf(*target) - CentreOf(focus->sceneObject());
            const bool across = (std::fabs(d.x) > std::fabs(d.y)) != stuck;
            Push(across ? (d.x < 0 ? PadButton::DpadLeft : PadButton::DpadRight)
                        : (d.y < 0 ? PadButton::DpadDown : PadButton::DpadUp));
            stuck = UiSystem::Get().navigationFocus() == focus;
        }
        return ::testing::AssertionFailure() << "the pad's D-pad never reached " << path;
    }
    // Focuses `path` and presses A on it.
    ::testing::AssertionResult PressWithPad(std::string_view path) {
        if (auto r = FocusWithPad(path); !r) return r;
        Push(PadButton::A);
        return ::testing::AssertionSuccess();
    }

    // The same game started again from nothing: a new engine on an empty
    // data folder, the same clock, and the run recorder watching.
    void StartAgainOnAFreshDataFolder() {
        player.reset();
        engine.reset();
        m_Replaying = true;
        engine = std::make_unique<Engine>(Config());
        PinTheClock();
        engine->System<app::RunRecorder>();
        player = std::make_unique<testing_support::ScenePlayer>(*engine);
    }

    static constexpr int k_PushFrames = 4;  // a push, and a look at what it did
    static constexpr int k_MaxPushes = 16;
    bool m_Replaying = false;
    testing_support::TempDir m_ReplayData;
};

TEST_F(PadPlay, APadAlonePlaysFromTheStartScreenToTheLeaderboardAndTheSessionReplaysToTheSameReport) {
    WriteFirstLaunchProfile();
    engine->System<app::RunRecorder>();
    app::SessionRecorder& recording = engine->System<app::SessionRecorder>();
    recording.Begin(app::Session{});
    GamepadInput::Get().Connect(0, "Test Pad");

    // The start screen: the consent card, then the start button.
    ASSERT_TRUE(SceneManager::LoadSceneNow("start"));
    ASSERT_TRUE(player->Until([] { return IsShown(paths::consent::k_Panel); }, k_LoadFrames));
    ASSERT_TRUE(PressWithPad(paths::consent::k_Agree));
    ASSERT_TRUE(player->Until([] { return !IsShown(paths::consent::k_Panel); }, k_LoadFrames));
    ASSERT_TRUE(PressWithPad(paths::start::k_StartButton));

    // The licence over the loadout.
    ASSERT_TRUE(player->Until([] { return SceneManager::GetSceneByName("main") != nullptr; }, k_LoadFrames));
    Bind();
    ASSERT_TRUE(player->Until([] { return IsShown(paths::licence::k_Popup); }, k_LoadFrames));
    ASSERT_TRUE(PressWithPad(paths::licence::k_Accept));
    EXPECT_FALSE(IsShown(paths::licence::k_Popup));
    EXPECT_TRUE(Profile()->licenceAccepted());

    // The loadout's run button.
    ASSERT_TRUE(WaitForRunButton());
    ASSERT_TRUE(PressWithPad(paths::loadout::k_RunButton));
    ASSERT_EQ(TopState(), "Game");
    ASSERT_TRUE(player->Until([&] { return track->isMoving(); }, k_LoadFrames)) << "the countdown never ended";
    EXPECT_FALSE(UiSystem::Get().navigationActive()) << "the run's controls swipe";

    // In the run: the D-pad changes lane, the stick changes it back, A jumps.
    const int lane = controller->currentLane();
    Push(PadButton::DpadLeft);
    EXPECT_EQ(controller->currentLane(), lane - 1);
    ScriptedInput::Get().PadStick({1, 0});
    ScriptedInput::Get().PadStick({0, 0});
    player->Step(k_PushFrames);
    EXPECT_EQ(controller->currentLane(), lane);
    Push(PadButton::A);
    EXPECT_TRUE(controller->isJumping());

    // Straight on into the obstacles; a hit that pauses for an advertisement
    // is resumed with Start, the next one with B.
    int resumes = 0;
    ASSERT_TRUE(player->UntilDoing([&] { return controller->currentLife() <= 0; },
                                   [&] {
                                       if (!IsShown(paths::pause::k_Menu)) return;
                                       const PadButton back = resumes++ % 2 == 0 ? PadButton::Start : PadButton::B;
                                       Push(back);
                                       EXPECT_FALSE(IsShown(paths::pause::k_Menu)) << "Start and B resume";
                                   },
                                   k_RunFrames));

    // "Out of lives": give up.
    ASSERT_TRUE(player->Until([] { return IsShown(paths::second_chance::k_Popup); }, 3 * 60));
    ASSERT_TRUE(PressWithPad(paths::second_chance::k_GiveUp));

    // The game over screen enters the score under the name shown when it is left.
    ASSERT_TRUE(
        player->Until([&] { return TopState() == "GameOver" && IsShown(paths::game_over::k_Loadout); }, k_LoadFrames));
    const int score = track->score();
    const std::string name = Component<InputField>(paths::game_over::k_NameInput)->text();
    ASSERT_TRUE(PressWithPad(paths::game_over::k_Loadout));
    ASSERT_EQ(TopState(), "Loadout");
    const game::PlayerData saved = SavedProfile();
    ASSERT_EQ(saved.highscores().size(), 1u);
    EXPECT_EQ(saved.highscores()[0].name, name);
    EXPECT_EQ(saved.highscores()[0].score, score);

    // The leaderboard shows it; B closes it.
    ASSERT_TRUE(WaitForRunButton());
    ASSERT_TRUE(PressWithPad(paths::loadout::k_Leaderboard));
    ASSERT_TRUE(IsShown(paths::leaderboard::k_Popup));
    EXPECT_EQ(TextAt(paths::leaderboard::k_FirstName), name);
    EXPECT_EQ(TextAt(paths::leaderboard::k_FirstScore), std::to_string(score));
    Push(PadButton::B);
    EXPECT_FALSE(IsShown(paths::leaderboard::k_Popup));

    // Back on the leaderboard button, the D-pad held to the right: on to
    // Missions at once, and to the Store when it repeats after 0.4 s.
    auto focused = [] {
        Selectable* f = UiSystem::Get().navigationFocus();
        return f ? f->sceneObject().name() : std::string("nothing");
    };
    EXPECT_EQ(focused(), "Leaderboard");
    ScriptedInput::Get().PadPress(PadButton::DpadRight);
    player->Step(20);
    EXPECT_EQ(focused(), "Missions");
    player->Step(10);
    EXPECT_EQ(focused(), "Store");
    ScriptedInput::Get().PadRelease(PadButton::DpadRight);
    player->Step(k_PushFrames);
    EXPECT_GE(resumes, 2) << "both Start and B resumed a paused run";

    // The recorded touches and keys, replayed on a fresh start with the same profile, play the same session.
    const std::string report = app::HeadlessReportJson({}, engine->System<app::RunRecorder>().runs());
    const app::Session session = recording.session();
    const std::int64_t frames = engine->frameCount();
    ASSERT_FALSE(session.events.empty());
    StartAgainOnAFreshDataFolder();
    WriteFirstLaunchProfile();
    engine->System<app::SessionReplayer>().Play(session);
    ASSERT_TRUE(SceneManager::LoadSceneNow("start"));
    while (engine->frameCount() < frames) player->Step();
    EXPECT_EQ(app::HeadlessReportJson({}, engine->System<app::RunRecorder>().runs()), report);
    const game::PlayerData replayed = SavedProfile();
    ASSERT_EQ(replayed.highscores().size(), 1u);
    EXPECT_EQ(replayed.highscores()[0].score, score);
}

}  // namespace
