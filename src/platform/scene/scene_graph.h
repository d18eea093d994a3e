// The engine's side of the scene graph: the loaded scenes, the update lists,
// the lifecycle callbacks and the deferred destruction queue. Game code uses
// the free functions of scene.h; services and backends use this.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {

class Scene;
class SceneObject;
class Component;
class Behaviour;
class Transform;

class SceneGraph {
public:
    SceneGraph();
    ~SceneGraph();
    SceneGraph(const SceneGraph&) = delete;
    SceneGraph& operator=(const SceneGraph&) = delete;

    // Destroys every scene and template, running their callbacks (engine shutdown).
    void Shutdown();
    // The graph of the running engine (there is one engine at a time).
    static SceneGraph& Get();

    // Scenes. The active scene receives new root objects; the persistent
    // scene holds objects kept across scene changes; the template store holds
    // the loader's templates and never runs callbacks.
    Scene& ActiveScene();
    void SetActiveScene(Scene& scene);
    Scene& PersistentScene() { return *m_Persistent; }
    Scene& TemplateStore() { return *m_Templates; }
    // Loaded scenes in load order, then the persistent scene.
    const std::vector<Scene*>& LiveScenes() const { return m_LiveView; }
    Scene& AddScene(std::string name);
    // Destroys every object of `scene` now (OnDisable/OnDestroy run) and forgets it.
    void RemoveScene(Scene& scene);
    Scene* FindScene(std::string_view name) const;

    // Recomputes activeInHierarchy below `object` and runs Awake / OnEnable /
    // OnDisable for the behaviours whose state changed (after the walk).
    void RefreshActivation(SceneObject& object);
    // A behaviour's enabled flag changed.
    void OnBehaviourEnabledChanged(Behaviour& b);
    // A component was added to an object.
    void OnComponentAdded(Component& c);

    // Adds detached root objects to `scene` and activates them together: every
    // Awake of the batch runs before any OnEnable (used when a scene loads).
    void AdoptRoots(Scene& scene, std::vector<std::unique_ptr<SceneObject>> roots);
    // Deep copy of `original` that belongs to no scene (the loader's nested templates).
    std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original);
    // Deep copy of `original` under `parent` (or as a root of the active
    // scene), optionally placed at a world position and rotation, then activated.
    SceneObject* Clone(const SceneObject& original, Transform* parent, const Vec3* position, const Quat* rotation);
    // Appends `child` (detached, no scene) under `parent` (detached too); used while reading files.
    static void AttachDetachedChild(SceneObject& parent, std::unique_ptr<SceneObject> child);
    // Kept copies (the asset loader keeps released instances of templates for
    // reuse). Retire takes `copy`, a live copy of `original`, out of play as
    // if it were destroyed: it is deactivated and detached, its behaviours get
    // OnDestroy, every Ref to it or its parts reads as empty, and its objects
    // and components are reset to what `original` holds (components made anew
    // in the same memory, so state they kept goes too). Objects added under it
    // since it was made stay when they carry no component (nodes its own
    // components made) and are destroyed otherwise. False, with nothing done,
    // when its objects or components no longer match the original's.
    bool Retire(SceneObject& copy, const SceneObject& original);
    // A copy of `original` kept out of play from the start: an inactive root
    // of the active scene whose behaviours have not woken yet (Revive wakes them).
    SceneObject* CloneInactive(const SceneObject& original);
    // Puts a retired copy of `original` back into play, as Clone would place a
    // new copy: under `parent` (or as a root of the active scene), at world
    // `position` and `rotation`, then activated (Awake, OnEnable, Start again).
    void Revive(SceneObject& copy, const SceneObject& original, Transform* parent, Vec3 position, Quat rotation);
    // Moves a root object into another scene.
    void MoveRootToScene(SceneObject& root, Scene& scene);

    void QueueDestroy(SceneObject& object);
    void QueueDestroy(Component& component);

    // Frame stages.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void FlushDestroyed();
    void DeliverApplicationPause(bool paused);
    void DeliverApplicationFocus(bool focused);
    void DeliverApplicationQuit();

    // Number of scene objects alive in live scenes (for leak checks and reports).
    int CountLiveObjects() const;
    // Objects created or copied so far (whole copied trees count once), so a
    // benchmark can tell the frames that spawned something from the others.
    std::uint64_t objectsMade() const { return m_ObjectsMade; }
    void CountObjectMade() { ++m_ObjectsMade; }
    // Destroys a whole object now: callbacks, then memory. For scene unloads
    // and the engine's shutdown; game code uses Destroy.
    void DestroyNow(SceneObject& object);

