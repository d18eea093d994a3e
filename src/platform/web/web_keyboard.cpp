#ifdef __EMSCRIPTEN__

#include "platform/web/web_keyboard.h"

#include <emscripten.h>

#include <cstring>

#include "platform/input/input.h"
#include "platform/runtime/engine.h"

namespace platform::web {

void SetKeyboardWanted(bool wanted) {
    EM_ASM({ if (Module.runnerKeyboard) Module.runnerKeyboard(!!$0); }, wanted ? 1 : 0);
}

namespace {

// The page's editing keys (KeyboardEvent.key) the text field understands.
KeyCode EditingKey(const char* key) {
    struct Name {
        const char* name;
        KeyCode code;
    };
    static constexpr Name k_Keys[] = {
        {"Backspace", KeyCode::Backspace}, {"Delete", KeyCode::Delete},     {"Enter", KeyCode::Return},
        {"Escape", KeyCode::Escape},       {"Tab", KeyCode::Tab},           {"Home", KeyCode::Home},
        {"End", KeyCode::End},             {"ArrowLeft", KeyCode::LeftArrow}, {"ArrowRight", KeyCode::RightArrow},
    };
    for (const Name& k : k_Keys)
        if (std::strcmp(k.name, key) == 0) return k.code;
    return KeyCode::None;
}

}  // namespace

}  // namespace platform::web

// Called by the page: text typed into its field (UTF-8).
extern "C" EMSCRIPTEN_KEEPALIVE void runner_web_text(const char* utf8) {
    if (utf8 && *utf8 && platform::Engine::Exists()) platform::InputSystem::Get().PushText(utf8);
}

// Called by the page: an editing key pressed (down != 0) or released in its field.
extern "C" EMSCRIPTEN_KEEPALIVE void runner_web_key(const char* key, int down) {
    if (!key || !platform::Engine::Exists()) return;
    const platform::KeyCode code = platform::web::EditingKey(key);
    if (code == platform::KeyCode::None) return;
    if (down) platform::InputSystem::Get().PushKeyDown(code); else platform::InputSystem::Get().PushKeyUp(code);
}

#endif  // __EMSCRIPTEN__
