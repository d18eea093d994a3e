// Probe of the asset index's scan of content files: any bytes are scanned
// without a crash or undefined behaviour, and every node it reports lies
// inside the bytes, so the later parse of a node never reads past them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/assets/asset_file_scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::vector<platform::AssetFileScanner::Item> items;
    std::string error;
    const bool ok = platform::AssetFileScanner().Scan(bytes, items, error);
    if (!ok && error.empty()) std::abort();  // a refusal always says why
    for (const auto& item : items) {
        if (item.nodeBegin > item.nodeEnd || item.nodeEnd > bytes.size()) std::abort();
        (void)nlohmann::json::parse(bytes.begin() + static_cast<std::ptrdiff_t>(item.nodeBegin),
                                    bytes.begin() + static_cast<std::ptrdiff_t>(item.nodeEnd), nullptr, false);
    }
    return 0;
}
