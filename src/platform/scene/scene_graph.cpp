#include "platform/scene/scene_graph.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/routine_scheduler.h"
#include "platform/scene/scene.h"

namespace platform {

// Filled by Activate and consumed by RunActivation. The pointers own nothing, so the components
// must stay alive until the run is over; Destroy allows this by queueing. Clear keeps the capacity
// for the next use.
struct SceneGraph::ActivationLists {
    std::vector<Behaviour*> awake, enable, disable;
    std::vector<Component*> activated, deactivated;
    void Clear() {
        awake.clear();
        enable.clear();
        disable.clear();
        activated.clear();
        deactivated.clear();
    }
};

SceneGraph::SceneGraph()
    : m_Persistent(std::make_unique<Scene>("DontDestroyOnLoad", true)),
      m_Templates(std::make_unique<Scene>("Templates", false)) {
    // Runs after both special scenes exist, because AddScene rebuilds the live view, which
    // includes m_Persistent.
    m_Active = &AddScene("Untitled");
}

SceneGraph::~SceneGraph() = default;

void SceneGraph::Shutdown() {
    // Scenes first (callbacks may still use the graph), templates last.
    while (!m_Scenes.empty()) RemoveScene(*m_Scenes.back());
    m_Persistent->Clear();
    m_Templates->Clear();
    // The queues are dropped last, since callbacks run by the clearing above can still add to
    // them.
    m_ToStart.clear();
    m_DestroyObjects.clear();
    m_DestroyComponents.clear();
}

SceneGraph& SceneGraph::Get() { return Engine::Get().graph(); }

Scene& SceneGraph::ActiveScene() {
    // RemoveScene leaves no active scene when the last one goes; the next caller that needs one
    // gets a new empty scene.
    if (!m_Active) m_Active = &AddScene("Untitled");
    return *m_Active;
}

void SceneGraph::SetActiveScene(Scene& scene) { m_Active = &scene; }

Scene& SceneGraph::AddScene(std::string name) {
    m_Scenes.push_back(std::make_unique<Scene>(std::move(name), true));
    RebuildLiveView();
    return *m_Scenes.back();
}

void SceneGraph::RemoveScene(Scene& scene) {
    // Cleared while the scene is still listed, so its destruction callbacks can still find it and
    // its objects.
    scene.Clear();
    auto it = std::find_if(m_Scenes.begin(), m_Scenes.end(), [&](auto& p) { return p.get() == &scene; });
    if (it == m_Scenes.end()) return;
    if (m_Active == &scene) m_Active = nullptr;
    m_Scenes.erase(it);
    // The oldest remaining scene takes over when the active one was removed.
    if (!m_Active && !m_Scenes.empty()) m_Active = m_Scenes.front().get();
    RebuildLiveView();
}

Scene* SceneGraph::FindScene(std::string_view name) const {
    for (auto& s : m_Scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

void SceneGraph::RebuildLiveView() {
    m_LiveView.clear();
    for (auto& s : m_Scenes) m_LiveView.push_back(s.get());
    // The persistent scene comes last, so a path lookup through the live view prefers a match in
    // an ordinary scene.
    m_LiveView.push_back(m_Persistent.get());
}

// ------------------------------------------------------------- activation

void SceneGraph::Activate(SceneObject& o, bool parentActive, std::vector<Behaviour*>& awake,
                          std::vector<Behaviour*>& enable, std::vector<Behaviour*>& disable,
                          std::vector<Component*>& activated, std::vector<Component*>& deactivated) {
    // An object is active only if its own flag, its parent and its scene all allow it. With an
    // active parent but its own flag off, the result is false and is handed to the children as
    // their parentActive. Templates never pass, as their scene is not live.
    bool active = o.m_ActiveSelf && parentActive && o.m_Scene && o.m_Scene->IsLive();
    if (active != o.m_ActiveInHierarchy) {
        o.m_ActiveInHierarchy = active;
        for (auto& c : o.m_Components) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (active) {
                activated.push_back(c.get());
                // A disabled behaviour still gets Awake when its object becomes active; only
                // OnEnable depends on the flag.
                if (b && !b->m_Awoken) awake.push_back(b);
                if (b && b->m_Enabled) enable.push_back(b);
            } else {
                deactivated.push_back(c.get());
                // Tests whether OnEnable ran, not the flag, so that each OnDisable answers an
                // earlier OnEnable.
                if (b && b->m_EnabledCalled) disable.push_back(b);
            }
        }
    }
    // Children are visited even if this object did not change, since their stored state may still
    // be out of date. Parents enter the lists before their children, which gives the callback
    // order.
    for (auto& child : o.m_Transform.m_Children)
        Activate(*child, active, awake, enable, disable, activated, deactivated);
}

void SceneGraph::RefreshActivation(SceneObject& object) {
    Transform* parent = object.transform().parent();
    bool parentActive = parent ? parent->sceneObject().m_ActiveInHierarchy : true;
    // The lists are kept and reused (pooled objects go on and off every frame);
    // one set per nesting level, as an OnEnable may activate something else.
    if (m_ActivationDepth == m_ActivationPool.size()) m_ActivationPool.push_back(std::make_unique<ActivationLists>());
    // The outer call uses set 0, and an OnEnable that activates another object gets set 1. The
    // sets are held by pointer, so growing the pool does not move the one in use.
    ActivationLists& l = *m_ActivationPool[m_ActivationDepth++];
    l.Clear();
    Activate(object, parentActive, l.awake, l.enable, l.disable, l.activated, l.deactivated);
    RunActivation(l);
    --m_ActivationDepth;
}

void SceneGraph::AdoptRoots(Scene& scene, std::vector<std::unique_ptr<SceneObject>> roots) {
    ActivationLists l;
    std::vector<SceneObject*> raws;
    for (auto& r : roots) {
        std::vector<SceneObject*> stack{r.get()};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            o->m_Scene = &scene;
            for (auto& c : o->m_Transform.m_Children) stack.push_back(c.get());
        }
        raws.push_back(r.get());
        scene.m_Roots.push_back(std::move(r));
    }
    // Starts only after every root is attached, so an Awake in the first root can already find
    // objects in the last. Roots have no parent, hence true.
    for (SceneObject* r : raws) Activate(*r, true, l.awake, l.enable, l.disable, l.activated, l.deactivated);
    RunActivation(l);
}

void SceneGraph::RunActivation(ActivationLists& l) {
    // Deactivation: OnDisable, routines stopped, services told.
    for (Behaviour* b : l.disable) {
        // Checked again because an earlier OnDisable in this batch may already have disabled this
        // one.
        if (b->m_EnabledCalled) DisableBehaviour(*b);
    }
    for (Component* c : l.deactivated) {
        // Covers behaviours whose enabled flag was off too: they are not in l.disable but may
        // still host routines.
        if (auto* b = dynamic_cast<Behaviour*>(c)) RoutineScheduler::Get().StopAll(*b);
        c->OnOwnerDeactivated();
    }
    // Activation: services, then Awake of the whole batch, then OnEnable.
    for (Component* c : l.activated) c->OnOwnerActivated();
    for (Behaviour* b : l.awake) {
        // An earlier Awake may have woken this one through a nested activation, or switched its
        // object off. In the second case it stays unawoken and is collected again at the next
        // activation.
        if (b->m_Awoken || !b->sceneObject().m_ActiveInHierarchy) continue;
        b->m_Awoken = true;
        b->Awake();
    }
    for (Behaviour* b : l.enable) {
        // A behaviour that disabled itself in Awake gets no OnEnable, and one already enabled by a
        // nested call does not get a second.
        if (!b->m_EnabledCalled && b->isActiveAndEnabled()) EnableBehaviour(*b);
    }
}

void SceneGraph::OnBehaviourEnabledChanged(Behaviour& b) {
    if (b.isActiveAndEnabled()) {
        // Awake can still be due here when, during a batch, one behaviour enables another that
        // comes later. It then runs early, and RunActivation skips it.
        if (!b.m_Awoken) {
            b.m_Awoken = true;
            b.Awake();
        }
        if (!b.m_EnabledCalled && b.isActiveAndEnabled()) EnableBehaviour(b);
    } else if (b.m_EnabledCalled) {
        DisableBehaviour(b);
    }
}

// Goes through the activation steps for a single component without testing the owner first, so it
// is meant for an object that is already active. Awake runs even if the behaviour is disabled.
void SceneGraph::OnComponentAdded(Component& c) {
    c.OnOwnerActivated();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (!b->m_Awoken) {
            b->m_Awoken = true;
            b->Awake();
        }
        if (!b->m_EnabledCalled && b->isActiveAndEnabled()) EnableBehaviour(*b);
    }
}

