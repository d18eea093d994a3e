#include "platform/scene/behaviour.h"

#include <algorithm>
#include <map>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/scene/scene.h"

namespace platform {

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

}  // namespace platform
