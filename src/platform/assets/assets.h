// Content: the index of assets/, data assets, templates, and the
// asynchronous loader the game instantiates them through.
//
// Files. Every *.json under assets/ (except assets/scenes/, see scene/scene_manager.h)
// holds one asset, or {"assets": [ ... ]} several:
//
//   {"address": "Coin", "labels": ["pickups"], "template": <object>}
//   {"address": "Day", "labels": ["themeData"], "asset": {"type": "ThemeData", <fields>}}
//
// An <object> (also used by scene files) is
//
//   {"name": "Coin", "active": true, "layer": 8 | "Obstacle",
//    "position": [x, y, z], "rotation": [ex, ey, ez] (degrees), "scale": [x, y, z] | s,
//    "template": "Address"           (optional: start as a copy of that template)
//    "components": [{"type": "Coin", "enabled": true, <fields>}, ...],
//    "children": [<object>, ...]}
//
// Fields are written by the names their type declares (reflect.h). Values:
// numbers, booleans, strings, [x, y(, z(, w))] for vectors, colours as
// [r, g, b(, a)] or "#rrggbb(aa)", enums as integers, arrays as JSON arrays,
// structs as objects. A reference field holds a string: "/A/B" is the object
// at that path in the same file ("/" is the root of a template file; in a
// scene file the first name is a root object), anything else is an asset
// address (a template or a data asset), resolved when the owning asset loads.
// A component reference picks the first component of its kind on the object.
// An AssetReference field holds an address that is checked against the index
// at load but loaded only through the asynchronous calls below.
//
// The index is made at start-up from each file's addresses, labels and the
// place of each node (asset_file_scanner.h), without parsing the nodes: a
// node is parsed when its asset first loads, so a node that is not valid JSON
// fails that load (and Assets::ValidateAll, which loads every asset).
//
// Errors (a misspelt type, field or address, a wrong value type) fail the
// load with an error naming the file and the path inside it, e.g.
//   [assets] assets/track/coin.json: /components/0 (Coin): unknown field "isPremum"
//
// Asynchronous operations complete in stage 3 of a later frame (one frame
// later by default), never inside the call that starts them. Tests can set
// the latency per address and make addresses fail.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/assets/async_op.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace platform {

class SceneObject;
class Transform;

// The index of assets/ and the loader's operations, on the running engine.
class Assets {
public:
    // --- the index ---------------------------------------------------------
    // True when some asset (file or built-in) has this address.
    static bool Exists(std::string_view address);
    // Addresses carrying `label`, in a stable order (by file path).
    static std::vector<std::string> AddressesWithLabel(std::string_view label);
    // Registers an asset made in code (built-in meshes, synthesised sounds).
    static void RegisterBuiltin(std::string address, std::unique_ptr<Asset> asset);
    // A function that makes built-in assets (primitive meshes, synthesised
    // sounds); every new loader runs each one after indexing the files.
    using BuiltinSource = void (*)(std::vector<std::pair<std::string, std::unique_ptr<Asset>>>& out);
    // Adds a source (at static initialisation: `static bool s_X = Assets::AddBuiltinSource(F);`).
    static bool AddBuiltinSource(BuiltinSource source);

    // --- synchronous access (engine services, tools and tests) --------------
    // The template with this address, loaded now if needed; null (error logged) on failure.
    static const SceneObject* GetTemplate(std::string_view address);
    // The data asset with this address, loaded now if needed; null (error logged)
    // on failure or when it is not a T.
    template <class T>
    static T* Get(std::string_view address) {
        return dynamic_cast<T*>(GetAsset(address));
    }
    static Asset* GetAsset(std::string_view address);
    // Loads and checks every asset and scene file; returns the error lines (empty: all good).
    static std::vector<std::string> ValidateAll();