void SceneGraph::EnableBehaviour(Behaviour& b) {
    // The flag, update slot and start entry are set before the callback, so an OnEnable that
    // disables its own behaviour finds complete state to undo. Enabling twice before Start queues
    // two entries; RunStarts drops the second through m_Started.
    b.m_EnabledCalled = true;
    AddToUpdates(b);
    if (!b.m_Started) m_ToStart.emplace_back(&b);
    b.OnEnable();
}

void SceneGraph::DisableBehaviour(Behaviour& b) {
    // Cleared before the callback so that an OnDisable which calls SetEnabled(false) does not
    // trigger another OnDisable.
    b.m_EnabledCalled = false;
    RemoveFromUpdates(b);
    b.OnDisable();
}

void SceneGraph::UpdateList::Add(Behaviour& b, int Behaviour::*slot) {
    if (b.*slot >= 0) return;
    b.*slot = static_cast<int>(items.size());
    items.push_back(&b);
}

void SceneGraph::UpdateList::Remove(Behaviour& b, int Behaviour::*slot) {
    if (b.*slot < 0) return;
    items[b.*slot] = nullptr;
    b.*slot = -1;
    ++holes;
}

void SceneGraph::UpdateList::Compact(int Behaviour::*slot) {
    if (holes == 0) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < items.size(); ++r) {
        Behaviour* b = items[r];
        if (!b) continue;
        b->*slot = static_cast<int>(w);
        items[w++] = b;
    }
    items.resize(w);
    holes = 0;
}

