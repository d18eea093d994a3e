// SceneObject: a named node of the scene graph that owns its transform,
// its children and its components. Part of the scene graph (scene/scene.h
// gives the lifecycle and frame order).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/transform.h"

namespace platform {

class Scene;
class Component;

// A named node of the scene graph with a transform and components.
class SceneObject final : public Object {
public:
    // Use CreateObject / Instantiate; the constructor is for the engine.
    explicit SceneObject(std::string name);
    ~SceneObject() override;

    // The memory of objects and of their component lists comes from the slab
    // pool: a run makes and drops objects all the time (coin copies, segments'
    // nodes), and the heap would be asked every time.
    static void* operator new(std::size_t size) { return SlabPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { SlabPool::Free(block, size); }
    using ComponentList = std::vector<std::unique_ptr<Component>, SlabPool::Allocator<std::unique_ptr<Component>>>;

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
    const ComponentList& components() const { return m_Components; }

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
    ComponentList m_Components;
    Scene* m_Scene = nullptr;
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    bool m_Destroying = false;
};

}  // namespace platform
