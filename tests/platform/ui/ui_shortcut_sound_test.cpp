// Desktop keys press buttons through KeyShortcut (a press clicks one visible,
// interactable button once, not while typing, never one a popup covers, and
// never chains into a button the click revealed), and ButtonSound plays one click per press for
// the buttons it covers (the nearest sound wins, a disabled one is quiet), or for every button
// anywhere when it is the game's one click.
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/button_sound.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/runtime/engine.h"
#include "platform/ui/key_shortcut.h"
#include "platform/ui/ui.h"
#include "support/audio_helpers.h"
#include "support/engine_fixture.h"
#include "support/ui_builders.h"

using namespace platform;
using testing_ui::MakeBox;
using testing_ui::MakeButton;
using testing_ui::MakeCanvas;

namespace {
using testing_support::k_FrameStep;

void PressKey(Engine& engine, KeyCode key) {
    InputSystem::Get().PushKeyDown(key);
    engine.Tick(k_FrameStep);
    InputSystem::Get().PushKeyUp(key);
    engine.Tick(k_FrameStep);
}
}  // namespace

TEST(KeyShortcut, KeyNamesRoundTrip) {
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        KeyCode k = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyShortcut::ParseKey(KeyShortcut::KeyCodeName(k)), k) << i;
    }
    EXPECT_EQ(KeyShortcut::ParseKey("escape"), KeyCode::None) << "names are exact";
    EXPECT_EQ(KeyShortcut::ParseKey("None"), KeyCode::None);
    EXPECT_STREQ(KeyShortcut::KeyCodeName(KeyCode::Count), "None");
}

TEST(KeyShortcut, EachPressClicksAVisibleInteractableButtonOnce) {
    enum class Case { Plain, NotInteractable, Hidden, Typing };
    for (Case c : {Case::Plain, Case::NotInteractable, Case::Hidden, Case::Typing}) {
        Engine engine;
        Canvas* canvas = MakeCanvas();
        int clicks = 0;
        Button* pause = MakeButton("Pause", canvas->transform(), 600, 1180, 100, 100, &clicks);
        pause->sceneObject().AddComponent<KeyShortcut>()->key = "Escape";
        SceneObject* fieldObject = MakeBox("Name", canvas->transform(), 0, 0, 400, 60);
        fieldObject->AddComponent<Image>();
        auto* field = fieldObject->AddComponent<InputField>();
        engine.Tick(k_FrameStep);
        if (c == Case::NotInteractable) pause->interactable = false;
        if (c == Case::Hidden) pause->sceneObject().SetActive(false);
        if (c == Case::Typing) field->ActivateInputField();

        InputSystem::Get().PushKeyDown(KeyCode::Escape);
        for (int i = 0; i < 5; ++i) engine.Tick(k_FrameStep);  // held: still one press
        InputSystem::Get().PushKeyUp(KeyCode::Escape);
        engine.Tick(k_FrameStep);
        PressKey(engine, KeyCode::P);  // another key does nothing
        EXPECT_EQ(clicks, c == Case::Plain ? 1 : 0) << static_cast<int>(c);
        // The first Escape only ended the edit; the next one is a command again.
        PressKey(engine, KeyCode::Escape);
        EXPECT_EQ(clicks, c == Case::Plain ? 2 : c == Case::Typing ? 1 : 0) << static_cast<int>(c);
    }
}

TEST(KeyShortcut, AClickThatRevealsAnotherShortcutDoesNotChainIntoIt) {
    // Escape pauses through the pause button, which shows the menu whose resume
    // button also answers Escape: the same press must not resume at once.
    Engine engine;
    Canvas* canvas = MakeCanvas();
    int pauses = 0, resumes = 0;
    Button* pause = MakeButton("Pause", canvas->transform(), 600, 1180, 100, 100, &pauses);
    Button* resume = MakeButton("Resume", canvas->transform(), 260, 600, 200, 100, &resumes);
    SceneObject* pauseObject = &pause->sceneObject();
    SceneObject* menu = &resume->sceneObject();
    pause->onClick.Subscribe([=] { pauseObject->SetActive(false), menu->SetActive(true); });
    resume->onClick.Subscribe([=] { pauseObject->SetActive(true), menu->SetActive(false); });
    pauseObject->AddComponent<KeyShortcut>();
    menu->AddComponent<KeyShortcut>();
    engine.Tick(k_FrameStep);
    menu->SetActive(false);
    engine.Tick(k_FrameStep);

    PressKey(engine, KeyCode::Escape);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 0);
    EXPECT_TRUE(menu->activeSelf());
    PressKey(engine, KeyCode::Escape);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
    EXPECT_TRUE(pauseObject->activeSelf());
}

TEST(KeyShortcut, AButtonUnderAPopupIsLeftToThePopupsOwn) {
    // The screen's Back and the popup's Close both answer Escape: with the popup up, only Close is pressed.
    Engine engine;
    Canvas* canvas = MakeCanvas();
    int backs = 0, closes = 0;
    Button* back = MakeButton("Back", canvas->transform(), 20, 1180, 100, 100, &backs);
    SceneObject* popup = MakeBox("Popup", canvas->transform(), 0, 0, 720, 1280);
    popup->AddComponent<Image>();  // the backdrop takes every touch
    Button* close = MakeButton("Close", popup->transform(), 260, 600, 200, 100, &closes);
    close->onClick.Subscribe([popup] { popup->SetActive(false); });
    back->sceneObject().AddComponent<KeyShortcut>();
    close->sceneObject().AddComponent<KeyShortcut>();
    engine.Tick(k_FrameStep);

    PressKey(engine, KeyCode::Escape);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(backs, 0);
    PressKey(engine, KeyCode::Escape);
    EXPECT_EQ(backs, 1) << "the popup is gone: the screen's button again";
}

