/*
 * Keeps one persistent host object for routines, reached through the static reference m_Instance.
 * StartStaticCoroutine goes through instance(), which makes a host whenever there is no usable
 * one.
 */
#include "character/coroutine_handler.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(CoroutineHandler)

Ref<CoroutineHandler> CoroutineHandler::m_Instance;

CoroutineHandler* CoroutineHandler::instance() {
    CoroutineHandler* host = m_Instance.get();
    // A host whose object is on its way out cannot run anything new.
    if (host && host->sceneObject().isDestroying()) host = nullptr;
    if (!host) {
        SceneObject* obj = CreateObject("CoroutineHandler");
        DontDestroyOnLoad(obj);
        host = obj->AddComponent<CoroutineHandler>();
        m_Instance = host;
    }
    return host;
}

RoutineHandle CoroutineHandler::StartStaticCoroutine(Routine routine) {
    return instance()->StartRoutine(std::move(routine));
}

void CoroutineHandler::OnDisable() {
    // Clearing the reference along with the object makes the next instance() call build a fresh
    // host.
    if (CoroutineHandler* host = m_Instance.get()) Destroy(&host->sceneObject());
    m_Instance.Reset();
}

}  // namespace game
