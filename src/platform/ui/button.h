// Button: a push button, with listeners and operations bound in content.
#pragma once

#include <vector>

#include "platform/core/event.h"
#include "platform/core/reflect.h"
#include "platform/scene/persistent_call.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/selectable.h"

namespace platform {

// A push button.
class Button final : public Selectable {
public:
    Event<> onClick;
    // Operations bound in content (persistent_call.h), called in order after the onClick listeners.
    std::vector<PersistentCall> onClickCalls;
    static void DescribeFields(FieldList<Button>& f);
    // Fires onClick, then onClickCalls, when interactable (what a completed tap does); false when ignored.
    bool Click();
    // Also reports bound calls that name no operation of their target (content mistakes), as errors.
    void Awake() override;
    void OnPointerClick(const PointerEvent& e) override { Click(); }
};

}  // namespace platform
