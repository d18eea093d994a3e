// AssetFileScanner: reads what the asset index needs from a content file
// (each asset's address, labels, kind and where its node lies in the bytes)
// without building the file's JSON tree: the index is made at start-up from
// every content file, and most of their bytes are meshes read only when an
// asset is first loaded. The node itself is parsed then, from its bytes.
//
// Rules: the bytes hold either {"assets": [ASSET, ...]} or one ASSET, where
// ASSET is an object of "address" (a string), "labels" (strings), and one of
// "template" or "asset". The scan checks that shape and that brackets and
// strings close; what lies inside a node (numbers, literals) is checked when
// the node is parsed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class AssetFileScanner {
public:
    struct Item {
        std::string where;  // "/assets/3", or "" for a file of one asset
        std::string address;
        std::vector<std::string> labels;
        bool isTemplate = false;
        std::size_t nodeBegin = 0, nodeEnd = 0;  // the node's bytes
    };

    static constexpr const char* k_NotJson = "not valid JSON";
    // Scans `bytes`; false with `error` (as "/assets/2: unknown key") when
    // they are not of the shape above. `items` holds the assets scanned
    // before a misshapen asset, none when the bytes are not JSON (k_NotJson).
    bool Scan(const std::vector<std::uint8_t>& bytes, std::vector<Item>& items, std::string& error);

private:
    bool ScanShape(const std::vector<std::uint8_t>& bytes, std::vector<Item>& items, std::string& error);
    void SkipSpace();
    bool SkipString();
    bool SkipValue();
    bool ReadString(std::string& out);
    // After an element of an array or object: steps over a ',' (More) or the
    // closing `close` (Closed); anything else is not JSON (Broken).
    enum class Next { More, Closed, Broken };
    Next AfterElement(char close);
    bool ReadAsset(const std::string& where, Item& item, std::string& error);

    const std::uint8_t* m_Bytes = nullptr;
    std::size_t m_Size = 0, m_At = 0;
};

}  // namespace platform
