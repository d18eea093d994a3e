/*
 * Turns a click on an interactable button into notifications in a fixed order: the UI system's
 * buttonClicked event, this button's onClick listeners, then the calls bound in content. Awake
 * only logs bound calls that cannot be resolved and leaves them in the list.
 */
#include "platform/ui/button.h"

#include "platform/core/log.h"
#include "platform/ui/ui_system.h"

namespace platform {

void Button::DescribeFields(FieldList<Button>& f) {
    f.Inherit<Selectable>();
    f.Add("onClickCalls", &Button::onClickCalls);
}

void Button::Awake() {
    Selectable::Awake();
    for (const PersistentCall& call : onClickCalls)
        if (!call.IsResolvable())
            Log::Error("[ui] Button " + name() + ": no operation \"" + call.method + "\" on " +
                       (call.target ? call.target->name() : std::string("a missing target")) + ".");
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    UiSystem::Get().buttonClicked.Raise();
    onClick.Raise();
    // A bound call may deactivate or destroy this button (a screen change): copy the list first.
    if (!onClickCalls.empty()) {
        std::vector<PersistentCall> calls = onClickCalls;
        // Built before the loop as well, because name() would read a button that an earlier call
        // may have destroyed.
        std::string context = "Button " + name();
        for (const PersistentCall& call : calls) call.Invoke(context);
    }
    return true;
}

RUNNER_REGISTER_TYPE(Button)

}  // namespace platform
