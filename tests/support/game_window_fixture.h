// The GUI tests' fixture: the game's engine (not headless: the demo
// advertisements and the real application, as a player's window has) in a
// real window on the virtual display, a fresh data folder, and the steps a
// player takes: frames, taps at a button's middle, screenshots. The window's
// size comes from WindowSize(); screenshots go to RUNNER_GUI_SHOTS (below
// ShotsFolder()) when that is set, else into the test's data folder. Skipped
// when no display exists.
//
// The GUI tests share one virtual display when they run in parallel, and a
// window that another test program opens over ours takes the X focus; the
// game rightly pauses a run on focus loss, which would hide the head-up
// display mid-check. The fixture therefore drops focus and minimise events
// coming from the display: nobody here switches away from the game.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "autopilot/scene_paths.h"
#include "platform/input/input_system.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene_manager.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/ui.h"
#include "support/game_fixture.h"
#include "support/layout_check.h"
#include "support/test_window.h"

namespace testing_support {

class GameWindowFixture : public GameFixture {
protected:
    static constexpr float k_Dt = 1.0f / 30;  // game seconds per window frame

    // Window size in pixels; {0, 0} for the game's default portrait size.
    virtual std::pair<int, int> WindowSize() const { return {0, 0}; }
    // Subfolder of the screenshots' folder for this test ("" for none).
    virtual std::string ShotsFolder() const { return {}; }
    std::uint32_t Seed() const override { return 7; }

    void SetUp() override {
        platform::EngineConfig config = Config();
        config.headless = false;
        engine = std::make_unique<platform::Engine>(config);
        window = platform::WindowBackend::Create();
        const auto [w, h] = WindowSize();
        if (!window || !window->Open(TestWindowConfig(w, h))) GTEST_SKIP() << "no display to open a window on";
        SDL_SetEventFilter(&DropFocusChanges, nullptr);
        const char* keep = std::getenv("RUNNER_GUI_SHOTS");
        shots = std::filesystem::path(keep && *keep ? keep : data.path()) / ShotsFolder();
        std::filesystem::create_directories(shots);
    }
    void TearDown() override {
        SDL_SetEventFilter(nullptr, nullptr);
        window.reset();
        engine.reset();
    }

    // One frame as the window runs it: the display's events, a tick, the picture shown.
    void Frame() {
        window->PumpEvents();
        engine->Tick(k_Dt);
        window->Present();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames until `done` holds or `seconds` of game time passed; false on timeout.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += k_Dt) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // The object at a path from a root of the active scene (game::scene_paths),
    // or, for a bare name, the first object of that name anywhere in it.
    static platform::SceneObject* Find(std::string_view nameOrPath) {
        if (nameOrPath.find('/') != std::string_view::npos) return platform::FindObject(nameOrPath);
        for (auto& root : platform::SceneManager::GetActiveScene().roots())
            if (platform::SceneObject* o = FindNamed(*root, nameOrPath)) return o;
        return nullptr;
    }
    static bool Shown(std::string_view nameOrPath) {
        platform::SceneObject* o = Find(nameOrPath);
        return o && o->activeInHierarchy();
    }
    static bool Usable(std::string_view nameOrPath) {
        platform::SceneObject* o = Find(nameOrPath);
        auto* b = o ? o->GetComponent<platform::Button>() : nullptr;
        return b && b->IsInteractable();
    }

    // A finger tap at the middle of the button (see Find); fails when a player
    // could not reach it there (hidden, or covered by another widget).
    void Tap(std::string_view nameOrPath) {
        platform::SceneObject* o = Find(nameOrPath);
        ASSERT_NE(o, nullptr) << nameOrPath;
        ASSERT_TRUE(o->activeInHierarchy()) << nameOrPath << " is hidden";
        auto* rt = o->GetComponent<platform::RectTransform>();
        ASSERT_NE(rt, nullptr) << nameOrPath;
        const platform::Vec2 c = rt->screenRect().center();
        platform::RectTransform* top = platform::UiSystem::Get().Raycast(c);
        bool reached = false;
        for (platform::Transform* t = top ? &top->transform() : nullptr; t && !reached; t = t->parent())
            reached = &t->sceneObject() == o;
        ASSERT_TRUE(reached) << nameOrPath << " is covered by "
                             << (top ? PathOf(top->sceneObject()) : std::string("nothing"));
        platform::InputSystem::Get().PushFingerDown(0, c);
        Frame();
        platform::InputSystem::Get().PushFingerUp(0, c);
        Frame();
    }

    // Waits for the loadout a player can use: the run button usable and the
    // character's preview arrived and settled.
    void WaitForLoadout() {
        ASSERT_TRUE(RunUntil([] { return Usable(game::scene_paths::loadout::k_RunButton); }, 60))
            << "the run button stayed unusable";
        ASSERT_TRUE(RunUntil(
            [] {
                platform::SceneObject* place = platform::FindObject("LoadoutPreview/CharPosition");
                return place && place->transform().childCount() > 0;
            },
            120))
            << "the character preview never arrived";
        Frames(10);
    }

    // Draws one more frame and saves it as `file` in the screenshots' folder; returns its path.
    std::string SaveShot(const std::string& file) {
        engine->Tick(k_Dt);
        const std::string path = (shots / file).string();
        EXPECT_TRUE(window->SaveScreenshot(path)) << path;
        window->Present();
        return path;
    }

    // A player who finished the tutorial and accepted the licence at an
    // earlier start, with whatever else `more` gives the profile.
    void WriteReturningPlayer(const std::function<void(game::PlayerData::Fields&)>& more = {}) {
        WriteProfile([&](game::PlayerData::Fields& p) {
            p.tutorialDone = true;
            p.licenceAccepted = true;
            if (more) more(p);
        });
    }

    std::unique_ptr<platform::WindowBackend> window;
    std::filesystem::path shots;

private:
    // SDL event filter: keeps every event but the window's focus and minimise
    // changes, which on the shared display come from other programs' windows.
    static int DropFocusChanges(void*, SDL_Event* e) {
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
    static platform::SceneObject* FindNamed(platform::SceneObject& o, std::string_view name) {
        if (o.name() == name) return &o;
        for (int i = 0; i < o.transform().childCount(); ++i)
            if (platform::SceneObject* f = FindNamed(o.transform().GetChild(i)->sceneObject(), name)) return f;
        return nullptr;
    }
};

}  // namespace testing_support
