/*
 * Keeps an object's own state and tells the scene graph when a change needs lifecycle callbacks.
 */
#include "platform/scene/scene_object.h"

#include "platform/core/log.h"
#include "platform/scene/scene.h"

namespace platform {

SceneObject::SceneObject(std::string name) : m_Name(std::move(name)), m_Transform(*this) {}

SceneObject::~SceneObject() = default;

// Outside a live scene m_ActiveInHierarchy says nothing useful, so the object's own flag decides.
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
    // The owner is set by now, as callbacks may need it. On an inactive object the component is
    // only stored.
    if (m_ActiveInHierarchy) SceneGraph::Get().OnComponentAdded(*raw);
    return raw;
}

}  // namespace platform