void SceneGraph::AddToUpdates(Behaviour& b) {
    if (b.m_UpdateSlot >= 0) return;
    m_All.Add(b, &Behaviour::m_UpdateSlot);
    // Appended to all three together, so each list keeps the enable order.
    if (!b.m_UpdateIsBase) m_Ticks.Add(b, &Behaviour::m_TickSlot);
    if (!b.m_LateUpdateIsBase) m_LateTicks.Add(b, &Behaviour::m_LateTickSlot);
}

void SceneGraph::RemoveFromUpdates(Behaviour& b) {
    if (b.m_UpdateSlot < 0) return;
    m_All.Remove(b, &Behaviour::m_UpdateSlot);
    m_Ticks.Remove(b, &Behaviour::m_TickSlot);
    m_LateTicks.Remove(b, &Behaviour::m_LateTickSlot);
    // The hole stays until the next pass compacts the lists: compacting at
    // every removal made tearing a run down (a thousand behaviours) quadratic.
}

void SceneGraph::CompactUpdates() {
    m_All.Compact(&Behaviour::m_UpdateSlot);
    m_Ticks.Compact(&Behaviour::m_TickSlot);
    m_LateTicks.Compact(&Behaviour::m_LateTickSlot);
}

// ------------------------------------------------------------------ cloning

// What a copy maps from the original to the copy, in lists kept by the
// graph between copies: a run copies coins, clouds and icons all along, and
// a hash map of its own per copy allocated a node for every object.
struct SceneGraph::CloneState {
    std::vector<std::pair<const Object*, Object*>>& map;  // sorted by original before lookups
    std::vector<std::pair<const Component*, Component*>>& components;
};

SceneObject* SceneGraph::Clone(const SceneObject& original, Transform* parent, const Vec3* position,
                               const Quat* rotation) {
    std::unique_ptr<SceneObject> root = CloneDetached(original);
    if (!root) return nullptr;
    SceneObject* raw = root.get();
    Scene* scene = parent ? parent->sceneObject().m_Scene : &ActiveScene();
    std::vector<SceneObject*>& stack = m_CloneStack;  // kept: nothing below runs game code
    stack.assign(1, raw);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->m_Scene = scene;
        for (auto& c : o->m_Transform.m_Children) stack.push_back(c.get());
    }
    if (parent) {
        raw->m_Transform.m_Parent = parent;
        parent->m_Children.push_back(std::move(root));
    } else if (scene) {
        scene->m_Roots.push_back(std::move(root));
    }
    raw->m_Transform.MarkDirty();
    if (position && rotation) raw->m_Transform.SetPositionAndRotation(*position, *rotation);
    if (scene && scene->IsLive()) RefreshActivation(*raw);
    return raw;
}

