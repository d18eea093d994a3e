/*
 * Edits one UTF-8 string whose caret counts code points, so the editing methods turn caret
 * positions into byte offsets before touching the string. Focus is held both here and in UiSystem,
 * and activation and deactivation update the two together. Edits change only m_Text and raise
 * onValueChanged; the visible text and placeholder catch up in OnLayout.
 */
#include "platform/ui/input_field.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/utf8.h"

namespace platform {

void InputField::DescribeFields(FieldList<InputField>& f) {
    f.Inherit<Selectable>();
    f.Add("text", &InputField::m_Text);
    f.Add("characterLimit", &InputField::characterLimit).Range(0, 10000);
    f.Add("textComponent", &InputField::textComponent);
    f.Add("placeholder", &InputField::placeholder);
}

std::size_t InputField::ByteOffset(int codepoints) const {
    std::size_t i = 0;
    // Stops at the end of the text, so a count past it yields the full byte size. With "aéb", 2
    // code points give byte 3, because é takes two bytes.
    for (int k = 0; k < codepoints && i < m_Text.size(); ++k) DecodeUtf8(m_Text, i);
    return i;
}

void InputField::SetText(std::string_view text) {
    std::size_t end = text.size();
    if (characterLimit > 0) {
        std::size_t i = 0;
        for (int k = 0; k < characterLimit && i < text.size(); ++k) DecodeUtf8(text, i);
        end = i;
    }
    std::string_view cut = text.substr(0, end);
    m_Caret = static_cast<int>(Utf8Length(cut));
    // The caret has already moved to the end, but equal text raises no event, so a handler that
    // sets the same value again does not recurse.
    if (cut == m_Text) return;
    m_Text.assign(cut);
    onValueChanged.Raise(m_Text);
}

void InputField::SetCaretPosition(int codepoints) {
    m_Caret = math::Clamp(codepoints, 0, static_cast<int>(Utf8Length(m_Text)));
}

Rect InputField::caretRect() const {
    if (!m_Focused || !textComponent) return {};
    return textComponent->CaretRect(ByteOffset(m_Caret));
}

void InputField::ActivateInputField() {
    if (m_Focused || !IsInteractable()) return;
    m_Focused = true;
    m_Caret = static_cast<int>(Utf8Length(m_Text));
    UiSystem::Get().SetFocused(this);
}

void InputField::DeactivateInputField() {
    if (!m_Focused) return;
    // Cleared before the event, so a handler that calls back in returns at once and onEndEdit is
    // raised once per edit.
    m_Focused = false;
    // OnDisable can lead here when no engine exists. The focus is released only if this field
    // still holds it, so another field's focus survives.
    if (Engine::Exists() && UiSystem::Get().focusedField() == this) UiSystem::Get().SetFocused(nullptr);
    onEndEdit.Raise(m_Text);
}

bool InputField::TypeText(std::string_view utf8) {
    if (!m_Focused || !IsInteractable()) return false;
    int length = static_cast<int>(Utf8Length(m_Text));
    bool inserted = false;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t from = i;
        char32_t cp = DecodeUtf8(utf8, i);
        if (cp < 0x20 || cp == 0x7F) continue;  // one line only: no newlines or tabs
        if (characterLimit > 0 && length >= characterLimit) break;
        m_Text.insert(ByteOffset(m_Caret), utf8.substr(from, i - from));
        ++m_Caret;
        ++length;
        inserted = true;
    }
    if (inserted) onValueChanged.Raise(m_Text);
    return inserted;
}

void InputField::Backspace() {
    if (!m_Focused || !IsInteractable() || m_Caret <= 0) return;
    std::size_t from = ByteOffset(m_Caret - 1), to = ByteOffset(m_Caret);
    m_Text.erase(from, to - from);
    --m_Caret;
    onValueChanged.Raise(m_Text);
}

void InputField::Delete() {
    if (!m_Focused || !IsInteractable()) return;
    std::size_t from = ByteOffset(m_Caret), to = ByteOffset(m_Caret + 1);
    // With the caret at the end both offsets equal the text size: nothing to erase and no event.
    if (from == to) return;
    m_Text.erase(from, to - from);
    onValueChanged.Raise(m_Text);
}

void InputField::MoveCaret(int codepoints) {
    if (m_Focused) SetCaretPosition(m_Caret + codepoints);
}

void InputField::Submit() {
    if (!m_Focused) return;
    onSubmit.Raise(m_Text);
    DeactivateInputField();
}

void InputField::OnPointerClick(const PointerEvent&) { ActivateInputField(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::OnLayout() {
    if (Text* t = textComponent.get())
        if (t->text != m_Text) t->text = m_Text;
    if (Graphic* p = placeholder.get())
        if (p->enabled() != m_Text.empty()) p->SetEnabled(m_Text.empty());
}

RUNNER_REGISTER_TYPE(InputField)

}  // namespace platform
