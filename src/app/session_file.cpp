/*
 * Turns a Session into one line of JSON and back, and moves that text to and from disk. Saving
 * runs from SaveSession through SessionText to an atomic write; loading runs from LoadSession
 * through ParseSession. Parsing checks a value's presence, type and range before using it, and
 * builds the result in a local Session, so a refused file leaves the caller's Session as it was.
 * Writer and parser share one table of event names and one rule for which events carry a finger,
 * so a change to the event layout has to be made on both sides.
 */
#include "app/session_file.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/io/files.h"

namespace app {

namespace {

using platform::InputEventKind;

// Indexed by the numeric value of InputEventKind, so the order must follow that enum. SessionText
// looks a name up by kind and KindFromName casts the index back; a changed name also makes files
// already recorded unreadable.
constexpr const char* k_KindNames[] = {"down", "move", "up", "cancel", "keydown", "keyup", "text"};

// Linear search of the table; an unknown name returns false and leaves `kind` untouched.
bool KindFromName(const std::string& name, InputEventKind& kind) {
    // The bound is the length of k_KindNames and has to grow with it, or a new kind could be
    // written but not read back.
    for (int i = 0; i < 7; ++i)
        if (name == k_KindNames[i]) {
            kind = static_cast<InputEventKind>(i);
            return true;
        }
    return false;
}

// Relies on the enum placing the finger kinds first, with Cancel the last of them.
bool IsFinger(InputEventKind k) { return k <= InputEventKind::Cancel; }

// Bounds that no recording reaches: a day at 1000 frames a second, a side of a screen.
constexpr std::int64_t k_MaxFrame = 86400ll * 1000;
constexpr std::int64_t k_MaxScreenSide = 1 << 16;

// Accepts whole numbers from `low` to `high`, both included, and writes `out` only on success. A
// value such as 30.0 is refused, because JSON reads it as a float.
bool SessionNumber(const nlohmann::json& v, std::int64_t low, std::int64_t high, std::int64_t& out) {
    if (!v.is_number_integer()) return false;
    // Must come before the signed read: 18446744073709551615 would otherwise turn into -1, which
    // passes wherever negative ids are allowed.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return false;
    const std::int64_t n = v.get<std::int64_t>();
    if (n < low || n > high) return false;
    out = n;
    return true;
}

// A missing key and an unusable value give the same false, so callers report both with one
// message.
bool SessionNumber(const nlohmann::json& o, const char* key, std::int64_t low, std::int64_t high, std::int64_t& out) {
    const auto it = o.find(key);
    return it != o.end() && SessionNumber(*it, low, high, out);
}

// The size is tested first because indexing a constant JSON array past its end is undefined.
// Callers make sure that `a` is an array.
bool SessionNumberAt(const nlohmann::json& a, std::size_t index, std::int64_t low, std::int64_t high,
                     std::int64_t& out) {
    return index < a.size() && SessionNumber(a[index], low, high, out);
}

// A touch position in pixels: finite, and within reach of any screen.
bool TouchCoordinate(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too. Checking the double first keeps the narrowing to float within range.
    if (!(d >= -1e6 && d <= 1e6)) return false;
    out = static_cast<float>(d);
    return true;
}

}  // namespace

// Each event becomes a short array whose length depends on its kind: [12, "down", 0, 100.0, 200.0]
// for a finger, [12, "keydown", 65] for a key, [12, "text", "a"] for text. ParseSession demands
// exactly these lengths.
std::string SessionText(const Session& s) {
    nlohmann::json j;
    j["game"] = "runner";
    j["version"] = s.version;
    j["seed"] = s.seed;
    j["fps"] = s.fps;
    j["screen"] = {s.screenWidth, s.screenHeight};
    j["scene"] = s.scene;
    j["frames"] = s.frames;
    nlohmann::json events = nlohmann::json::array();
    for (const SessionEvent& e : s.events) {
        nlohmann::json line = {e.frame, k_KindNames[static_cast<int>(e.kind)]};
        if (IsFinger(e.kind)) {
            line.push_back(e.id);
            line.push_back(e.x);
            line.push_back(e.y);
        } else if (e.kind == InputEventKind::Text) {
            line.push_back(e.text);
        } else {
            line.push_back(e.id);
        }
        events.push_back(std::move(line));
    }
    j["events"] = std::move(events);
    // Writes compact text with no line breaks of its own. Bytes that are not valid UTF-8, which a
    // text event may hold, are replaced; the library's default handling would throw instead.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool SaveSession(const Session& s, const std::string& path) {
    const std::string text = SessionText(s);
    return platform::Files::WriteFileAtomic(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// The two failures are worded apart, so a file that cannot be read is not mistaken for one with
// the wrong content. The size limit goes to the reader, ahead of any parsing.
bool LoadSession(const std::string& path, Session& s, std::string& error) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!platform::Files::ReadAllBytes(path, bytes, k_MaxSessionBytes, &why)) {
        error = "unable to read the recorded session " + path + ": " + why;
        return false;
    }
    if (!ParseSession(bytes, s, why)) {
        error = path + " is not a recorded session of this game: " + why;
        return false;
    }
    return true;
}

bool ParseSession(const std::vector<std::uint8_t>& bytes, Session& s, std::string& why) {
    // With exceptions switched off, malformed JSON comes back as a discarded value, which the
    // first check below turns into an ordinary failure.
    const nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    auto bad = [&](const char* what) {
        why = what;
        return false;
    };
    // Guards the plain j[key] reads: on a constant object, indexing a key that is absent is
    // undefined.
    auto text = [](const nlohmann::json& o, const char* key) {
        const auto it = o.find(key);
        return it != o.end() && it->is_string();
    };
    if (j.is_discarded() || !j.is_object() || !text(j, "game") || j["game"].get<std::string>() != "runner")
        return bad("no \"game\": \"runner\"");
    if (!text(j, "version")) return bad("no version");
    std::int64_t seed = 0, fps = 0, width = 0, height = 0, frames = 0;
    // The upper bound is the largest 32-bit unsigned value, so the later cast to the seed's type
    // loses nothing.
    if (!SessionNumber(j, "seed", 0, 0xFFFFFFFFll, seed)) return bad("no seed");
    // Zero is a legal rate: it stands for the game's own.
    if (!SessionNumber(j, "fps", 0, 1000, fps)) return bad("no frame rate");
    const auto screen = j.find("screen");
    if (screen == j.end() || !screen->is_array() || screen->size() != 2 ||
        !SessionNumberAt(*screen, 0, 1, k_MaxScreenSide, width) ||
        !SessionNumberAt(*screen, 1, 1, k_MaxScreenSide, height))
        return bad("no screen size");
    if (!text(j, "scene")) return bad("no first scene");
    // The only optional key: when absent, `frames` stays 0 and the end is taken from the events,
    // but a value that is present and out of range still fails.
    if (j.contains("frames") && !SessionNumber(j, "frames", 0, k_MaxFrame, frames)) return bad("no last frame");
    const auto events = j.find("events");
    if (events == j.end() || !events->is_array()) return bad("no events");

    Session read;
    read.version = j["version"].get<std::string>();
    read.seed = static_cast<std::uint32_t>(seed);
    read.fps = static_cast<int>(fps);
    read.screenWidth = static_cast<int>(width);
    read.screenHeight = static_cast<int>(height);
    read.scene = j["scene"].get<std::string>();
    read.frames = frames;
    read.events.reserve(events->size());
    std::int64_t last = 0;
    for (const nlohmann::json& line : *events) {
        SessionEvent e;
        std::int64_t id = 0;
        // Three elements is the shortest legal event, so this makes line[1] and line[2] readable
        // for all kinds; the branches below then demand the exact length.
        if (!line.is_array() || line.size() < 3 || !SessionNumberAt(line, 0, 0, k_MaxFrame, e.frame) ||
            !line[1].is_string() || !KindFromName(line[1].get<std::string>(), e.kind))
            return bad("an event that is not [frame, kind, ...]");
        // SessionReplayer walks the list with a single index and stops at the first event still to
        // come, so frames must never go back. Frames 5, 5, 7 pass; 5, 7, 6 are refused.
        if (e.frame < last) return bad("events out of frame order");
        last = e.frame;
        if (IsFinger(e.kind)) {
            if (line.size() != 5 || !SessionNumberAt(line, 2, INT32_MIN, INT32_MAX, id) ||
                !TouchCoordinate(line[3], e.x) || !TouchCoordinate(line[4], e.y))
                return bad("a touch without finger and position");
        } else if (e.kind == InputEventKind::Text) {
            if (line.size() != 3 || !line[2].is_string()) return bad("text without its characters");
            e.text = line[2].get<std::string>();
        } else {
            if (line.size() != 3 || !SessionNumberAt(line, 2, INT32_MIN, INT32_MAX, id))
                return bad("a key without its code");
        }
        // The range check made the id fit an int; a text event has none and keeps 0.
        e.id = static_cast<int>(id);
        read.events.push_back(std::move(e));
    }
    // With the last event on frame 90, a recorded end of 90 passes and 89 is refused; 0 means that
    // the file gives no end.
    if (read.frames != 0 && read.frames < last) return bad("events after its last frame");
    s = std::move(read);
    return true;
}

}  // namespace app
