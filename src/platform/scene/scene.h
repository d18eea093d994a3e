// Scene objects, transforms, components and behaviours: the scene graph the
// whole game lives in.
//
// Ownership: a Scene owns its root objects, an object owns its children and
// its components, the asset loader owns templates. Everything else holds
// Ref<T>.
//
// Lifecycle of a Behaviour (each stage may rely on the ones before it):
//   Awake      once, when its object is first active in a live scene (on
//              creation, instantiation or first activation). Other
//              components of a freshly copied tree exist and their fields
//              are set, but they may not have run Awake yet.
//   OnEnable   each time it becomes enabled on an active object (after
//              Awake; for a copied tree, after Awake of the whole tree).
//   Start      once, before its first Update (stage 4 of the next frame
//              it is enabled in).
//   Update / LateUpdate   every frame while enabled on an active object.
//   OnDisable  when disabled, deactivated or destroyed. Deactivating the
//              object also stops every routine hosted by its behaviours.
//   OnDestroy  once, at the end of the frame in which Destroy was called,
//              if Awake had run.
//
// Frame order (Engine::Tick), fixed so that the game may rely on it:
//   1. input for this frame, application pause/focus notifications
//   2. physics: moved transforms synced, new trigger overlaps -> OnTriggerEnter
//   3. completions of asynchronous asset operations (callbacks, then routines)
//   4. Start of behaviours not started yet
//   5. Update of every enabled behaviour on an active object (no fixed order)
//   6. routines waiting for the next frame or for elapsed game seconds;
//      delayed calls by name
//   7. LateUpdate
//   8. render
//   9. routines waiting for the end of the frame
//  10. deferred destruction; pending scene loads are applied at the start of
//      the next frame, before stage 1
//
// The hierarchy may be changed from any callback: activation callbacks run
// after the affected subtree has been walked, and destruction is deferred.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace platform {

class Scene;
class SceneObject;
class Component;
class Behaviour;
class Collider;
class Routine;
class RoutineHandle;

// Position, rotation and scale of a scene object relative to its parent,
// and the hierarchy itself (ordered children, sibling index).
class Transform final : public Object {
public:
    SceneObject& sceneObject() const { return *m_Owner; }

    Vec3 localPosition() const { return m_LocalPosition; }
    Quat localRotation() const { return m_LocalRotation; }
    Vec3 localScale() const { return m_LocalScale; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat r);
    void SetLocalScale(Vec3 s);
    void SetLocalScale(float uniform) { SetLocalScale(Vec3{uniform, uniform, uniform}); }
    Vec3 localEulerAngles() const { return m_LocalRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

    // World placement (through every parent).
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat r);
    void SetPositionAndRotation(Vec3 p, Quat r);
    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
    Vec3 TransformPoint(Vec3 local) const { return localToWorldMatrix().MultiplyPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return worldToLocalMatrix().MultiplyPoint(world); }
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

    // Hierarchy. Parent is null for a root object of a scene.
    Transform* parent() const { return m_Parent; }
    int childCount() const { return static_cast<int>(m_Children.size()); }
    Transform* GetChild(int index) const;
    // Direct child by name, or a path of names separated by '/'; null when absent.
    Transform* Find(std::string_view path) const;
    // Moves under `newParent` (null: becomes a root of its scene). With
    // worldPositionStays the world placement is kept, otherwise the local one.
    // Refuses (logs an error) to parent an object under its own descendant.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    // Incremented whenever this transform's world placement may have changed.
    unsigned worldVersion() const { return m_WorldVersion; }

private:
    friend class SceneObject;
    friend class Scene;
    friend class SceneGraph;
    friend SceneObject* CreateObject(std::string, Transform*);
    explicit Transform(SceneObject& owner);
    void MarkDirty();
    std::vector<std::unique_ptr<SceneObject>>* OwnerList();

    SceneObject* m_Owner;
    Transform* m_Parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_Children;
    Vec3 m_LocalPosition{};
    Quat m_LocalRotation{};
    Vec3 m_LocalScale{1, 1, 1};
    mutable Mat4 m_World;
    mutable bool m_WorldDirty = true;
    unsigned m_WorldVersion = 0;
};

// A named node of the scene graph with a transform and components.
class SceneObject final : public Object {
public:
    // Use CreateObject / Instantiate; the constructor is for the engine.
    explicit SceneObject(std::string name);
    ~SceneObject() override;

    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    Transform& transform() { return m_Transform; }
    const Transform& transform() const { return m_Transform; }

    // Activation. activeInHierarchy is true when this object and all its
    // parents are active and it lives in a loaded scene (templates never are).
    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);

    // Render and physics layer, 0..31.
    int layer() const { return m_Layer; }
    void SetLayer(int layer);

    // The scene this object belongs to (null for templates held by the loader).
    Scene* scene() const { return m_Scene; }

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    // Adds a component created elsewhere (the loader); runs Awake/OnEnable when active.
    Component* AttachComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const {
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // First component of kind T on this object or its descendants, depth first
    // in child order; inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && SkippedWhenInactive()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : m_Transform.m_Children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && SkippedWhenInactive()) return;
        GetComponents(out);
        for (auto& child : m_Transform.m_Children) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &m_Transform; t; t = t->parent())
            if (auto* c = t->sceneObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }

    // True once Destroy has been called (it still exists until the end of the frame).
    bool isDestroying() const { return m_Destroying; }

private:
    // Inactive objects of live scenes are skipped by searches; templates never are.
    bool SkippedWhenInactive() const;

    friend class Transform;
    friend class Scene;
    friend class Component;
    friend class Behaviour;
    friend class SceneGraph;
    friend void Destroy(SceneObject*);
    friend SceneObject* CreateObject(std::string, Transform*);

    std::string m_Name;
    Transform m_Transform;
    std::vector<std::unique_ptr<Component>> m_Components;
    Scene* m_Scene = nullptr;
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    bool m_Destroying = false;
};

