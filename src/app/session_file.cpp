/*
 * Converts a session to one line of JSON and back. Saving picks each event's layout from its kind:
 * touches carry finger and position, text carries its characters, keys carry a code. Loading
 * expects the same layouts and checks each value's type before taking it, stopping at the first
 * mismatch with a reason in the error text. The kind names are shared by both directions, so a
 * change to them or to a layout must be made on both sides.
 */
#include "app/session_file.h"

#include <nlohmann/json.hpp>

#include "platform/io/files.h"

namespace app {

namespace {

using platform::InputEventKind;

// Indexed by the numeric value of InputEventKind, so the names must stay in the enum's order. A
// new kind also needs the count of 7 in KindFromName raised.
constexpr const char* k_KindNames[] = {"down", "move", "up", "cancel", "keydown", "keyup", "text"};

bool KindFromName(const std::string& name, InputEventKind& kind) {
    for (int i = 0; i < 7; ++i)
        if (name == k_KindNames[i]) {
            kind = static_cast<InputEventKind>(i);
            return true;
        }
    return false;
}

// Relies on the touch kinds coming first in the enum, with Cancel the last of them.
bool IsFinger(InputEventKind k) { return k <= InputEventKind::Cancel; }

}  // namespace

bool SaveSession(const Session& s, const std::string& path) {
    nlohmann::json j;
    j["game"] = "runner";
    j["version"] = s.version;
    j["seed"] = s.seed;
    j["fps"] = s.fps;
    j["screen"] = {s.screenWidth, s.screenHeight};
    j["scene"] = s.scene;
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
    // Compact output without indentation. The replace handler substitutes invalid UTF-8 in a text
    // event, where the default handler would throw and lose the whole recording.
    const std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return platform::Files::WriteFileAtomic(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Fields are written into the session as they pass their checks, so after a false return it may be
// partly filled and should not be used.
bool LoadSession(const std::string& path, Session& s, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!platform::Files::ReadAllBytes(path, bytes)) {
        error = "unable to read the recorded session " + path;
        return false;
    }
    // With exceptions turned off, malformed JSON gives a discarded value, which the first check
    // below turns into an ordinary error.
    const nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    auto bad = [&](const std::string& why) {
        error = path + " is not a recorded session of this game: " + why;
        return false;
    };
    if (j.is_discarded() || !j.is_object() || j.value("game", std::string()) != "runner") return bad("no \"game\": \"runner\"");
    if (!j.contains("version") || !j["version"].is_string()) return bad("no version");
    s.version = j["version"].get<std::string>();
    // The range is tested on the 64-bit value before narrowing: 4294967296 is refused here, while
    // a 32-bit read would turn it into 0.
    if (!j.contains("seed") || !j["seed"].is_number_unsigned() || j["seed"].get<std::uint64_t>() > 0xFFFFFFFFull)
        return bad("no seed");
    s.seed = j["seed"].get<std::uint32_t>();
    if (!j.contains("fps") || !j["fps"].is_number_integer() || j["fps"].get<int>() < 0 || j["fps"].get<int>() > 1000)
        return bad("no frame rate");
    s.fps = j["fps"].get<int>();
    const nlohmann::json& screen = j.value("screen", nlohmann::json());
    if (!screen.is_array() || screen.size() != 2 || !screen[0].is_number_integer() || !screen[1].is_number_integer() ||
        screen[0].get<int>() < 1 || screen[1].get<int>() < 1)
        return bad("no screen size");
    s.screenWidth = screen[0].get<int>();
    s.screenHeight = screen[1].get<int>();
    if (!j.contains("scene") || !j["scene"].is_string()) return bad("no first scene");
    s.scene = j["scene"].get<std::string>();
    if (!j.contains("events") || !j["events"].is_array()) return bad("no events");
    s.events.clear();
    std::int64_t last = 0;
    for (const nlohmann::json& line : j["events"]) {
        SessionEvent e;
        if (!line.is_array() || line.size() < 3 || !line[0].is_number_integer() || !line[1].is_string() ||
            !KindFromName(line[1].get<std::string>(), e.kind))
            return bad("an event that is not [frame, kind, ...]");
        e.frame = line[0].get<std::int64_t>();
        // Equal frames are fine, since one frame can take several events: 5, 5, 7 passes and 5, 4
        // fails. Starting from 0 also refuses negative frames. The replayer depends on this order,
        // as it stops at the first event that is not yet due.
        if (e.frame < last) return bad("events out of frame order");
        last = e.frame;
        if (IsFinger(e.kind)) {
            if (line.size() != 5 || !line[2].is_number_integer() || !line[3].is_number() || !line[4].is_number())
                return bad("a touch without finger and position");
            e.id = line[2].get<int>();
            e.x = line[3].get<float>();
            e.y = line[4].get<float>();
        } else if (e.kind == InputEventKind::Text) {
            if (line.size() != 3 || !line[2].is_string()) return bad("text without its characters");
            e.text = line[2].get<std::string>();
        } else {
            if (line.size() != 3 || !line[2].is_number_integer()) return bad("a key without its code");
            e.id = line[2].get<int>();
        }
        s.events.push_back(std::move(e));
    }
    return true;
}

}  // namespace app
