#include "platform/scene/scene.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"

namespace platform {

// ---------------------------------------------------------------- Transform

Transform::Transform(SceneObject& owner) : Object(owner.LifeToken()), m_Owner(&owner) {}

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

const Mat4& Transform::localToWorldMatrix() const {
    if (m_WorldDirty) {
        Mat4 local = Mat4::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
        m_World = m_Parent ? m_Parent->localToWorldMatrix() * local : local;
        m_WorldDirty = false;
    }
    return m_World;
}

Vec3 Transform::position() const {
    const Mat4& m = localToWorldMatrix();
    return {m.m[12], m.m[13], m.m[14]};
}

Quat Transform::rotation() const {
    return m_Parent ? (m_Parent->rotation() * m_LocalRotation).Normalized() : m_LocalRotation;
}

Vec3 Transform::lossyScale() const {
    return m_Parent ? Vec3::Scale(m_Parent->lossyScale(), m_LocalScale) : m_LocalScale;
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat r) {
    SetLocalRotation(m_Parent ? m_Parent->rotation().Inverse() * r : r);
}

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

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == &ancestor) return true;
    return false;
}


void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == m_Parent && newParent) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("[scene] Cannot parent " + m_Owner->name() + " under its own descendant.");
        return;
    }
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();

    SceneObject& self = *m_Owner;
    Scene* oldScene = self.m_Scene;
    Scene* newScene = newParent ? newParent->m_Owner->m_Scene : (oldScene ? oldScene : &SceneGraph::Get().ActiveScene());

    // take ownership out of the old container
    std::unique_ptr<SceneObject> owned;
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
            m_LocalScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                            ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            m_LocalPosition = worldPos;
            m_LocalRotation = worldRot;
            m_LocalScale = worldScale;
        }
    }
    MarkDirty();
    SceneGraph::Get().RefreshActivation(self);
}

int Transform::GetSiblingIndex() const {
    auto* list = const_cast<Transform*>(this)->OwnerList();
    if (!list) return 0;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == m_Owner) return static_cast<int>(i);
    return 0;
}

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

std::vector<std::unique_ptr<SceneObject>>* Transform::OwnerList() {
    if (m_Parent) return &m_Parent->m_Children;
    if (m_Owner->m_Scene) return &m_Owner->m_Scene->m_Roots;
    return nullptr;
}


// -------------------------------------------------------------- SceneObject

SceneObject::SceneObject(std::string name) : m_Name(std::move(name)), m_Transform(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::SkippedWhenInactive() const {
    if (m_Scene && m_Scene->IsLive()) return !m_ActiveInHierarchy;
    return !m_ActiveSelf;
}

void SceneObject::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    m_ActiveSelf = active;
    if (m_Scene && m_Scene->IsLive()) SceneGraph::Get().RefreshActivation(*this);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("[scene] Layer out of range on " + m_Name);
        return;
    }
    m_Layer = layer;
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_Owner = this;
    m_Components.push_back(std::move(component));
    if (m_ActiveInHierarchy) SceneGraph::Get().OnComponentAdded(*raw);
    return raw;
}

// -------------------------------------------------------------------- Scene

Scene::Scene(std::string name, bool live) : m_Name(std::move(name)), m_Live(live) {}

Scene::~Scene() = default;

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
        if (m_Live)
            SceneGraph::Get().DestroyNow(*last);
        else
            m_Roots.pop_back();
    }
}

// ---------------------------------------------------------------- Behaviour

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    if (hasOwner() && sceneObject().activeInHierarchy()) SceneGraph::Get().OnBehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return m_Enabled && hasOwner() && sceneObject().activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!hasOwner() || !sceneObject().activeInHierarchy()) {
        Log::Error("[routine] Coroutine couldn't be started because the game object '" +
                   (hasOwner() ? name() : std::string("?")) + "' is inactive!");
        return {};
    }
    return RoutineScheduler::Get().Adopt(std::move(routine), this);
}

void Behaviour::StopRoutine(const RoutineHandle& handle) { RoutineScheduler::Get().Stop(handle); }

void Behaviour::StopAllRoutines() { RoutineScheduler::Get().StopAll(*this); }

namespace {
struct Invokable {
    std::type_index type;
    void (*call)(Behaviour&);
};
std::multimap<std::string, Invokable, std::less<>>& Invokables() {
    static std::multimap<std::string, Invokable, std::less<>> m;
    return m;
}
}  // namespace

void RegisterInvokable(std::type_index type, std::string name, void (*call)(Behaviour&)) {
    Invokables().emplace(std::move(name), Invokable{type, call});
}

void (*FindInvokable(std::type_index type, std::string_view name))(Behaviour&) {
    auto range = Invokables().equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.type == type) return it->second.call;
    return nullptr;
}

void Behaviour::Invoke(std::string_view method, float delay) {
    auto range = Invokables().equal_range(method);
    const std::type_index mine(typeid(*this));
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.type != mine) continue;
        Engine::DelayedCall call;
        call.target = Ref<Behaviour>(this);
        call.call = it->second.call;
        call.due = Engine::Get().time() + std::max(0.0f, delay);
        Engine::Get().ScheduleCall(std::move(call));
        return;
    }
    Log::Error("[time] Trying to Invoke method: " + std::string(typeid(*this).name()) + "." + std::string(method) +
               " couldn't be called.");
}

void Behaviour::CancelInvoke() { Engine::Get().CancelCalls(this); }

bool Behaviour::IsInvoking() const { return Engine::Get().HasCalls(this); }

// ------------------------------------------------------------ free functions

SceneObject* CreateObject(std::string name, Transform* parent) {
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