std::unique_ptr<SceneObject> SceneGraph::CloneTree(const SceneObject& src, CloneState& st) {
    auto dst = std::make_unique<SceneObject>(src.name());
    SceneObject& d = *dst;
    st.map.emplace_back(&src, &d);
    st.map.emplace_back(&src.transform(), &d.transform());
    d.m_Components.reserve(src.components().size());
    d.m_Transform.m_Children.reserve(static_cast<std::size_t>(src.transform().childCount()));
    d.m_ActiveSelf = src.m_ActiveSelf;
    d.m_Layer = src.m_Layer;
    d.m_Transform.m_LocalPosition = src.m_Transform.m_LocalPosition;
    d.m_Transform.m_LocalRotation = src.m_Transform.m_LocalRotation;
    d.m_Transform.m_LocalScale = src.m_Transform.m_LocalScale;
    for (auto& c : src.components()) {
        const Component& original = *c;
        const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(original)));
        if (!info) {
            Log::Error(std::string("[scene] Cannot copy unregistered component ") + typeid(original).name() + " on " +
                       src.name());
            continue;
        }
        std::unique_ptr<Object> made = info->create();
        auto* comp = static_cast<Component*>(made.release());
        if (auto* sb = dynamic_cast<const Behaviour*>(c.get())) static_cast<Behaviour*>(comp)->m_Enabled = sb->m_Enabled;
        comp->m_Owner = &d;
        st.map.emplace_back(c.get(), comp);
        st.components.emplace_back(c.get(), comp);
        d.m_Components.emplace_back(comp);
    }
    for (int i = 0; i < src.transform().childCount(); ++i) {
        const SceneObject& child = src.transform().GetChild(i)->sceneObject();
        std::unique_ptr<SceneObject> copy = CloneTree(child, st);
        copy->m_Transform.m_Parent = &d.m_Transform;
        d.m_Transform.m_Children.push_back(std::move(copy));
    }
    return dst;
}

std::unique_ptr<SceneObject> SceneGraph::CloneDetached(const SceneObject& original) {
    ++m_ObjectsMade;
    // The kept lists serve one copy at a time; a copy made while another is
    // being made (none is today) gets lists of its own.
    std::vector<std::pair<const Object*, Object*>> ownMap;
    std::vector<std::pair<const Component*, Component*>> ownComponents;
    const bool nested = m_Cloning;
    CloneState st{nested ? ownMap : m_CloneMap, nested ? ownComponents : m_CloneComponents};
    m_Cloning = true;
    st.map.clear();
    st.components.clear();
    std::unique_ptr<SceneObject> root = CloneTree(original, st);
    std::sort(st.map.begin(), st.map.end(),
              [](const auto& a, const auto& b) { return std::less<const Object*>()(a.first, b.first); });
    RefRemap remap = [&st](Object* o) -> Object* {
        auto it = std::lower_bound(st.map.begin(), st.map.end(), o, [](const auto& entry, const Object* key) {
            return std::less<const Object*>()(entry.first, key);
        });
        return it != st.map.end() && it->first == o ? it->second : o;
    };
    for (auto& [src, dst] : st.components) {
        const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*src)));
        CopyFields(*info->fields, dst, src, remap);
    }
    st.map.clear();
    st.components.clear();
    m_Cloning = nested;
    return root;
}

// Only links the child. Its scene and activation are left alone, so the caller has to deal with
// both.
void SceneGraph::AttachDetachedChild(SceneObject& parent, std::unique_ptr<SceneObject> child) {
    child->m_Transform.m_Parent = &parent.m_Transform;
    child->m_Transform.MarkDirty();
    parent.m_Transform.m_Children.push_back(std::move(child));
}

