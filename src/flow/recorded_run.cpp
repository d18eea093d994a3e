/*
 * Turns a recorded run into checksummed JSON text and back. Writing and reading both hash the
 * compact dump of the object without its checksum, so key order and spacing in a file play no
 * part. Reading works from the outside in: it bounds size and nesting, checks the fields one by
 * one into a local run and compares the checksum last; the caller's run is assigned only when all
 * has passed. The step count is read before the inputs because it limits them.
 */
#include "flow/recorded_run.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace game {

namespace {

using Json = nlohmann::json;

// Indexed by the RunAction value, for writing and reading alike. The assertion below checks only
// the number of letters, so reordering the enum needs the same reordering here.
constexpr char k_ActionLetters[] = {'L', 'R', 'J', 'S', 'P', 'H', 'G'};
static_assert(sizeof(k_ActionLetters) == static_cast<std::size_t>(RunAction::MAX_COUNT));
// Deepest nesting a recorded run has: the object, its loadout, the upgrades.
constexpr int k_MaxDepth = 3;
constexpr std::int64_t k_MaxCount = 2147483647;  // a score, distance or coin count
constexpr int k_MaxYear = 9999;
// 366 / 7 is 52 in whole numbers, so weeks 0 to 52 pass.
constexpr int k_MaxWeek = 366 / 7;

Json LoadoutJson(const RecordedRun::Loadout& l) {
    Json upgrades = Json::array();
    for (int level : l.upgrades) upgrades.push_back(level);
    return {{"character", l.character},
            {"accessory", l.accessory},
            {"theme", l.theme},
            {"powerup", static_cast<int>(l.powerup)},
            {"upgrades", upgrades}};
}

// The object without its checksum.
Json Unsigned(const RecordedRun& r) {
    // A key added here must also go into the matching OnlyKeys list in Read, or Read refuses what
    // Write produced.
    return {{"game", RecordedRun::k_Game},
            {"version", r.version},
            {"year", r.year},
            {"week", r.week},
            {"rate", r.rate},
            {"steps", r.steps},
            {"loadout", LoadoutJson(r.loadout)},
            {"inputs", RecordedRun::EncodeInputs(r.inputs)},
            {"claimed", {{"score", r.claimed.score}, {"distance", r.claimed.distance}, {"coins", r.claimed.coins}}}};
}

// A whole number of `j[key]` within [lo, hi]; false (reason in `why`) otherwise.
bool WholeAt(const Json& j, const char* key, std::int64_t lo, std::int64_t hi, std::int64_t& out, std::string& why) {
    const auto it = j.find(key);
    if (it == j.end()) {
        why = std::string("it has no \"") + key + "\"";
        return false;
    }
    // Parsed non-negative numbers are held unsigned. They are compared with hi before the cast,
    // since a value above the int64 range would turn negative; hi itself must not be negative
    // here.
    if (it->is_number_unsigned()) {
        const std::uint64_t u = it->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) {
            why = std::string("\"") + key + "\" is out of range";
            return false;
        }
        out = static_cast<std::int64_t>(u);
    } else if (it->is_number_integer()) {
        // Negative numbers come this way. A value written as 5.0 is stored as floating point and
        // refused below.
        out = it->get<std::int64_t>();
    } else {
        why = std::string("\"") + key + "\" is not a whole number";
        return false;
    }
    if (out < lo || out > hi) {
        why = std::string("\"") + key + "\" is out of range";
        return false;
    }
    return true;
}

// A short printable ASCII name, not empty.
bool NameAt(const Json& j, const char* key, std::string& out, std::string& why) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string()) {
        why = std::string("\"") + key + "\" is missing or not a text";
        return false;
    }
    out = it->get<std::string>();
    bool printable = out.size() <= RecordedRun::k_MaxNameBytes && !out.empty();
    // Bytes of 0x80 and up fail whether char is signed or not: as negative values they miss the
    // lower bound, as positive ones the upper.
    for (const char c : out) printable = printable && c >= 0x20 && c < 0x7f;
    if (!printable) why = std::string("\"") + key + "\" is not a short printable name";
    return printable;
}

