/*
 * Keeps the root objects of a scene and offers the free functions that create, copy, look up and
 * destroy objects. Creating and copying finish by activating the new tree in a live scene, while
 * Destroy merely queues work in the SceneGraph. A tree must be linked and carry its scene before
 * it is activated, since callbacks run inside that call.
 */
#include "platform/scene/scene.h"

#include "platform/core/log.h"

namespace platform {

Scene::Scene(std::string name, bool live) : m_Name(std::move(name)), m_Live(live) {}

Scene::~Scene() = default;

// Splits off the first name and leaves the rest to Transform::Find: for "Room/Door", slash is 4,
// head is "Room" and "Door" is searched below it. If that fails, a later root of the same name is
// tried.
SceneObject* Scene::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& r : m_Roots) {
        if (r->name() != head) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->sceneObject();
    }
    return nullptr;
}

SceneObject* Scene::Adopt(std::unique_ptr<SceneObject> object) {
    // Taken now because the move into m_Roots empties `object`.
    SceneObject* raw = object.get();
    std::vector<SceneObject*> stack{raw};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->m_Scene = this;
        for (auto& c : o->m_Transform.m_Children) stack.push_back(c.get());
    }
    m_Roots.push_back(std::move(object));
    if (m_Live) SceneGraph::Get().RefreshActivation(*raw);
    return raw;
}

void Scene::Clear() {
    while (!m_Roots.empty()) {
        SceneObject* last = m_Roots.back().get();
        // DestroyNow takes the root out of m_Roots itself, which is what ends this loop. A scene
        // that is not live drops its objects without callbacks.
        if (m_Live)
            SceneGraph::Get().DestroyNow(*last);
        else
            m_Roots.pop_back();
    }
}
// Creating, copying and destroying objects.

SceneObject* CreateObject(std::string name, Transform* parent) {
    SceneGraph::Get().CountObjectMade();
    auto obj = std::make_unique<SceneObject>(std::move(name));
    SceneObject* raw = obj.get();
    if (parent) {
        raw->transform().m_Parent = parent;
        raw->m_Scene = parent->sceneObject().scene();
        parent->m_Children.push_back(std::move(obj));
        raw->transform().MarkDirty();
        if (raw->m_Scene && raw->m_Scene->IsLive()) SceneGraph::Get().RefreshActivation(*raw);
    } else {
        SceneGraph::Get().ActiveScene().Adopt(std::move(obj));
    }
    return raw;
}

SceneObject* Instantiate(const SceneObject& original, Transform* parent) {
    return SceneGraph::Get().Clone(original, parent, nullptr, nullptr);
}

SceneObject* Instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent) {
    return SceneGraph::Get().Clone(original, parent, &position, &rotation);
}

void Destroy(SceneObject* object) {
    if (!object || object->m_Destroying) return;
    // The mark makes a second Destroy return early, so the object is queued once.
    object->m_Destroying = true;
    SceneGraph::Get().QueueDestroy(*object);
}

void Destroy(Component* component) {
    if (!component) return;
    SceneGraph::Get().QueueDestroy(*component);
}

void DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    if (object->transform().parent()) {
        Log::Warning("[scene] DontDestroyOnLoad only works for root objects: " + object->name());
        return;
    }
    SceneGraph& g = SceneGraph::Get();
    Scene* from = object->scene();
    if (!from || from == &g.PersistentScene()) return;
    g.MoveRootToScene(*object, g.PersistentScene());
}

SceneObject* FindObject(std::string_view path) {
    for (Scene* s : SceneGraph::Get().LiveScenes())
        if (SceneObject* o = s->Find(path)) return o;
    return nullptr;
}

}  // namespace platform