void SceneGraph::MoveRootToScene(SceneObject& root, Scene& scene) {
    if (root.transform().parent() || !root.m_Scene || root.m_Scene == &scene) return;
    auto& roots = root.m_Scene->m_Roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == &root; });
    if (it == roots.end()) return;
    // Ownership is taken before the erase, which would otherwise destroy the object. Between two
    // live scenes the active state does not change, so Adopt runs no activation callbacks.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots.erase(it);
    scene.Adopt(std::move(owned));
}

// ------------------------------------------------------------- kept copies

bool SceneGraph::Retire(SceneObject& copy, const SceneObject& original) {
    // Match first: the copy's first children are the original's, in order,
    // with the same components; anything after them was added in play.
    m_RetirePairs.clear();
    m_RetireExtras.clear();
    m_RetirePairs.emplace_back(&copy, &original);
    for (std::size_t i = 0; i < m_RetirePairs.size(); ++i) {
        auto [c, o] = m_RetirePairs[i];
        const auto& oc = o->m_Transform.m_Children;
        const auto& cc = c->m_Transform.m_Children;
        if (cc.size() < oc.size() || c->m_Components.size() != o->m_Components.size()) return false;
        for (std::size_t k = 0; k < c->m_Components.size(); ++k) {
            const Component& kept = *c->m_Components[k];
            const Component& original = *o->m_Components[k];
            if (typeid(kept) != typeid(original)) return false;
        }
        for (std::size_t k = 0; k < oc.size(); ++k) {
            if (cc[k]->name() != oc[k]->name()) return false;
            m_RetirePairs.emplace_back(cc[k].get(), oc[k].get());
        }
        for (std::size_t k = oc.size(); k < cc.size(); ++k) m_RetireExtras.push_back(cc[k].get());
    }

    // Out of play, as destruction would take it: disabled, then destroyed.
    copy.SetActive(false);
    if (copy.transform().parent()) copy.transform().SetParent(nullptr, false);
    for (SceneObject* extra : m_RetireExtras) {
        bool hasComponents = false;
        m_SubtreeStack.assign(1, extra);
        while (!m_SubtreeStack.empty() && !hasComponents) {
            SceneObject* o = m_SubtreeStack.back();
            m_SubtreeStack.pop_back();
            hasComponents = !o->m_Components.empty();
            for (auto& child : o->m_Transform.m_Children) m_SubtreeStack.push_back(child.get());
        }
        if (hasComponents) DestroyNow(*extra);
    }
    for (auto& [c, o] : m_RetirePairs) {
        for (auto& comp : c->m_Components) {
            if (auto* b = dynamic_cast<Behaviour*>(comp.get())) {
                RoutineScheduler::Get().StopAll(*b);
                Engine::Get().CancelCalls(b);
                if (b->m_Awoken) b->OnDestroy();
                RemoveFromUpdates(*b);
            }
        }
    }

    // Reset to the original: new lives, its placement and flags, components
    // made anew, then their fields copied with Refs into the original
    // redirected into the copy (as a new copy would get them).
    m_RetireMap.clear();
    for (auto& [c, o] : m_RetirePairs) {
        c->Renew();
        static_cast<Object&>(c->m_Transform).Renew(c->LifeToken());
        c->m_ActiveSelf = o->m_ActiveSelf;
        c->m_Layer = o->m_Layer;
        c->m_Transform.m_LocalPosition = o->m_Transform.m_LocalPosition;
        c->m_Transform.m_LocalRotation = o->m_Transform.m_LocalRotation;
        c->m_Transform.m_LocalScale = o->m_Transform.m_LocalScale;
        c->m_Transform.MarkDirty();
        m_RetireMap.emplace_back(o, c);
        m_RetireMap.emplace_back(&o->m_Transform, &c->m_Transform);
        for (std::size_t k = 0; k < c->m_Components.size(); ++k) {
            Component& comp = *c->m_Components[k];
            const Component& from = *o->m_Components[k];
            const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(from)));
            if (!info || !info->remake) continue;  // unregistered types were never copied either
            std::unique_ptr<Object>& scratch = m_RetireScratch[info];
            if (!scratch) scratch = info->create();
            void* kept = static_cast<Component*>(scratch.get());
            for (const FieldInfo& f : *info->fields) f.type->swap(f.access(&comp), f.access(kept));
            info->remake(comp);
            for (const FieldInfo& f : *info->fields) f.type->swap(f.access(&comp), f.access(kept));
            comp.m_Owner = c;
            if (auto* fb = dynamic_cast<const Behaviour*>(&from)) static_cast<Behaviour&>(comp).m_Enabled = fb->m_Enabled;
            m_RetireMap.emplace_back(&from, &comp);
        }
    }
    copy.m_ActiveSelf = false;  // kept out of play until revived
    const auto& map = m_RetireMap;
    RefRemap remap = [&map](Object* o) -> Object* {
        for (const auto& [from, to] : map)
            if (from == o) return to;
        return o;
    };
    for (auto& [from, to] : m_RetireMap) {
        auto* comp = dynamic_cast<const Component*>(from);
        if (!comp) continue;
        const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*comp)));
        CopyFields(*info->fields, to, from, remap);
    }
    return true;
}