// A loaded scene (or the loader's template store, which is never live).
class Scene final {
public:
    Scene(std::string name, bool live);
    ~Scene();
    const std::string& name() const { return m_Name; }
    // Live scenes run callbacks; the template store does not.
    bool IsLive() const { return m_Live; }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return m_Roots; }
    // Root object by name, or a path of names separated by '/'; null when absent.
    SceneObject* Find(std::string_view path) const;
    // Adds an object that has no parent and no scene as a root of this scene.
    SceneObject* Adopt(std::unique_ptr<SceneObject> object);
    // Destroys every object now (used when a scene is unloaded).
    void Clear();

private:
    friend class Transform;
    friend class SceneGraph;
    std::string m_Name;
    bool m_Live;
    std::vector<std::unique_ptr<SceneObject>> m_Roots;
};

// Base of everything attached to a scene object.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& sceneObject() const { return *m_Owner; }
    Transform& transform() const { return m_Owner->transform(); }
    const std::string& name() const { return m_Owner->name(); }
    bool hasOwner() const { return m_Owner != nullptr; }

    template <class T>
    T* GetComponent() const {
        return m_Owner->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return m_Owner->GetComponentInChildren<T>(includeInactive);
    }

    // Engine hooks for services (colliders, renderers): called when the
    // owner becomes active or inactive in a live scene, and on destruction.
    virtual void OnOwnerActivated() {}
    virtual void OnOwnerDeactivated() {}

    static void DescribeFields(FieldList<Component>&) {}

private:
    friend class SceneObject;
    friend class SceneGraph;
    SceneObject* m_Owner = nullptr;
};

// A component with engine callbacks, an enabled flag and routines.
class Behaviour : public Component {
public:
    Behaviour() = default;
    ~Behaviour() override;

    bool enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an active object of a live scene.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnApplicationPause(bool pauseStatus) {}
    virtual void OnApplicationFocus(bool focusStatus) {}

    // Starts a routine hosted by this behaviour. The routine has already run
    // up to its first wait when this returns (routines start eagerly). Refused
    // with an error when the object is inactive: the routine is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    // Stops one routine (destroying its frame) or all routines of this behaviour.
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Calls the method registered under `method` for this type after `delay`
    // seconds of game time (an unknown name logs an error).
    void Invoke(std::string_view method, float delay);
    void CancelInvoke();
    bool IsInvoking() const;

    static void DescribeFields(FieldList<Behaviour>&) {}

    bool awoken() const { return m_Awoken; }
    bool started() const { return m_Started; }

private:
    friend class SceneGraph;
    friend class SceneObject;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnabledCalled = false;  // OnEnable ran and OnDisable has not yet
    int m_UpdateSlot = -1;         // index in the engine's update list
};

// Registers a method callable through Behaviour::Invoke:
//     RUNNER_INVOKABLE(CharacterCollider, ShowInterstitial)   // in the .cpp
void RegisterInvokable(std::type_index type, std::string name, void (*call)(Behaviour&));
// The method registered under `name` for exactly `type`, or null (controls bound in content use it).
void (*FindInvokable(std::type_index type, std::string_view name))(Behaviour&);
#define RUNNER_INVOKABLE(T, METHOD)                                                                           \
    static const bool RUNNER_REGISTER_TYPE_CONCAT(s_Invokable_##METHOD##_, __COUNTER__) = [] {                 \
        ::platform::RegisterInvokable(std::type_index(typeid(T)), #METHOD,                                  \
                                      [](::platform::Behaviour& b) { static_cast<T&>(b).METHOD(); });        \
        return true;                                                                                          \
    }();

// Creates an empty, active object named `name`, as a root of the active scene
// or as a child of `parent` (local placement at the origin).
SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
// Deep copy of `original` (a template or a live object) with the copy's
// internal references pointing into the copy. The copy goes under `parent`
// (keeping the original's local placement) or becomes a root of the active
// scene; it is active in the hierarchy if its own flag and parent allow, and
// its behaviours run Awake/OnEnable before this returns.
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
// Same, then places the copy at a world position and rotation.
SceneObject* Instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
// Copies the object that holds `component` and returns the matching component of the copy.
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr) {
    const SceneObject& owner = component.sceneObject();
    SceneObject* copy = Instantiate(owner, parent);
    // same index among the components of the same kind
    std::vector<T*> originals, copies;
    owner.GetComponents(originals);
    copy->GetComponents(copies);
    for (std::size_t i = 0; i < originals.size() && i < copies.size(); ++i)
        if (originals[i] == &component) return copies[i];
    return copies.empty() ? nullptr : copies.front();
}
// Marks the object (with its children) or the component for destruction at
// the end of this frame. Safe to call twice and on null.
void Destroy(SceneObject* object);
void Destroy(Component* component);
// Moves a root object into the scene that survives scene changes.
void DontDestroyOnLoad(SceneObject* object);
// Looks an object up by path ("Root/Child") in every loaded scene; null when absent.
SceneObject* FindObject(std::string_view path);
// Every component of kind T on active objects of the loaded scenes.
template <class T>
void FindObjectsOfType(std::vector<T*>& out);

}  // namespace platform

#include "platform/scene/scene_graph.h"

template <class T>
void platform::FindObjectsOfType(std::vector<T*>& out) {
    for (Scene* s : SceneGraph::Get().LiveScenes())
        for (auto& root : s->roots()) root->GetComponentsInChildren(out, false);
}
