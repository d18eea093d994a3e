// The scene graph the whole game lives in: scenes, scene objects,
// transforms, components and behaviours (each in its own header, all
// included here), and the operations that create, copy and destroy objects.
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
#include "platform/scene/behaviour.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace platform {

// A loaded scene (or the loader's template store, which is never live).
class Scene final {
public:
    Scene(std::string name, bool live);
    ~Scene();
    const std::string& name() const { return m_Name; }
    // Live scenes run callbacks; the template store does not.
    bool IsLive() const { return m_Live; }
    const Transform::ObjectList& roots() const { return m_Roots; }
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
    Transform::ObjectList m_Roots;
};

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