SceneObject* SceneGraph::CloneInactive(const SceneObject& original) {
    std::unique_ptr<SceneObject> root = CloneDetached(original);
    if (!root) return nullptr;
    root->m_ActiveSelf = false;
    return ActiveScene().Adopt(std::move(root));
}

void SceneGraph::Revive(SceneObject& copy, const SceneObject& original, Transform* parent, Vec3 position,
                        Quat rotation) {
    ++m_ObjectsMade;
    if (parent)
        copy.transform().SetParent(parent, false);
    else if (copy.m_Scene != &ActiveScene())
        MoveRootToScene(copy, ActiveScene());
    copy.m_Transform.MarkDirty();
    copy.m_Transform.SetPositionAndRotation(position, rotation);
    copy.m_ActiveSelf = original.m_ActiveSelf;
    if (copy.m_Scene && copy.m_Scene->IsLive()) RefreshActivation(copy);
}

// ------------------------------------------------------------- destruction

void SceneGraph::QueueDestroy(SceneObject& object) { m_DestroyObjects.emplace_back(&object); }

void SceneGraph::QueueDestroy(Component& component) { m_DestroyComponents.emplace_back(&component); }

void SceneGraph::FlushDestroyed() {
    // Destruction callbacks may queue more; loop until quiet.
    const bool outermost = m_FlushDepth++ == 0;
    for (int round = 0; round < 8 && (!m_DestroyObjects.empty() || !m_DestroyComponents.empty()); ++round) {
        std::vector<Ref<Component>> nestedComponents;
        std::vector<Ref<Component>>& components = outermost ? m_ComponentsGoing : nestedComponents;
        components.swap(m_DestroyComponents);
        for (auto& r : components)
            if (Component* c = r.get()) DestroyComponentNow(*c);
        components.clear();
        std::vector<Ref<SceneObject>> nestedObjects;
        std::vector<Ref<SceneObject>>& objects = outermost ? m_ObjectsGoing : nestedObjects;
        objects.swap(m_DestroyObjects);
        for (auto& r : objects)
            if (SceneObject* o = r.get()) DestroyNow(*o);
        objects.clear();
    }
    --m_FlushDepth;
    if (outermost && m_Walking == 0) CompactUpdates();  // once, for all that went
}

