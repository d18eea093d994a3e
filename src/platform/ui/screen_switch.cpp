/*
 * Keeps one panel of a list active by deactivating the others before activating the chosen one.
 * Enabling the switch goes through the same ShowOnly path with index 0.
 */
#include "platform/ui/screen_switch.h"

#include <string>

#include "platform/core/log.h"

namespace platform {

void ScreenSwitch::DescribeFields(FieldList<ScreenSwitch>& f) {
    f.Add("screens", &ScreenSwitch::screens);
    f.Operation("ShowOnly", &ScreenSwitch::ShowOnly);
}

void ScreenSwitch::ShowOnly(int index) {
    if (index < 0 || index >= static_cast<int>(screens.size())) {
        Log::Error("UI: [" + sceneObject().name() + "] ScreenSwitch has no screen " + std::to_string(index));
        return;
    }
    // Hide first, so the shown panel's enabling never sees two panels up at once.
    for (int i = 0; i < static_cast<int>(screens.size()); ++i)
        if (i != index)
            if (SceneObject* o = screens[i].get()) o->SetActive(false);
    // An empty reference is skipped, yet its index is still recorded. The index changes after the
    // activation, so code run by SetActive reads the previous one.
    if (SceneObject* o = screens[index].get()) o->SetActive(true);
    m_Current = index;
}

void ScreenSwitch::OnEnable() {
    if (!screens.empty()) ShowOnly(0);
}

RUNNER_REGISTER_TYPE(ScreenSwitch)

}  // namespace platform