    // --- asynchronous operations --------------------------------------------
    // Copies the template at `address` into the active scene (or under
    // `parent`) at a world position and rotation, on a later frame.
    static AsyncOp<Ref<SceneObject>> InstantiateAsync(std::string_view address, Vec3 position = {},
                                                      Quat rotation = {}, Transform* parent = nullptr);
    static AsyncOp<Ref<SceneObject>> InstantiateAsync(const AssetReference& ref, Vec3 position = {},
                                                      Quat rotation = {}, Transform* parent = nullptr);
    // Loads the template (T = SceneObject) or data asset (T derived from Asset) at `ref`.
    template <class T>
    static AsyncOp<Ref<T>> LoadAssetAsync(const AssetReference& ref);
    // Loads every asset labelled `label` that is a T (templates for SceneObject),
    // calling `perAsset` once for each, in index order, on completion.
    template <class T>
    static AsyncOp<std::vector<Ref<T>>> LoadAssetsAsync(std::string_view label, std::function<void(T&)> perAsset);
    // Destroys (at the end of the frame) an instance made by InstantiateAsync,
    // or keeps it for reuse while KeepReleasedInstances is on; false (and
    // nothing happens) when the object is not such an instance.
    static bool ReleaseInstance(SceneObject* instance);
    // While on, released instances are kept and reset to their template at
    // the end of the frame, and InstantiateAsync hands them out again (still
    // completing on a later frame) instead of making new copies: a run's
    // segments, obstacles and pickups come and go without allocating. Off
    // destroys the kept ones. See AssetLoader::KeepReleasedInstances.
    static void KeepReleasedInstances(bool keep);
    // While keeping, makes copies of `address` until `count` wait to be
    // handed out (AssetLoader::KeepCopies).
    static void KeepCopies(std::string_view address, int count);
    // Releases an instance made by InstantiateAsync, or destroys any other
    // object (a copy made in code); safe on null.
    static void ReleaseOrDestroy(SceneObject* object);

    // --- headless controls (tests) ------------------------------------------
    // Frames between the start and the completion of operations (at least 1).
    static void SetDefaultLatency(int frames);
    static void SetLatency(std::string_view address, int frames);
    // Operations on `address` fail from now on (until ClearFailures).
    static void FailAddress(std::string_view address);
    static void ClearFailures();
    // Operations started but not yet completed.
    static int PendingCount();

private:
    // Type-erased versions behind the templates above.
    using AnyLoaded = std::function<bool(Object&)>;  // false: wrong type
    static std::shared_ptr<AsyncOpState> LoadOne(const std::string& address, bool wantTemplate, AnyLoaded onLoaded);
    static std::shared_ptr<AsyncOpState> LoadLabel(const std::string& label, bool wantTemplate, AnyLoaded onEach);
};

template <class T>
AsyncOp<Ref<T>> Assets::LoadAssetAsync(const AssetReference& ref) {
    // States from the block pool: the track loads an obstacle's template for every slot.
    auto state = std::allocate_shared<AsyncOpStateOf<Ref<T>>>(BlockPool::Allocator<AsyncOpStateOf<Ref<T>>>{});
    // `inner` holds `state` (its `then`) until it completes, so the loaded
    // callback may keep a plain pointer (small enough to need no allocation).
    AsyncOpStateOf<Ref<T>>* outer = state.get();
    auto inner = LoadOne(ref.address, std::is_same_v<T, SceneObject>, [outer](Object& o) {
        T* typed = dynamic_cast<T*>(&o);
        if (!typed) return false;
        outer->result = Ref<T>(typed);
        return true;
    });
    // The inner operation completes the outer one (same frame, before routines resume).
    inner->then = state;
    return AsyncOp<Ref<T>>(state);
}

template <class T>
AsyncOp<std::vector<Ref<T>>> Assets::LoadAssetsAsync(std::string_view label, std::function<void(T&)> perAsset) {
    auto state = std::make_shared<AsyncOpStateOf<std::vector<Ref<T>>>>();
    auto inner = LoadLabel(std::string(label), std::is_same_v<T, SceneObject>, [state, perAsset](Object& o) {
        T* typed = dynamic_cast<T*>(&o);
        if (!typed) return false;
        state->result.emplace_back(typed);
        if (perAsset) perAsset(*typed);
        return true;
    });
    // The inner operation completes the outer one (same frame, before routines resume).
    inner->then = state;
    return AsyncOp<std::vector<Ref<T>>>(state);
}

}  // namespace platform
