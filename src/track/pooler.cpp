/*
 * Keeps switched-off copies of one template on a stack and hands them out again. The constructor
 * and Get share MakeCopy, which reports a vanished template with null, and Free puts a copy back
 * on top for the next Get.
 */
#include "track/pooler.h"

#include "platform/core/log.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace game {

Pooler::Pooler(const SceneObject& original, int initialSize)
    : m_Original(const_cast<SceneObject*>(&original)) {
    // A negative size would become a huge number in the cast to size_t below.
    if (initialSize < 0) initialSize = 0;
    m_FreeInstances.reserve(static_cast<std::size_t>(initialSize));
    for (int i = 0; i < initialSize; ++i) {
        SceneObject* copy = MakeCopy();
        if (!copy) break;
        copy->SetActive(false);
        m_FreeInstances.emplace_back(copy);
    }
}

Pooler::~Pooler() {
    if (!Engine::Exists()) return;
    for (auto& ref : m_FreeInstances) Destroy(ref.get());
}

SceneObject* Pooler::MakeCopy() {
    const SceneObject* original = m_Original.get();
    if (!original) {
        Log::Error("[track] The pool's template no longer exists.");
        return nullptr;
    }
    return Instantiate(*original);
}

SceneObject* Pooler::Get() { return Get(Vec3::Zero(), Quat::Identity()); }

SceneObject* Pooler::Get(Vec3 pos, Quat rot) {
    SceneObject* obj = nullptr;
    // Copies can die with their scene while they wait; skip those.
    while (!obj && !m_FreeInstances.empty()) {
        obj = m_FreeInstances.back().get();
        // Popped whether alive or not, so a dead entry is dropped and the loop goes on to the
        // next.
        m_FreeInstances.pop_back();
    }
    if (!obj) obj = MakeCopy();
    if (!obj) return nullptr;
    obj->SetActive(true);
    obj->transform().SetPositionAndRotation(pos, rot);
    return obj;
}

void Pooler::Free(SceneObject* obj) {
    if (!obj) return;
    // Detached so that the waiting copy no longer depends on the segment or root it was placed
    // under.
    obj->transform().SetParent(nullptr);
    obj->SetActive(false);
    m_FreeInstances.emplace_back(obj);
}

}  // namespace game
