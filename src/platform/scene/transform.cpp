/*
 * Keeps each object's placement relative to its parent and derives the world placement up the
 * parent chain. Placement setters end in MarkDirty, and a world matrix is rebuilt when it is next
 * read. An object is owned by one list, its parent's children or its scene's roots; SetParent
 * moves that ownership between lists and SetSiblingIndex moves it within one. OwnerList picks the
 * list from m_Parent and m_Scene, so these must agree with where the object is really held.
 */
#include "platform/scene/transform.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/scene.h"

namespace platform {

Transform::Transform(SceneObject& owner) : Object(owner.LifeToken()), m_Owner(&owner) {}

// Walks the whole subtree even where it is already dirty, because each descendant's version has to
// count this change too. A clean matrix therefore implies clean ancestors, and a reader need test
// just its own flag.
void Transform::MarkDirty() {
    m_WorldDirty = true;
    ++m_WorldVersion;
    for (auto& c : m_Children) c->m_Transform.MarkDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
    m_LocalPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quat r) {
    m_LocalRotation = r.Normalized();
    MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
    m_LocalScale = s;
    MarkDirty();
}

// Asking the parent for its matrix brings dirty ancestors up to date first. The cache is mutable,
// so a const read may write to it.
const Mat4& Transform::UpdateWorld() const {
    Mat4 local = Mat4::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    m_World = m_Parent ? m_Parent->localToWorldMatrix() * local : local;
    m_WorldDirty = false;
    return m_World;
}

Vec3 Transform::position() const {
    const Mat4& m = localToWorldMatrix();
    return {m.m[12], m.m[13], m.m[14]};
}

Quat Transform::rotation() const {
    return m_Parent ? (m_Parent->rotation() * m_LocalRotation).Normalized() : m_LocalRotation;
}

// Multiplies axis by axis and leaves rotation out: scale 3 under a parent of scale 2 gives 6, but
// the shear of a rotated child under an uneven scale does not show.
Vec3 Transform::lossyScale() const {
    return m_Parent ? Vec3::Scale(m_Parent->lossyScale(), m_LocalScale) : m_LocalScale;
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat r) {
    SetLocalRotation(m_Parent ? m_Parent->rotation().Inverse() * r : r);
}

// Marks the subtree once, where SetPosition followed by SetRotation would walk it twice.
void Transform::SetPositionAndRotation(Vec3 p, Quat r) {
    if (m_Parent) {
        m_LocalPosition = m_Parent->InverseTransformPoint(p);
        m_LocalRotation = (m_Parent->rotation().Inverse() * r).Normalized();
    } else {
        m_LocalPosition = p;
        m_LocalRotation = r.Normalized();
    }
    MarkDirty();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("[scene] Transform child index out of bounds on " + m_Owner->name());
        return nullptr;
    }
    return &m_Children[index]->m_Transform;
}

// "Body/Arm" is taken as "Body", then "Arm". Empty parts are skipped, so "/Body//Arm" finds the
// same node, and an empty path gives this transform. Among children of equal name the first wins,
// with no return to try the second.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (auto& c : current->m_Children)
            if (c->name() == part) {
                next = &c->m_Transform;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

// Counts a transform as its own child, which is how SetParent also refuses to put an object under
// itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == &ancestor) return true;
    return false;
}


void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Null is let through: a root given a null parent again moves to the end of its scene's roots.
    if (newParent == m_Parent && newParent) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("[scene] Cannot parent " + m_Owner->name() + " under its own descendant.");
        return;
    }
    // Read before m_Parent changes, as all three are computed through the old parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();

    SceneObject& self = *m_Owner;
    Scene* oldScene = self.m_Scene;
    // A child taken out of a hierarchy without a scene becomes a root of the active scene.
    Scene* newScene = newParent ? newParent->m_Owner->m_Scene : (oldScene ? oldScene : &SceneGraph::Get().ActiveScene());

    // take ownership out of the old container
    std::unique_ptr<SceneObject> owned;
    // Has to run while m_Parent is still the old one, or OwnerList would search the new parent's
    // children.
    if (auto* list = OwnerList()) {
        auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == &self; });
        if (it != list->end()) {
            owned = std::move(*it);
            list->erase(it);
        }
    }
    if (!owned) {
        Log::Error("[scene] SetParent on an object with no owner: " + self.name());
        return;
    }
    m_Parent = newParent;
    if (newParent)
        newParent->m_Children.push_back(std::move(owned));
    else
        newScene->m_Roots.push_back(std::move(owned));
    if (newScene != oldScene) {
        std::vector<SceneObject*> stack{&self};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            o->m_Scene = newScene;
            for (auto& c : o->m_Transform.m_Children) stack.push_back(c.get());
        }
    }
    if (worldPositionStays) {
        if (m_Parent) {
            m_LocalPosition = m_Parent->InverseTransformPoint(worldPos);
            m_LocalRotation = (m_Parent->rotation().Inverse() * worldRot).Normalized();
            Vec3 ps = m_Parent->lossyScale();
            // World scale 6 under a parent of scale 2 becomes local 3; an axis the parent flattens
            // to 0 gets 0 instead of a division by zero.
            m_LocalScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                            ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            m_LocalPosition = worldPos;
            m_LocalRotation = worldRot;
            m_LocalScale = worldScale;
        }
    }
    MarkDirty();
    // Comes last because activation depends on the new parents and scene.
    SceneGraph::Get().RefreshActivation(self);
}

int Transform::GetSiblingIndex() const {
    auto* list = const_cast<Transform*>(this)->OwnerList();
    if (!list) return 0;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == m_Owner) return static_cast<int>(i);
    return 0;
}

// The index is the final position, after removal: in A B C D, moving A to 2 leaves B C D and then
// gives B C A D. Out-of-range values are clamped.
void Transform::SetSiblingIndex(int index) {
    auto* list = OwnerList();
    if (!list || list->empty()) return;
    int from = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == index) return;
    auto owned = std::move((*list)[from]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    auto* list = OwnerList();
    if (list) SetSiblingIndex(static_cast<int>(list->size()) - 1);
}

// Null for an object with neither parent nor scene, such as a template's root; callers must check.
Transform::ObjectList* Transform::OwnerList() {
    if (m_Parent) return &m_Parent->m_Children;
    if (m_Owner->m_Scene) return &m_Owner->m_Scene->m_Roots;
    return nullptr;
}

}  // namespace platform
