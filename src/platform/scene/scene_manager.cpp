/*
 * Loads, unloads and looks up scenes kept as JSON files, named by file stem, under the assets
 * directory. The public load and unload requests only queue work for the start of a frame, where
 * the immediate load reads the file, builds its root objects and hands them to the scene graph.
 * The graph holds all scene state; nothing is stored here. Failures are logged rather than thrown.
 */
#include "platform/scene/scene_manager.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/assets/asset_loader.h"
#include "platform/assets/content_reader.h"
#include "platform/core/log.h"
#include "platform/io/files.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
std::string ScenePath(std::string_view name) {
    return Engine::Get().config().assetsDir + "/scenes/" + std::string(name) + ".json";
}

// Accepts bare names only: "level1" may pass, while "a/b", "..x" and the empty name fail before
// the disk is touched. The error_code overload keeps a failed file query from throwing.
bool SceneFileExists(std::string_view name) {
    std::error_code ec;
    return !name.empty() && name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos &&
           fs::is_regular_file(ScenePath(name), ec);
}
}  // namespace

// Reading and parsing come before any scene is removed, so a missing or malformed file leaves the
// loaded scenes as they were.
bool SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
    if (!SceneFileExists(name)) {
        Log::Error("[scenes] Scene '" + std::string(name) + "' couldn't be loaded: there is no such scene.");
        return false;
    }
    auto refuse = [&](const std::string& error) {
        Log::Error(error);
        AssetLoader::Get().NoteContentError(error);
        return false;
    };
    std::vector<std::uint8_t> bytes;
    std::string unread;
    if (!Files::ReadAllBytes(ScenePath(name), bytes, AssetLoader::k_MaxFileBytes, &unread))
        return refuse("[scenes] scenes/" + std::string(name) + ".json: " + unread);
    // The final false turns exceptions off; bad JSON comes back as a discarded value instead.
    nlohmann::json file = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (file.is_discarded()) return refuse("[scenes] scenes/" + std::string(name) + ".json: not valid JSON");
    SceneGraph& graph = SceneGraph::Get();
    if (mode == LoadSceneMode::Single) {
        // Every loaded scene goes; the persistent scene stays.
        std::vector<Scene*> loaded;
        // Pointers are copied first because RemoveScene changes the live list, which must not
        // happen while iterating it.
        for (Scene* s : graph.LiveScenes())
            if (s != &graph.PersistentScene()) loaded.push_back(s);
        for (Scene* s : loaded) graph.RemoveScene(*s);
    }
    Scene& scene = graph.AddScene(std::string(name));
    if (mode == LoadSceneMode::Single) graph.SetActiveScene(scene);
    // Objects the scene's own start-up creates go into it.
    Scene* previousActive = &graph.ActiveScene();
    graph.SetActiveScene(scene);
    ContentReader reader("scenes/" + std::string(name) + ".json");
    auto roots = reader.ReadScene(file);
    if (!reader.ok()) {
        graph.SetActiveScene(*previousActive);
        graph.RemoveScene(scene);
        return refuse("[scenes] " + reader.error());
    }
    graph.AdoptRoots(scene, std::move(roots));
    // An additive load gives the active role back only after AdoptRoots, since Awake and OnEnable
    // run in there and may create root objects.
    if (mode == LoadSceneMode::Additive && previousActive != &scene) graph.SetActiveScene(*previousActive);
    return true;
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!SceneFileExists(name)) {
        Log::Error("[scenes] Scene '" + std::string(name) + "' couldn't be loaded: there is no such scene.");
        return;
    }
    // The queued call outlives the caller's string_view, so it captures its own copy.
    std::string n(name);
    Engine::Get().RunAtBeginFrame([n, mode] { LoadSceneNow(n, mode); });
}

void SceneManager::UnloadScene(std::string_view name) {
    std::string n(name);
    Engine::Get().RunAtBeginFrame([n] {
        SceneGraph& graph = SceneGraph::Get();
        // The lookup happens when the queued call runs, so a scene loaded or removed since the
        // request is accounted for.
        if (Scene* s = graph.FindScene(n)) graph.RemoveScene(*s);
        else Log::Warning("[scenes] Scene '" + n + "' is not loaded.");
    });
}

Scene* SceneManager::GetSceneByName(std::string_view name) { return SceneGraph::Get().FindScene(name); }

Scene& SceneManager::GetActiveScene() { return SceneGraph::Get().ActiveScene(); }

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> out;
    std::error_code ec;
    const std::string dir = Engine::Get().config().assetsDir + "/scenes";
    if (!fs::is_directory(dir, ec)) return out;
    for (auto& f : fs::directory_iterator(dir, ec))
        if (f.path().extension() == ".json") out.push_back(f.path().stem().string());
    // Directory iteration order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace platform
