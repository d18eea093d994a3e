// MenuNavigation: marks a menu (a canvas, or the root of a popup) whose
// widgets the arrow keys and Return can drive, for keyboard and pad players.
//
//   {"type": "MenuNavigation", "firstSelected": "/Canvas/Panel/Accept"}
//
// While a navigable menu with a widget that can be reached is shown, the UI
// service (focus_navigator.h) keeps one focused widget and draws a ring around
// it once an arrow key was pressed; the arrows then move that focus and
// Return presses the focused widget. A widget belongs to the nearest menu
// above it, so a popup inside a menu's canvas is a menu of its own. Widgets
// under no menu (a run's head-up display) are never focused, and while no
// menu can be driven the keys keep their other uses (the desktop's swipes).
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {

class Selectable;

class MenuNavigation final : public Behaviour {
public:
    // Focused first when the menu comes up (none: the widget nearest the menu's middle).
    Ref<Selectable> firstSelected;
    // Without firstSelected, start at the top-left widget instead of the middle
    // one (a list whose entries the game makes, where the top one is read first).
    bool firstFromTop = false;

    static void DescribeFields(FieldList<MenuNavigation>& f);
    void Awake() override;

    // The widget of this menu focused last (the focus comes back to it when a popup above closes).
    Selectable* lastFocused() const { return m_LastFocused.get(); }

private:
    friend class FocusNavigator;
    Ref<Selectable> m_LastFocused;
};

}  // namespace platform