private:
    std::uint64_t m_ObjectsMade = 0;
    struct CloneState;
    static std::unique_ptr<SceneObject> CloneTree(const SceneObject& src, CloneState& st);
    void Activate(SceneObject& object, bool parentActive, std::vector<Behaviour*>& awake,
                  std::vector<Behaviour*>& enable, std::vector<Behaviour*>& disable,
                  std::vector<Component*>& activated, std::vector<Component*>& deactivated);
    struct ActivationLists;
    void RunActivation(ActivationLists& lists);
    std::vector<std::unique_ptr<ActivationLists>> m_ActivationPool;  // RefreshActivation's, by nesting depth
    std::size_t m_ActivationDepth = 0;
    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void AddToUpdates(Behaviour& b);
    void RemoveFromUpdates(Behaviour& b);
    void CompactUpdates();
    void DestroyComponentNow(Component& c);
    void RebuildLiveView();

    std::vector<std::unique_ptr<Scene>> m_Scenes;
    std::unique_ptr<Scene> m_Persistent;
    std::unique_ptr<Scene> m_Templates;
    Scene* m_Active = nullptr;
    std::vector<Scene*> m_LiveView;

    // Enabled behaviours in enable order, with a slot field of their own in
    // each list; null entries are holes, compacted after each pass.
    struct UpdateList {
        std::vector<Behaviour*> items;
        int holes = 0;
        void Add(Behaviour& b, int Behaviour::*slot);
        void Remove(Behaviour& b, int Behaviour::*slot);
        void Compact(int Behaviour::*slot);
    };
    UpdateList m_All;        // every enabled behaviour (the application's events)
    UpdateList m_Ticks;      // those whose Update may do something
    UpdateList m_LateTicks;  // those whose LateUpdate may do something
    int m_Walking = 0;                    // >0 while the update list is iterated
    std::vector<Ref<Behaviour>> m_ToStart;
    std::vector<Ref<SceneObject>> m_DestroyObjects;
    std::vector<Ref<Component>> m_DestroyComponents;
    // Buffers the frame's passes swap the queues above into and keep, with their
    // capacity, for the next frame: spawning and removing objects then allocates
    // no list. Each is used by the outermost pass only (a nested one takes its own).
    std::vector<Ref<Behaviour>> m_Starting;
    std::vector<Ref<SceneObject>> m_ObjectsGoing;
    std::vector<Ref<Component>> m_ComponentsGoing;
    std::vector<SceneObject*> m_Subtree, m_SubtreeStack;  // DestroyNow's walk
    // Retire's walk: matching objects of a copy and its original, the copy's
    // extra children, and what each original object became (for Ref fields).
    std::vector<std::pair<SceneObject*, const SceneObject*>> m_RetirePairs;
    // CloneDetached's maps from original to copy, kept between copies.
    std::vector<std::pair<const Object*, Object*>> m_CloneMap;
    std::vector<std::pair<const Component*, Component*>> m_CloneComponents;
    bool m_Cloning = false;
    std::vector<SceneObject*> m_CloneStack;  // Clone's walk of the new copy
    std::vector<SceneObject*> m_RetireExtras;
    std::vector<std::pair<const Object*, Object*>> m_RetireMap;
    // A default object of each type Retire remade, holding a remade
    // component's field storage meanwhile, so copying the original's values
    // back in reuses it instead of allocating.
    std::unordered_map<const void*, std::unique_ptr<Object>> m_RetireScratch;
    int m_StartingDepth = 0, m_FlushDepth = 0, m_DestroyDepth = 0;
};

}  // namespace platform
