// Component: the base of everything attached to a scene object. Part of the
// scene graph (scene/scene.h gives the lifecycle and frame order).
#pragma once

#include <string>

#include "platform/core/reflect.h"
#include "platform/scene/scene_object.h"

namespace platform {

// Base of everything attached to a scene object.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    // Components live in the slab pool with their objects (scene_object.h
    // says why); the deleting destructor hands back the size of the real type.
    static void* operator new(std::size_t size) { return SlabPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { SlabPool::Free(block, size); }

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

}  // namespace platform