TEST(KeyShortcut, UnknownKeyIsAnErrorNamingTheObject) {
    Engine engine;
    LogCapture log;
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton("Pause", canvas->transform(), 0, 0, 100, 100, &clicks);
    auto* shortcut = b->sceneObject().AddComponent<KeyShortcut>();
    shortcut->key = "Esc";
    // Awake ran with the default key; a content file sets the field before it.
    shortcut->Awake();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unknown key 'Esc' on the shortcut of Pause"));
    EXPECT_FALSE(shortcut->enabled());
    PressKey(engine, KeyCode::Escape);
    EXPECT_EQ(clicks, 0);
}

TEST(ButtonSound, OnePressPlaysOneClickFromTheNearestSound) {
    Engine engine;
    std::unique_ptr<AudioClip> click = testing_support::ConstantClip(0.5f, 0.1f);
    Canvas* canvas = MakeCanvas();
    auto* canvasSound = canvas->sceneObject().AddComponent<ButtonSound>();
    canvasSound->clip.Reset(click.get());
    canvasSound->includeChildren = true;
    SceneObject* panel = MakeBox("Panel", canvas->transform(), 0, 0, 720, 640);
    Button* a = MakeButton("A", panel->transform(), 0, 0, 100, 100, nullptr);
    Button* b = MakeButton("B", panel->transform(), 200, 0, 100, 100, nullptr);
    Button* own = MakeButton("Own", canvas->transform(), 0, 700, 100, 100, nullptr);
    auto* ownSound = own->sceneObject().AddComponent<ButtonSound>();
    ownSound->clip.Reset(click.get());
    panel->SetActive(false);  // hidden panels' buttons click once shown
    // Re-gather now that every button exists.
    canvasSound->SetEnabled(false);
    canvasSound->SetEnabled(true);
    engine.Tick(k_FrameStep);
    EXPECT_EQ(canvasSound->hookedButtonCount(), 2);
    EXPECT_EQ(ownSound->hookedButtonCount(), 1);

    AudioSystem& audio = AudioSystem::Get();
    const int before = audio.ActiveVoiceCount();
    panel->SetActive(true);
    EXPECT_TRUE(a->Click());
    EXPECT_EQ(audio.ActiveVoiceCount(), before + 1);
    EXPECT_TRUE(own->Click());
    EXPECT_EQ(audio.ActiveVoiceCount(), before + 2) << "the canvas does not click for a button with its own sound";

    canvasSound->SetEnabled(false);
    EXPECT_EQ(canvasSound->hookedButtonCount(), 0);
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(audio.ActiveVoiceCount(), before + 2) << "a disabled sound is quiet";
}

TEST(ButtonSound, OneSoundForEveryButtonClicksForButtonsMadeLaterToo) {
    Engine engine;
    std::unique_ptr<AudioClip> click = testing_support::ConstantClip(0.5f, 0.1f);
    SceneObject* holder = CreateObject("UiClick");
    auto* sound = holder->AddComponent<ButtonSound>();
    sound->clip.Reset(click.get());
    sound->everyButton = true;
    sound->SetEnabled(false);  // enabled again with its settings, as content loads it
    sound->SetEnabled(true);
    engine.Tick(k_FrameStep);
    // Made after the sound was enabled, on a canvas it is not part of (a list's rows, a popup's buttons).
    Canvas* canvas = MakeCanvas();
    Button* a = MakeButton("A", canvas->transform(), 0, 0, 100, 100, nullptr);
    Button* b = MakeButton("B", canvas->transform(), 200, 0, 100, 100, nullptr);
    engine.Tick(k_FrameStep);
    AudioSystem& audio = AudioSystem::Get();
    const int before = audio.ActiveVoiceCount();
    EXPECT_TRUE(a->Click());
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(audio.ActiveVoiceCount(), before + 2) << "one click per press, for every button";
    b->interactable = false;
    EXPECT_FALSE(b->Click());
    EXPECT_EQ(audio.ActiveVoiceCount(), before + 2) << "a press that does nothing is quiet";
    sound->SetEnabled(false);
    EXPECT_TRUE(a->Click());
    EXPECT_EQ(audio.ActiveVoiceCount(), before + 2) << "a disabled sound is quiet";
}

TEST(ButtonSound, ClicksAreHeardThroughTheGlobalPause) {
    Engine engine;
    std::unique_ptr<AudioClip> click = testing_support::ConstantClip(0.5f, 0.1f);
    Canvas* canvas = MakeCanvas();
    Button* b = MakeButton("Resume", canvas->transform(), 0, 0, 100, 100, nullptr);
    auto* sound = b->sceneObject().AddComponent<ButtonSound>();
    sound->clip.Reset(click.get());
    engine.Tick(k_FrameStep);
    AudioSystem& audio = AudioSystem::Get();
    audio.AttachOutput();
    audio.SetPause(true);
    b->Click();
    engine.Tick(k_FrameStep);  // sounds started in a frame begin together at its end
    std::vector<float> out(2 * 256);
    audio.Mix(out.data(), 256);
    audio.DetachOutput();
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.01f);
}
