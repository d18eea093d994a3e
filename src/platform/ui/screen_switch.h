// ScreenSwitch: shows one of several panels that share a place on the screen
// (a menu and its confirmation), hiding the others. Buttons call ShowOnly
// with the panel's index; whenever the switch's own object is shown again,
// the first panel comes back, so a menu never reopens on a stale question.
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {

class ScreenSwitch final : public Behaviour {
public:
    std::vector<Ref<SceneObject>> screens;  // the panels, the first one shown by default

    static void DescribeFields(FieldList<ScreenSwitch>& f);

    // Shows screens[index] and hides the others; an index outside the list logs an error and changes nothing.
    void ShowOnly(int index);
    // Index of the panel shown last (0 after the object was shown).
    int current() const { return m_Current; }

    void OnEnable() override;

private:
    int m_Current = 0;
};

}  // namespace platform
