// A recorded session (--record FILE, --replay FILE): the game's version, the
// seed, the frame rate, the screen size and the first scene, then every touch
// and key event with the input frame that took it. Replaying it headless, at
// the fixed step of that frame rate, with the simulated clock and without the
// bot (whose touches are in the file), plays the same runs again.
//
// File: one JSON object {"game": "runner", "version": "1.0.0", "seed": 7,
// "fps": 30, "screen": [540, 960], "scene": "start", "frames": 3600,
// "events": [[frame,
// "down"|"move"|"up"|"cancel", finger, x, y] | [frame, "keydown"|"keyup", key]
// | [frame, "text", "utf-8"], ...]}; "frames" is the input frame the
// recording ended on (a replay stops after it; files without it stop after
// their last event).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/input_observer.h"

namespace app {

struct SessionEvent {
    platform::InputEventKind kind = platform::InputEventKind::Down;
    std::int64_t frame = 0;
    int id = 0;
    float x = 0, y = 0;
    std::string text;
};

struct Session {
    std::string version;
    std::uint32_t seed = 0;
    int fps = 0;  // --fps of the recording; 0: the game's own rate
    int screenWidth = 0, screenHeight = 0;
    std::string scene = "start";
    std::int64_t frames = 0;           // the last input frame recorded; 0: the last event's
    std::vector<SessionEvent> events;  // in the order they were pushed
};

// Larger files are refused unread: an hour of touches takes a few megabytes.
constexpr std::size_t k_MaxSessionBytes = 16u << 20;

// Writes `session` to `path` (atomically); false on failure.
bool SaveSession(const Session& session, const std::string& path);
// Reads `path`; false with `error` set when it cannot be read or is not a session.
bool LoadSession(const std::string& path, Session& session, std::string& error);
// The file's text for `session`, and the session read back from such a text:
// false, with the reason in `why`, when any value is missing, of another type
// or out of its range.
std::string SessionText(const Session& session);
bool ParseSession(const std::vector<std::uint8_t>& bytes, Session& session, std::string& why);

}  // namespace app
