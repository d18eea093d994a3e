// Scene management: scenes are files assets/scenes/<name>.json of the form
//   {"objects": [<object>, ...]}
// (objects as in assets.h). Loading replaces the loaded scenes (Single) or
// adds to them (Additive); objects kept with DontDestroyOnLoad survive both.
// Loads requested during a frame are applied at the start of the next one,
// so the caller's own objects are never destroyed under its feet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Scene;

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    // Requests a load at the start of the next frame. An unknown name logs an error.
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads at once (start-up, tests); false (error logged) when the file is missing or broken.
    static bool LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Requests the unload of a loaded scene at the start of the next frame.
    static void UnloadScene(std::string_view name);
    // The loaded scene with this name, or null.
    static Scene* GetSceneByName(std::string_view name);
    static Scene& GetActiveScene();
    // Names of the scene files under assets/scenes.
    static std::vector<std::string> SceneNames();
};

}  // namespace platform
