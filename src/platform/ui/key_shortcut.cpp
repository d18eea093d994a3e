#include "platform/ui/key_shortcut.h"

#include <array>

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace platform {

RUNNER_REGISTER_TYPE(KeyShortcut)

namespace {
constexpr std::array<const char*, static_cast<int>(KeyCode::Count)> k_Names = {
    "None", "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "W", "A", "S", "D", "Space", "Return",
    "Escape", "Backspace", "Delete", "Tab", "Home", "End", "P"};

// Remembers, per engine, the frame in which each key already clicked a
// button, so a click that reveals another shortcut of the same key does not
// chain into it within the same frame; and whether a field was being typed
// into when the frame began (Escape and Return end the edit during the input
// stage, before the shortcuts look).
class ShortcutFrames final : public EngineSystem {
public:
    ShortcutFrames() { used.fill(-1); }
    void OnStage(FrameStage stage) override {
        if (stage != FrameStage::BeginFrame) return;
        auto* ui = Engine::Get().FindSystem<UiSystem>();
        typingAtFrameStart = ui && ui->focusedField();
    }
    std::array<std::int64_t, static_cast<int>(KeyCode::Count)> used{};
    bool typingAtFrameStart = false;
};
}  // namespace

void KeyShortcut::DescribeFields(FieldList<KeyShortcut>& f) { f.Add("key", &KeyShortcut::key); }

KeyCode KeyShortcut::ParseKey(const std::string& name) {
    for (std::size_t i = 1; i < k_Names.size(); ++i)
        if (name == k_Names[i]) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

const char* KeyShortcut::KeyCodeName(KeyCode code) {
    const int i = static_cast<int>(code);
    return i > 0 && i < static_cast<int>(k_Names.size()) ? k_Names[static_cast<std::size_t>(i)] : "None";
}

void KeyShortcut::Awake() {
    m_Key = ParseKey(key);
    m_Button = sceneObject().GetComponent<Button>();
    Engine::Get().System<ShortcutFrames>();  // watching from the next frame on
    if (m_Key == KeyCode::None) {
        Log::Error("[ui] Unknown key '" + key + "' on the shortcut of " + sceneObject().name() + ".");
        SetEnabled(false);
    } else if (!m_Button) {
        Log::Warning("[ui] The key shortcut of " + sceneObject().name() + " has no button to press.");
    }
}

void KeyShortcut::Update() {
    if (m_Key == KeyCode::None || !Input::GetKeyDown(m_Key)) return;
    Button* button = m_Button.get();
    if (!button || !button->IsInteractable()) return;
    Engine& engine = Engine::Get();
    ShortcutFrames& frames = engine.System<ShortcutFrames>();
    if (frames.typingAtFrameStart || UiSystem::Get().focusedField()) return;  // the key is typing, not a command
    if (UiSystem::Get().NavigationUsedKey(m_Key)) return;  // it pressed the focused widget of a menu
    // A button under a popup cannot be pressed by a touch, nor by its key: the popup's own one is meant.
    if (const RectTransform* rt = button->rectTransform(); rt && rt->isLaidOut())
        if (UiSystem::Get().SelectableAt(rt->screenRect().center()) != button) return;
    auto& used = frames.used[static_cast<std::size_t>(m_Key)];
    if (used == engine.frameCount()) return;
    used = engine.frameCount();
    button->Click();
}

}  // namespace platform