// Only the keys of `keys`, each once (a JSON object has no duplicates once read).
bool OnlyKeys(const Json& j, std::initializer_list<const char*> keys, std::string& why) {
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) {
            why = "it has an unknown field \"" + key + "\"";
            return false;
        }
    }
    return true;
}

// Parses digits and then a letter until the text ends, adding each delta to a running step. For
// 95L40J3R0P the steps are 95, 135, 138 and 138, so the last two share a step. Empty text gives no
// inputs and succeeds.
bool DecodeInputs(std::string_view text, std::int64_t steps, std::vector<RecordedRun::Input>& out, std::string& why) {
    out.clear();
    std::int64_t step = 0;
    int inStep = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::int64_t delta = 0;
        const std::size_t digitsFrom = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            delta = delta * 10 + (text[i] - '0');
            // Checking after every digit keeps delta far from overflow, however long the digit
            // string; steps is at most 432000 when called from Read.
            if (delta > steps) {
                why = "an input lies past the run's last step";
                return false;
            }
            ++i;
        }
        // Either no digit stood before this character, or the digits ran to the end with no
        // letter.
        if (i == digitsFrom || i == text.size()) {
            why = "the inputs are not steps followed by an action letter";
            return false;
        }
        int action = -1;
        for (int a = 0; a < static_cast<int>(RunAction::MAX_COUNT); ++a)
            if (text[i] == k_ActionLetters[a]) action = a;
        if (action < 0) {
            why = std::string("the inputs hold an unknown action '") + text[i] + "'";
            return false;
        }
        ++i;
        step += delta;
        // The first input starts a count of 1 even with delta 0; later a zero delta extends the
        // count and a larger one restarts it.
        inStep = delta == 0 && !out.empty() ? inStep + 1 : 1;
        if (step > steps) {
            why = "an input lies past the run's last step";
            return false;
        }
        if (inStep > RecordedRun::k_MaxActionsPerStep) {
            why = "a step holds more actions than a player can make";
            return false;
        }
        out.push_back({step, static_cast<RunAction>(action)});
    }
    return true;
}

}  // namespace

std::string RecordedRun::Fnv1a64Hex(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : bytes) {
        // Without the cast a negative char would be sign-extended and flip the upper bits of h
        // too, changing the hash for non-ASCII bytes.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    // Sixteen digits and the terminating zero; the format pads with leading zeros.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::string RecordedRun::EncodeInputs(const std::vector<Input>& inputs) {
    std::string text;
    std::int64_t previous = 0;
    for (const Input& in : inputs) {
        // Inputs must be in step order: a step below the previous one would write a minus sign,
        // which DecodeInputs refuses, as it does the '?' below.
        text += std::to_string(in.step - previous);
        const auto a = static_cast<std::size_t>(in.action);
        text += a < sizeof(k_ActionLetters) ? k_ActionLetters[a] : '?';
        previous = in.step;
    }
    return text;
}

std::string RecordedRun::Write() const {
    Json j = Unsigned(*this);
    // The dump is taken before the key is added, so the checksum never covers itself.
    j["checksum"] = Fnv1a64Hex(j.dump());
    return j.dump();
}

std::string RecordedRun::InputsDigest() const {
    // Version, rate, steps and the claimed result are left out, so runs differing only in those
    // share a digest.
    const Json j = {{"inputs", EncodeInputs(inputs)}, {"loadout", LoadoutJson(loadout)}, {"year", year}, {"week", week}};
    return Fnv1a64Hex(j.dump());
}

