// Reads the one JSON format of scenes, templates and data assets into scene
// objects, components and assets (format: see assets.h). Internal to the
// engine: the asset loader and the scene manager use it.
//
// Every error names the file and the JSON path ("/children/2/components/0")
// and fails the whole read: content errors are never silently defaulted.
// Numbers are checked against their field's declared range (core/reflect.h)
// and the stored type's limits; objects nest at most k_MaxDepth levels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class Asset;
class SceneObject;

class ContentReader {
public:
    // `file` names the source in error messages (a path relative to assets/).
    explicit ContentReader(std::string file);

    // Builds one object tree ("/" paths are relative to its root). Null on error.
    std::unique_ptr<SceneObject> ReadTemplate(const nlohmann::json& object, const std::string& defaultName);
    // Builds the root objects of a scene file ("/Root/Child" paths). Empty with ok() false on error.
    std::vector<std::unique_ptr<SceneObject>> ReadScene(const nlohmann::json& file);
    // Builds a data asset {"type": ..., fields}. Null on error.
    std::unique_ptr<Asset> ReadAsset(const nlohmann::json& asset, const std::string& address);

    // Levels of "children" (a root counts as level 1) a file may nest; deeper is an error.
    static constexpr int k_MaxDepth = 64;

    bool ok() const { return m_Error.empty(); }
    // "assets/track/coin.json: /components/0 (Coin): unknown field \"isPremum\""
    const std::string& error() const { return m_Error; }

private:
    struct Pending;
    struct Impl;
    void Fail(const std::string& where, const std::string& what);

    std::string m_File;
    std::string m_Error;
};

}  // namespace platform
