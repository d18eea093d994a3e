// Probe of the content reader: any text goes through the JSON parser and the
// reader of data assets, templates and scenes (against the game's own assets,
// so addresses and templates resolve) without a crash, undefined behaviour, a
// stack overflow or unbounded memory: bad content is a load error, never more.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/assets/assets.h"
#include "platform/assets/content_reader.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One engine for the whole run: the readers resolve addresses through its asset index.
    static platform::Engine* s_Engine = [] {
        platform::Log::SetQuiet(true);
        platform::EngineConfig config;
        config.headless = true;
        return new platform::Engine(config);
    }();
    (void)s_Engine;
    platform::LogCapture quiet;  // load errors are the expected outcome, not output

    const nlohmann::json file = nlohmann::json::parse(data, data + size, nullptr, false);
    if (file.is_discarded()) return 0;
    // Files of assets/ hold one entry or {"assets": [entries]}; an entry wraps a
    // data asset or a template; scenes hold "objects".
    if (file.is_object() && file.contains("objects")) {
        platform::ContentReader reader("fuzz/scene.json");
        reader.ReadScene(file);
        return 0;
    }
    const bool many = file.is_object() && file.contains("assets") && file["assets"].is_array();
    const nlohmann::json single = nlohmann::json::array({file});
    for (const nlohmann::json& entry : many ? file["assets"] : single) {
        if (entry.is_object() && entry.contains("asset")) {
            platform::ContentReader reader("fuzz/asset.json");
            reader.ReadAsset(entry["asset"], "FuzzAsset");
        } else if (entry.is_object() && entry.contains("template")) {
            platform::ContentReader reader("fuzz/template.json");
            reader.ReadTemplate(entry["template"], "Fuzz");
        } else {
            platform::ContentReader reader("fuzz/object.json");
            reader.ReadTemplate(entry, "Fuzz");
        }
    }
    return 0;
}
