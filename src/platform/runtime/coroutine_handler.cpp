/*
 * s_Instance caches the one host: instance() replaces it when the reference is empty or its object
 * is being destroyed, and OnDisable empties it.
 */
#include "platform/runtime/coroutine_handler.h"

namespace platform {

RUNNER_REGISTER_TYPE(CoroutineHandler)

Ref<CoroutineHandler> CoroutineHandler::s_Instance;

CoroutineHandler* CoroutineHandler::instance() {
    CoroutineHandler* host = s_Instance.get();
    // A host whose object is on its way out cannot run anything new.
    if (host && host->sceneObject().isDestroying()) host = nullptr;
    if (!host) {
        SceneObject* obj = CreateObject("CoroutineHandler");
        DontDestroyOnLoad(obj);
        host = obj->AddComponent<CoroutineHandler>();
        s_Instance = host;
    }
    return host;
}

RoutineHandle CoroutineHandler::StartStaticCoroutine(Routine routine) {
    // Routines start eagerly, so the code up to the first wait has already run before instance()
    // looks for a host.
    return instance()->StartRoutine(std::move(routine));
}

void CoroutineHandler::OnDisable() {
    if (CoroutineHandler* host = s_Instance.get()) Destroy(&host->sceneObject());
    s_Instance.Reset();
}

}  // namespace platform
