/*
 * Walks a content file's bytes with one cursor, m_At, which moves forward except for a single
 * rewind in ScanShape. ScanShape picks the one-asset or many-asset form and hands each asset to
 * ReadAsset, which reads the keys it needs and steps over the rest with SkipValue. Failures come
 * in two kinds: k_NotJson, after which Scan drops all items, and shape errors, which keep the
 * items already scanned. The cursor state is reset on each scan and points into the caller's
 * vector, so that vector must stay unchanged while the scan runs.
 */
#include "platform/assets/asset_file_scanner.h"

#include <nlohmann/json.hpp>

namespace platform {

// Stops at the end of the buffer without reporting it, so callers test m_At against m_Size before
// they read a byte.
void AssetFileScanner::SkipSpace() {
    while (m_At < m_Size &&
           (m_Bytes[m_At] == ' ' || m_Bytes[m_At] == '\n' || m_Bytes[m_At] == '\r' || m_Bytes[m_At] == '\t'))
        ++m_At;
}

// Starts on the opening quote and, on success, leaves the cursor just past the closing one. On
// failure the cursor stays wherever the scan stopped.
bool AssetFileScanner::SkipString() {
    if (m_At >= m_Size || m_Bytes[m_At] != '"') return false;
    for (++m_At; m_At < m_Size; ++m_At) {
        if (m_Bytes[m_At] == '\\') {
            // Steps over the escaped byte too, so the quote in \" does not end the string. Which
            // escapes are legal is not tested here.
            ++m_At;
        } else if (m_Bytes[m_At] == '"') {
            ++m_At;
            return true;
        } else if (m_Bytes[m_At] < 0x20) {
            // JSON forbids raw control characters inside a string; they have to be written as
            // escapes.
            return false;
        }
    }
    return false;
}

// Steps over one value of any kind without building it. ReadAsset takes the cursor before and
// after this call as a node's byte range.
bool AssetFileScanner::SkipValue() {
    SkipSpace();
    if (m_At >= m_Size) return false;
    const std::uint8_t c = m_Bytes[m_At];
    if (c == '"') return SkipString();
    if (c == '{' || c == '[') {
        // Brackets are counted, not matched by kind: the node's own parse
        // refuses a mismatch.
        int depth = 0;
        while (m_At < m_Size) {
            const std::uint8_t b = m_Bytes[m_At];
            // Strings are skipped whole so that brackets inside them are not counted: in {"a":
            // "}"} only the last brace brings depth back to 0.
            if (b == '"') {
                if (!SkipString()) return false;
                continue;
            }
            if (b == '{' || b == '[') ++depth;
            if (b == '}' || b == ']') {
                if (--depth == 0) {
                    ++m_At;
                    return true;
                }
            }
            ++m_At;
        }
        return false;
    }
    // Numbers and literals run to the next delimiter and are not checked, so 12x passes here.
    const std::size_t start = m_At;
    while (m_At < m_Size) {
        const std::uint8_t b = m_Bytes[m_At];
        if (b == ',' || b == '}' || b == ']' || b == ' ' || b == '\n' || b == '\r' || b == '\t') break;
        ++m_At;
    }
    // An empty run means there was no value, as in {"a":,} where the cursor already stands on the
    // comma.
    return m_At > start;
}

AssetFileScanner::Next AssetFileScanner::AfterElement(char close) {
    SkipSpace();
    if (m_At >= m_Size || (m_Bytes[m_At] != ',' && m_Bytes[m_At] != close)) return Next::Broken;
    // The byte is compared and stepped over in one go; with close ']' the text ", 2]" gives More
    // and leaves the cursor on the space before 2.
    return m_Bytes[m_At++] == ',' ? Next::More : Next::Closed;
}

bool AssetFileScanner::ReadString(std::string& out) {
    const std::size_t start = m_At;
    if (!SkipString()) return false;
    bool escaped = false;
    // Looks for a backslash between the quotes. Without one the bytes are the text itself, and the
    // JSON parser is needed only for strings with escapes.
    for (std::size_t i = start + 1; i + 1 < m_At && !escaped; ++i) escaped = m_Bytes[i] == '\\';
    if (!escaped) {
        // Both quotes are left out: for "ab" starting at 0 the cursor ends at 4, so the length is
        // 4 - 0 - 2 = 2.
        out.assign(reinterpret_cast<const char*>(m_Bytes + start + 1), m_At - start - 2);
        return true;
    }
    // Parses the slice with its quotes and with exceptions off; a bad escape gives a discarded
    // value, which is not a string and fails the next test.
    nlohmann::json s = nlohmann::json::parse(m_Bytes + start, m_Bytes + m_At, nullptr, false);
    if (!s.is_string()) return false;
    out = s.get<std::string>();
    return true;
}

// Reads one asset object and leaves the cursor after its closing brace. Shape complaints are held
// back until the whole object has been walked, so broken JSON later in the same object is reported
// first.
bool AssetFileScanner::ReadAsset(const std::string& where, Item& item, std::string& error) {
    const std::string at = where.empty() ? "/" : where;
    item.where = where;
    SkipSpace();
    if (m_At >= m_Size || m_Bytes[m_At] != '{') {
        // A value that can be skipped is valid enough to be called misshapen; one that cannot
        // makes the whole file not JSON.
        if (!SkipValue()) error = k_NotJson;
        else error = at + ": an asset needs an \"address\"";
        return false;
    }
    ++m_At;
    bool hasAddress = false, hasTemplate = false, hasAsset = false, addressNotString = false;
    std::string badKey, badLabels;
    SkipSpace();
    if (m_At < m_Size && m_Bytes[m_At] == '}') {
        ++m_At;
    } else {
        while (true) {
            SkipSpace();
            std::string key;
            if (!ReadString(key)) return error = k_NotJson, false;
            SkipSpace();
            if (m_At >= m_Size || m_Bytes[m_At] != ':') return error = k_NotJson, false;
            ++m_At;
            SkipSpace();
            if (key == "address") {
                hasAddress = true;
                if (m_At < m_Size && m_Bytes[m_At] == '"') {
                    if (!ReadString(item.address)) return error = k_NotJson, false;
                } else {
                    addressNotString = true;
                    if (!SkipValue()) return error = k_NotJson, false;
                }
            } else if (key == "labels") {
                if (m_At < m_Size && m_Bytes[m_At] == '[') {
                    ++m_At;
                    SkipSpace();
                    if (m_At < m_Size && m_Bytes[m_At] == ']') {
                        ++m_At;
                    } else {
                        while (true) {
                            SkipSpace();
                            if (m_At < m_Size && m_Bytes[m_At] == '"') {
                                std::string label;
                                if (!ReadString(label)) return error = k_NotJson, false;
                                item.labels.push_back(std::move(label));
                            } else {
                                badLabels = where + "/labels: expected an array of strings";
                                // The bad element is still stepped over, so that the walk can go
                                // on to the end of the object.
                                if (!SkipValue()) return error = k_NotJson, false;
                            }
                            const Next next = AfterElement(']');
                            if (next == Next::More) continue;
                            if (next == Next::Closed) break;
                            return error = k_NotJson, false;
                        }
                    }
                } else {
                    badLabels = where + "/labels: expected an array of strings";
                    if (!SkipValue()) return error = k_NotJson, false;
                }
            } else if (key == "template" || key == "asset") {
                (key == "template" ? hasTemplate : hasAsset) = true;
                item.isTemplate = key == "template";
                // SkipSpace has already run, so the range starts on the node's first byte.
                // SkipValue stops right after its last byte, which makes nodeEnd exclusive.
                item.nodeBegin = m_At;
                if (!SkipValue()) return error = k_NotJson, false;
                item.nodeEnd = m_At;
            } else {
                // Only the first unknown key is kept for the message.
                if (badKey.empty()) badKey = where + "/" + key + ": unknown key";
                if (!SkipValue()) return error = k_NotJson, false;
            }
            const Next next = AfterElement('}');
            if (next == Next::More) continue;
            if (next == Next::Closed) break;
            return error = k_NotJson, false;
        }
    }
    // The same order of complaints as a reader of the whole tree makes.
    if (!hasAddress || addressNotString) return error = at + ": an asset needs an \"address\"", false;
    if (!badKey.empty()) return error = badKey, false;
    // Equal flags mean that both keys were present or neither was.
    if (hasTemplate == hasAsset) return error = at + ": an asset has exactly one of \"template\" or \"asset\"", false;
    if (!badLabels.empty()) return error = badLabels, false;
    return true;
}

bool AssetFileScanner::Scan(const std::vector<std::uint8_t>& bytes, std::vector<Item>& items, std::string& error) {
    const bool ok = ScanShape(bytes, items, error);
    if (!ok && error == k_NotJson) items.clear();  // nothing of a file that is not JSON is indexed
    return ok;
}

bool AssetFileScanner::ScanShape(const std::vector<std::uint8_t>& bytes, std::vector<Item>& items,
                                 std::string& error) {
    m_Bytes = bytes.data();
    m_Size = bytes.size();
    m_At = 0;
    items.clear();
    // A file of many assets opens with its one key, "assets".
    SkipSpace();
    // Remembered so that a file whose first key is not "assets" can be read again from its opening
    // brace as a single asset.
    const std::size_t start = m_At;
    bool many = false;
    if (m_At < m_Size && m_Bytes[m_At] == '{') {
        ++m_At;
        SkipSpace();
        std::string key;
        if (m_At < m_Size && m_Bytes[m_At] == '"' && ReadString(key) && key == "assets") many = true;
    }
    if (!many) {
        m_At = start;
        Item item;
        if (!ReadAsset("", item, error)) return false;
        items.push_back(std::move(item));
    } else {
        SkipSpace();
        if (m_At >= m_Size || m_Bytes[m_At] != ':') return error = k_NotJson, false;
        ++m_At;
        SkipSpace();
        if (m_At >= m_Size || m_Bytes[m_At] != '[') {
            // Separates a wrong type after "assets", which is a shape error, from bytes that do
            // not form a value at all.
            if (!SkipValue()) return error = k_NotJson, false;
            return error = "/: expected {\"assets\": [...]}", false;
        }
        ++m_At;
        SkipSpace();
        if (m_At < m_Size && m_Bytes[m_At] == ']') {
            ++m_At;
        } else {
            for (std::size_t i = 0;; ++i) {
                Item item;
                if (!ReadAsset("/assets/" + std::to_string(i), item, error)) return false;
                items.push_back(std::move(item));
                const Next next = AfterElement(']');
                if (next == Next::More) continue;
                if (next == Next::Closed) break;
                return error = k_NotJson, false;
            }
        }
        SkipSpace();
        // A comma here means a second key beside "assets", which is a wrong shape rather than
        // broken JSON, so the scanned items are kept.
        if (m_At < m_Size && m_Bytes[m_At] == ',') return error = "/: expected {\"assets\": [...]}", false;
        if (m_At >= m_Size || m_Bytes[m_At] != '}') return error = k_NotJson, false;
        ++m_At;
    }
    SkipSpace();
    // Anything but white space after the top value makes the file not JSON, and Scan then clears
    // the items.
    if (m_At != m_Size) return error = k_NotJson, false;
    return true;
}

}  // namespace platform
