// InputObserver: sees every raw input event a backend pushes, in order, with
// the input frame that takes it (a session recorder; see InputSystem).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/math.h"

namespace platform {

enum class InputEventKind : std::uint8_t { Down, Move, Up, Cancel, KeyDown, KeyUp, Text };

struct InputEvent {
    InputEventKind kind = InputEventKind::Down;
    int id = 0;              // finger id, or the KeyCode for keys
    Vec2 position;           // pixels (fingers)
    std::string_view text;   // UTF-8 (Text); valid during the call only
    std::int64_t inputFrame = 0;  // InputSystem::inputFrame() of the Input stage that takes it
};

class InputObserver {
public:
    virtual ~InputObserver() = default;
    // Called inside the push, before the event is queued.
    virtual void OnInputEvent(const InputEvent& event) = 0;
};

}  // namespace platform
