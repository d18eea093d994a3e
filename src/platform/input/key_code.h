// KeyCode: the keys the desktop backend reports.
#pragma once

namespace platform {

// Keys the desktop backend reports (desktop conveniences; the game itself reads touches).
enum class KeyCode {
    None, LeftArrow, RightArrow, UpArrow, DownArrow, W, A, S, D, Space, Return, Escape, Backspace,
    Delete, Tab, Home, End, P, Count
};

}  // namespace platform
