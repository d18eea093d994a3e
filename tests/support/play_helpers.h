// Playing the real scenes the way a player does, for the end-to-end tests:
// tapping a button where it shows on the screen, swiping on the screen,
// typing into the focused text field, and running frames until something has
// happened, with a frame limit so that a broken game fails instead of hanging.
//
// Rules: every helper goes through the input service (ScriptedInput, typed
// text), never through the game's operations. A tap is refused (the result
// says why) when the button is missing, hidden, not usable, or covered by
// another widget at its centre: a player could not press it either.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/headless/scripted_input.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/screen.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace testing_support {

class ScenePlayer {
public:
    static constexpr float k_Step = 1.0f / 60.0f;  // seconds per frame
    // Frames a tap takes: down in one, up (the click) in the next.
    static constexpr int k_TapFrames = 2;
    // Finger travel of a swipe, in pixels: well past the controller's threshold.
    static constexpr float k_SwipeLength = 160.0f;
    static constexpr int k_SwipeFrames = 3;

    enum class Swipe { Left, Right, Up, Down };

    explicit ScenePlayer(platform::Engine& engine) : m_Engine(engine) {}

    // Runs `frames` frames.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_Engine.Tick(k_Step);
        m_Frames += frames;
    }

    // Runs frames until `done()` holds (checked before each frame); false after `maxFrames` frames without it.
    template <class Done>
    bool Until(Done done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // Runs frames until `done()` holds, calling `each()` before every frame (a player reacting to the screen).
    template <class Done, class Each>
    bool UntilDoing(Done done, Each each, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            each();
            Step();
        }
        return done();
    }

    // The object at `path` when it is shown (active in the hierarchy), else null.
    static platform::SceneObject* Shown(std::string_view path) {
        platform::SceneObject* o = platform::FindObject(path);
        return o && o->activeInHierarchy() ? o : nullptr;
    }

    // Centre of the widget at `path` on the screen, after the last layout pass.
    static platform::Vec2 CentreOf(std::string_view path) {
        platform::SceneObject* o = platform::FindObject(path);
        platform::RectTransform* rt = o ? o->GetComponent<platform::RectTransform>() : nullptr;
        return rt ? rt->screenRect().center() : platform::Vec2{};
    }

    // Taps the button at `path` at its centre and runs the frames of the tap;
    // fails (without tapping) when a player could not press it, and when the
    // tap did not click it.
    ::testing::AssertionResult Tap(std::string_view path) {
        platform::SceneObject* o = platform::FindObject(path);
        if (!o) return ::testing::AssertionFailure() << path << " does not exist";
        return TapButton(o->GetComponent<platform::Button>(), path);
    }

    // The same for a button found otherwise (an entry of a list, whose path is not unique).
    ::testing::AssertionResult TapButton(platform::Button* button, std::string_view path = "the button") {
        if (!button) return ::testing::AssertionFailure() << path << " is not a button";
        platform::SceneObject* o = &button->sceneObject();
        if (!o->activeInHierarchy()) return ::testing::AssertionFailure() << path << " is hidden";
        if (!button->IsInteractable()) return ::testing::AssertionFailure() << path << " is not usable";
        platform::RectTransform* rt = o->GetComponent<platform::RectTransform>();
        if (!rt || !rt->isLaidOut()) return ::testing::AssertionFailure() << path << " is not laid out";
        const platform::Vec2 at = rt->screenRect().center();
        platform::RectTransform* top = platform::UiSystem::Get().Raycast(at);
        if (!top || !IsSelfOrChild(top->sceneObject(), *o))
            return ::testing::AssertionFailure()
                   << path << " is covered at its centre by " << (top ? PathOf(top->sceneObject()) : std::string("nothing"));
        int clicks = 0;
        const int id = button->onClick.Subscribe([&clicks] { ++clicks; });
        platform::Ref<platform::Button> keep(button);
        platform::ScriptedInput::Get().Tap(at);
        Step(k_TapFrames);
        if (platform::Button* b = keep.get()) b->onClick.Unsubscribe(id);
        if (clicks != 1) return ::testing::AssertionFailure() << path << " was tapped but clicked " << clicks << " times";
        return ::testing::AssertionSuccess();
    }

    // Taps a text field at `path`, types `text` and presses Return (ends the edit).
    ::testing::AssertionResult TypeInto(std::string_view path, std::string_view text) {
        platform::SceneObject* o = Shown(path);
        if (!o) return ::testing::AssertionFailure() << path << " is not shown";
        auto* field = o->GetComponent<platform::InputField>();
        if (!field) return ::testing::AssertionFailure() << path << " is not a text field";
        platform::ScriptedInput::Get().Tap(CentreOf(path));
        Step(k_TapFrames);
        if (!field->isFocused()) return ::testing::AssertionFailure() << path << " did not take the focus";
        // A player clears what is there first.
        for (std::size_t i = 0, n = field->text().size(); i < n; ++i) {
            platform::InputSystem::Get().PushKeyDown(platform::KeyCode::Backspace);
            Step();
            platform::InputSystem::Get().PushKeyUp(platform::KeyCode::Backspace);
            Step();
        }
        platform::InputSystem::Get().PushText(text);
        Step();
        platform::InputSystem::Get().PushKeyDown(platform::KeyCode::Return);
        Step();
        platform::InputSystem::Get().PushKeyUp(platform::KeyCode::Return);
        Step();
        if (field->isFocused()) return ::testing::AssertionFailure() << path << " kept the focus after Return";
        return ::testing::AssertionSuccess();
    }

    // A swipe from the lower middle of the screen (below the panels), run to its end.
    void SwipeScreen(Swipe dir) {
        const float w = static_cast<float>(platform::Screen::width());
        const float h = static_cast<float>(platform::Screen::height());
        platform::Vec2 delta;
        switch (dir) {
            case Swipe::Left: delta = {-k_SwipeLength, 0}; break;
            case Swipe::Right: delta = {k_SwipeLength, 0}; break;
            case Swipe::Up: delta = {0, k_SwipeLength}; break;
            case Swipe::Down: delta = {0, -k_SwipeLength}; break;
        }
        platform::ScriptedInput::Get().Swipe({w * 0.5f, h * 0.2f}, delta, k_SwipeFrames);
        Step(k_SwipeFrames + 2);
    }

    // Frames run through this player so far.
    int frames() const { return m_Frames; }

private:
    static std::string PathOf(platform::SceneObject& o) {
        std::string path = o.name();
        for (platform::Transform* t = o.transform().parent(); t; t = t->parent()) path = t->sceneObject().name() + "/" + path;
        return path;
    }
    static bool IsSelfOrChild(platform::SceneObject& hit, platform::SceneObject& target) {
        for (platform::Transform* t = &hit.transform(); t; t = t->parent())
            if (&t->sceneObject() == &target) return true;
        return false;
    }

    platform::Engine& m_Engine;
    int m_Frames = 0;
};

}  // namespace testing_support