void SceneGraph::DestroyComponentNow(Component& c) {
    SceneObject& owner = c.sceneObject();
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (owner.m_ActiveInHierarchy) {
        if (b && b->m_EnabledCalled) DisableBehaviour(*b);
        c.OnOwnerDeactivated();
    }
    if (b) {
        RoutineScheduler::Get().StopAll(*b);
        Engine::Get().CancelCalls(b);
        if (b->m_Awoken) b->OnDestroy();
        // Repeated after OnDestroy, which may have enabled the behaviour again. The update list
        // holds raw pointers, so the slot must be cleared before the memory goes.
        RemoveFromUpdates(*b);
    }
    auto& list = owner.m_Components;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void SceneGraph::DestroyNow(SceneObject& object) {
    // Callbacks first, for the whole subtree, while everything still exists.
    struct Depth {
        int& n;
        ~Depth() { --n; }
    } depth{++m_DestroyDepth};
    std::vector<SceneObject*> nestedAll, nestedStack;
    // The outermost call reuses the member vectors. A destruction started from a callback gets its
    // own, as the outer call is still walking `all`.
    std::vector<SceneObject*>& all = m_DestroyDepth == 1 ? m_Subtree : nestedAll;
    std::vector<SceneObject*>& stack = m_DestroyDepth == 1 ? m_SubtreeStack : nestedStack;
    all.clear();
    stack.assign(1, &object);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (auto& c : o->m_Transform.m_Children) stack.push_back(c.get());
    }
    // OnDisable runs for the whole subtree before the first OnDestroy, so no behaviour is torn
    // down while another in the tree is still enabled.
    for (SceneObject* o : all) {
        for (auto& c : o->m_Components) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (b && b->m_EnabledCalled) DisableBehaviour(*b);
        }
    }
    for (SceneObject* o : all) {
        for (auto& c : o->m_Components) {
            if (o->m_ActiveInHierarchy) c->OnOwnerDeactivated();
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                RoutineScheduler::Get().StopAll(*b);
                Engine::Get().CancelCalls(b);
                if (b->m_Awoken) b->OnDestroy();
                RemoveFromUpdates(*b);
            }
        }
        o->m_ActiveInHierarchy = false;
    }
    // Then memory: take the object out of its owner's list.
    auto* list = object.m_Transform.OwnerList();
    // An object in no list has had its callbacks but is not freed here; its memory stays with
    // whoever holds it.
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == &object; });
    if (it != list->end()) {
        std::unique_ptr<SceneObject> owned = std::move(*it);
        list->erase(it);
        owned.reset();
    }
}

// ------------------------------------------------------------ frame stages

void SceneGraph::RunStarts() {
    std::vector<Ref<Behaviour>> nested;
    std::vector<Ref<Behaviour>>& pending = m_StartingDepth++ == 0 ? m_Starting : nested;
    pending.swap(m_ToStart);  // what the starts queue waits for the next pass
    for (auto& r : pending) {
        Behaviour* b = r.get();
        // An entry that is disabled when its turn comes is dropped; EnableBehaviour queues it
        // again later because m_Started is still false.
        if (!b || b->m_Started || !b->isActiveAndEnabled()) continue;
        b->m_Started = true;
        b->Start();
    }
    pending.clear();
    --m_StartingDepth;
}

void SceneGraph::RunUpdates() {
    ++m_Walking;
    std::size_t n = m_Ticks.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = m_Ticks.items[i];
        if (!b || !b->m_Started) continue;
        b->Update();
        // Behaviour's own Update ran: this one has nothing to do each frame.
        if (b->m_UpdateIsBase) m_Ticks.Remove(*b, &Behaviour::m_TickSlot);
    }
    --m_Walking;
    CompactUpdates();
}

void SceneGraph::RunLateUpdates() {
    ++m_Walking;
    std::size_t n = m_LateTicks.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = m_LateTicks.items[i];
        if (!b || !b->m_Started) continue;
        b->LateUpdate();
        if (b->m_LateUpdateIsBase) m_LateTicks.Remove(*b, &Behaviour::m_LateTickSlot);
    }
    --m_Walking;
    CompactUpdates();
}

void SceneGraph::DeliverApplicationPause(bool paused) {
    ++m_Walking;
    std::size_t n = m_All.items.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Behaviour* b = m_All.items[i]) b->OnApplicationPause(paused);
    --m_Walking;
    CompactUpdates();
}

void SceneGraph::DeliverApplicationQuit() {
    ++m_Walking;
    std::size_t n = m_All.items.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Behaviour* b = m_All.items[i]) b->OnApplicationQuit();
    --m_Walking;
    CompactUpdates();
}

void SceneGraph::DeliverApplicationFocus(bool focused) {
    ++m_Walking;
    std::size_t n = m_All.items.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Behaviour* b = m_All.items[i]) b->OnApplicationFocus(focused);
    --m_Walking;
    CompactUpdates();
}

// Counts inactive objects and those in the persistent scene as well, but no templates, as the live
// view leaves them out.
int SceneGraph::CountLiveObjects() const {
    int n = 0;
    std::vector<const SceneObject*> stack;
    for (Scene* s : m_LiveView)
        for (auto& r : s->roots()) stack.push_back(r.get());
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        ++n;
        for (int i = 0; i < o->transform().childCount(); ++i)
            stack.push_back(&o->transform().GetChild(i)->sceneObject());
    }
    return n;
}

}  // namespace platform
