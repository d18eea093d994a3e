// Transform: where a scene object sits relative to its parent, and the
// hierarchy of objects itself. Part of the scene graph (scene/scene.h gives
// the lifecycle and frame order).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/slab_pool.h"

namespace platform {

class Scene;
class SceneObject;


// Position, rotation and scale of a scene object relative to its parent,
// and the hierarchy itself (ordered children, sibling index).
class Transform final : public Object {
public:
    // The children of an object and the roots of a scene; their memory comes
    // from the slab pool, as the objects' own does.
    using ObjectList = std::vector<std::unique_ptr<SceneObject>, SlabPool::Allocator<std::unique_ptr<SceneObject>>>;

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
    // Inline: renderers, colliders and cameras ask for it every frame, and it is
    // almost always up to date.
    const Mat4& localToWorldMatrix() const { return m_WorldDirty ? UpdateWorld() : m_World; }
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
    ObjectList* OwnerList();

    SceneObject* m_Owner;
    Transform* m_Parent = nullptr;
    ObjectList m_Children;
    Vec3 m_LocalPosition{};
    Quat m_LocalRotation{};
    Vec3 m_LocalScale{1, 1, 1};
    const Mat4& UpdateWorld() const;
    mutable Mat4 m_World;
    mutable bool m_WorldDirty = true;
    unsigned m_WorldVersion = 0;
};

}  // namespace platform
