#include "platform/io/prefs_file.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNumberTail(char c) { return IsDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'; }

// Stores one entry; values that are not a 32-bit integer are listed as skipped.
void TakePreference(const std::string& key, const nlohmann::json& value, PrefsFile::Contents& into) {
    if (value.is_number_integer()) {
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= INT32_MAX
                              : value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX;
        if (fits) {
            into.values[key] = static_cast<int>(value.get<std::int64_t>());
            return;
        }
    }
    into.skipped.push_back(key);
}

// Finds the `"key": number` entries of a damaged text. An entry counts only
// when its number is followed by ',', '}' or a line end (spaces between
// allowed), so a file cut in the middle of a number never yields a shorter
// number. A quoted text that is not followed by ':' and a number (a value
// that is text, say) is passed over whole and the scan goes on at the next
// quote after it: each character is looked at a bounded number of times.
void SalvagePreferences(std::string_view text, PrefsFile::Contents& into) {
    const std::size_t n = text.size();
    std::size_t at = text.find('"');
    while (at != std::string_view::npos && at < n) {
        // The quoted key, escapes kept for the JSON parser to decode.
        std::size_t i = at + 1;
        while (i < n && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
        if (i >= n) return;  // never closed
        const std::size_t close = i;
        auto passOver = [&] { at = text.find('"', close + 1); };
        std::size_t j = close + 1;
        while (j < n && IsSpace(text[j])) ++j;
        if (j >= n || text[j] != ':') {
            passOver();
            continue;
        }
        ++j;
        while (j < n && IsSpace(text[j])) ++j;
        const std::size_t numberStart = j;
        if (j < n && text[j] == '-') ++j;
        if (j >= n || !IsDigit(text[j])) {
            passOver();
            continue;
        }
        while (j < n && IsNumberTail(text[j])) ++j;
        const std::size_t numberEnd = j;
        bool lineEnd = false;
        while (j < n && IsSpace(text[j])) lineEnd |= text[j++] == '\n';
        if (!lineEnd && (j >= n || (text[j] != ',' && text[j] != '}'))) {
            passOver();
            continue;
        }
        const nlohmann::json key = nlohmann::json::parse(text.substr(at, close + 1 - at), nullptr, false);
        const nlohmann::json value =
            nlohmann::json::parse(text.substr(numberStart, numberEnd - numberStart), nullptr, false);
        if (key.is_string()) {
            if (value.is_discarded())
                into.skipped.push_back(key.get<std::string>());
            else
                TakePreference(key.get<std::string>(), value, into);
        }
        at = text.find('"', numberEnd);
    }
}

}  // namespace

PrefsFile::Contents PrefsFile::Read(std::string_view text) {
    Contents contents;
    const nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        contents.damaged = true;
        SalvagePreferences(text, contents);
        return contents;
    }
    for (auto it = j.begin(); it != j.end(); ++it) TakePreference(it.key(), it.value(), contents);
    return contents;
}

std::string PrefsFile::Write(const Values& values) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [key, value] : values) j[key] = value;
    return j.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace platform
