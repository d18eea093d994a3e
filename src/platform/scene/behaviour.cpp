#include "platform/scene/behaviour.h"

#include <algorithm>
#include <typeindex>

#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/routine.h"
#include "platform/runtime/routine_scheduler.h"
#include "platform/scene/scene.h"

namespace platform {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    // Stored before the graph is told, because OnBehaviourEnabledChanged reads the new state
    // through isActiveAndEnabled. On an inactive object the flag just waits for the next
    // activation.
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

void Behaviour::Invoke(std::string_view method, float delay) {
    const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(*this)));
    const OperationInfo* operation = type ? type->FindOperation(method) : nullptr;
    if (operation && operation->argument == OperationArgument::None) {
        Engine::DelayedCall call;
        call.target = Ref<Behaviour>(this);
        call.call = operation;
        // A negative delay counts as zero: at time 12, a delay of -3 gives due 12 and a delay of
        // 2.5 gives 14.5.
        call.due = Engine::Get().time() + std::max(0.0f, delay);
        Engine::Get().ScheduleCall(std::move(call));
        return;
    }
    Log::Error("[time] Trying to Invoke method: " + std::string(TypeRegistry::NameOf(*this)) + "." +
               std::string(method) + " couldn't be called.");
}

void Behaviour::CancelInvoke() { Engine::Get().CancelCalls(this); }

bool Behaviour::IsInvoking() const { return Engine::Get().HasCalls(this); }

}  // namespace platform
