// PrefsFile: the text of the preference file ("prefs.json"), one JSON object
// of 32-bit integers. Reading never throws, whatever the bytes: a text that is
// not such an object is damaged, and the entries that still read whole are
// taken from it one by one, by a scan that goes once through the text (no
// backtracking, no recursion, however long a key).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class PrefsFile {
public:
    // The store holds a few small settings; a larger file is kept aside unread.
    static constexpr std::size_t k_MaxFileBytes = 1u << 20;

    using Values = std::map<std::string, int, std::less<>>;

    struct Contents {
        Values values;
        bool damaged = false;              // not a JSON object: `values` are the entries salvaged
        std::vector<std::string> skipped;  // keys whose value is not a 32-bit integer, in file order
    };

    static Contents Read(std::string_view text);
    // The text the store saves: tab-indented, one entry a line, keys sorted.
    static std::string Write(const Values& values);
};

}  // namespace platform
