// KeyShortcut: lets a desktop key press a button, so keyboard players reach
// the same operation as a tap (Escape on the pause button, Return on a
// dialog's confirm button) and the game code never reads keys itself.
//
//   {"type": "KeyShortcut", "key": "Escape"}   next to a Button component
//
// A press clicks the button on its object when the key goes down, only while
// that button is interactable and visible (enabled on an active object, and
// not covered: a touch at its middle would reach it, so Escape closes the
// popup on top and not the screen under it), and never while an input field
// is being typed into. One key press clicks at most
// one button: when the click shows another button with the same shortcut (the
// pause button opening the pause menu), that one waits for the next press.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"

namespace platform {

class Button;

class KeyShortcut final : public Behaviour {
public:
    std::string key = "Escape";   // a KeyCode name: "Escape", "Return", "Space", "P", ...

    static void DescribeFields(FieldList<KeyShortcut>& f);

    // The KeyCode called `name` (as written in KeyCodeName); None when there is no such key.
    static KeyCode ParseKey(const std::string& name);
    // The name of `code` ("Escape"), "None" for None and out-of-range values.
    static const char* KeyCodeName(KeyCode code);

    // Resolves `key` (an unknown name logs an error naming the object and disables the shortcut).
    void Awake() override;
    void Update() override;

    // The key resolved from `key` by Awake.
    KeyCode keyCode() const { return m_Key; }

private:
    KeyCode m_Key = KeyCode::None;
    Ref<Button> m_Button;
};

}  // namespace platform