bool RecordedRun::Read(std::string_view text, RecordedRun& out, std::string& why) {
    if (text.size() > k_MaxFileBytes) {
        why = "the file is larger than " + std::to_string(k_MaxFileBytes / 1024) + " KB";
        return false;
    }
    // Deeper values are dropped while parsing (and so missing below): nesting costs nothing.
    const Json::parser_callback_t shallow = [](int depth, Json::parse_event_t, Json&) { return depth <= k_MaxDepth; };
    // The last argument turns parse exceptions off: malformed text comes back as a discarded
    // value.
    const Json j = Json::parse(text.begin(), text.end(), shallow, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "it is not a JSON object";
        return false;
    }
    if (!OnlyKeys(j, {"game", "version", "year", "week", "rate", "steps", "loadout", "inputs", "claimed", "checksum"},
                  why))
        return false;
    const auto game = j.find("game");
    if (game == j.end() || !game->is_string() || game->get<std::string>() != k_Game) {
        why = std::string("it is not a recorded run (\"game\" is not \"") + k_Game + "\")";
        return false;
    }
    RecordedRun r;
    if (!NameAt(j, "version", r.version, why)) return false;
    std::int64_t v = 0;
    if (!WholeAt(j, "year", 1, k_MaxYear, v, why)) return false;
    r.year = static_cast<int>(v);
    if (!WholeAt(j, "week", 0, k_MaxWeek, v, why)) return false;
    r.week = static_cast<int>(v);
    // Equal bounds make this a test for exactly k_Rate.
    if (!WholeAt(j, "rate", k_Rate, k_Rate, v, why)) return false;
    r.rate = static_cast<int>(v);
    if (!WholeAt(j, "steps", 1, k_MaxSteps, r.steps, why)) return false;

    const auto loadout = j.find("loadout");
    if (loadout == j.end() || !loadout->is_object()) {
        why = "\"loadout\" is missing or not an object";
        return false;
    }
    if (!OnlyKeys(*loadout, {"character", "accessory", "theme", "powerup", "upgrades"}, why)) return false;
    if (!NameAt(*loadout, "character", r.loadout.character, why) ||
        !NameAt(*loadout, "theme", r.loadout.theme, why))
        return false;
    if (!WholeAt(*loadout, "accessory", -1, k_MaxAccessory, v, why)) return false;
    r.loadout.accessory = static_cast<int>(v);
    if (!WholeAt(*loadout, "powerup", 0, static_cast<int>(ConsumableType::MAX_COUNT) - 1, v, why)) return false;
    r.loadout.powerup = static_cast<ConsumableType>(v);
    const auto upgrades = loadout->find("upgrades");
    if (upgrades == loadout->end() || !upgrades->is_array() || upgrades->size() != r.loadout.upgrades.size()) {
        why = "\"upgrades\" is not a list of " + std::to_string(k_UpgradeKinds) + " levels";
        return false;
    }
    for (std::size_t k = 0; k < r.loadout.upgrades.size(); ++k) {
        const Json& level = (*upgrades)[k];
        // The most levels a power-up has (PowerupUpgrades::k_MaxLevel, a folder above).
        constexpr std::int64_t k_MaxUpgradeLevel = 4;
        // An unsigned value too large for int64 converts to a negative one and so fails the lower
        // bound.
        if (!level.is_number_integer() || level.get<std::int64_t>() < 0 ||
            level.get<std::int64_t>() > k_MaxUpgradeLevel) {
            why = "an upgrade level is not a whole number from 0 to 4";
            return false;
        }
        r.loadout.upgrades[k] = level.get<int>();
    }

    const auto inputs = j.find("inputs");
    if (inputs == j.end() || !inputs->is_string()) {
        why = "\"inputs\" is missing or not a text";
        return false;
    }
    if (!DecodeInputs(inputs->get_ref<const std::string&>(), r.steps, r.inputs, why)) return false;

    const auto claimed = j.find("claimed");
    if (claimed == j.end() || !claimed->is_object()) {
        why = "\"claimed\" is missing or not an object";
        return false;
    }
    if (!OnlyKeys(*claimed, {"score", "distance", "coins"}, why) ||
        !WholeAt(*claimed, "score", 0, k_MaxCount, r.claimed.score, why) ||
        !WholeAt(*claimed, "distance", 0, k_MaxCount, r.claimed.distance, why) ||
        !WholeAt(*claimed, "coins", 0, k_MaxCount, r.claimed.coins, why))
        return false;

    const auto checksum = j.find("checksum");
    if (checksum == j.end() || !checksum->is_string()) {
        why = "it has no checksum";
        return false;
    }
    // Erased from a copy, because j is const and the checksum iterator still points into it for
    // the comparison below.
    Json unsigned_ = j;
    unsigned_.erase("checksum");
    if (checksum->get<std::string>() != Fnv1a64Hex(unsigned_.dump())) {
        why = "its checksum does not match its contents";
        return false;
    }
    // On success why keeps whatever it held before the call.
    out = std::move(r);
    return true;
}

}  // namespace game
