// InputField: a one-line text entry.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/event.h"
#include "platform/core/reflect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace platform {

// A one-line text entry. A tap focuses it; the backend's typing reaches the
// focused field through Input (text, Backspace, Delete, arrows, Return) or
// through the calls below. Tapping elsewhere or Return ends the edit.
class InputField final : public Selectable {
public:
    int characterLimit = 0;         // code points; 0: no limit
    Ref<Text> textComponent;        // shows the text
    Ref<Graphic> placeholder;       // shown while the text is empty
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;  // focus lost (Return, a tap elsewhere, deactivation)
    Event<const std::string&> onSubmit;   // Return

    static void DescribeFields(FieldList<InputField>& f);

    const std::string& text() const { return m_Text; }
    // Replaces the text (cut to characterLimit); notifies onValueChanged when it changes. Caret goes to the end.
    void SetText(std::string_view text);
    bool isFocused() const { return m_Focused; }
    // Caret position in code points from the start.
    int caretPosition() const { return m_Caret; }
    void SetCaretPosition(int codepoints);
    // Caret rectangle in pixels for drawing (empty when not focused or without a text component).
    Rect caretRect() const;

    // Focus and editing: the UI service and backends call these; ignored when not focused/interactable.
    void ActivateInputField();
    void DeactivateInputField();
    // Inserts at the caret what fits under characterLimit (control characters dropped); false when nothing was inserted.
    bool TypeText(std::string_view utf8);
    void Backspace();
    void Delete();
    void MoveCaret(int codepoints);
    // Submits: onSubmit, then the edit ends (onEndEdit).
    void Submit();

    void OnPointerClick(const PointerEvent& e) override;
    void OnDisable() override;
    void OnLayout() override;

private:
    std::size_t ByteOffset(int codepoints) const;
    std::string m_Text;
    int m_Caret = 0;
    bool m_Focused = false;
};

}  // namespace platform
