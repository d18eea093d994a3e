// Behaviour: a component with the engine callbacks, an enabled flag,
// routines and delayed calls by name. The order in which the callbacks run
// is written in scene/scene.h.
#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "platform/core/reflect.h"
#include "platform/scene/component.h"

namespace platform {

class Collider;
class Routine;
class RoutineHandle;

// A component with engine callbacks, an enabled flag and routines.
class Behaviour : public Component {
public:
    Behaviour() = default;
    ~Behaviour() override;

    bool enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an active object of a live scene.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A behaviour that does not override Update (or LateUpdate) is found out
    // the first time the engine calls it, and not called again: an override
    // must not call these (they do nothing anyway).
    virtual void Update() { m_UpdateIsBase = true; }
    virtual void LateUpdate() { m_LateUpdateIsBase = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnApplicationPause(bool pauseStatus) {}
    virtual void OnApplicationFocus(bool focusStatus) {}
    // The application is quitting (window closed, Alt+F4, the system ending
    // the game): the last chance to save what must not be lost. Called once,
    // before the scenes are destroyed (Engine::NotifyApplicationQuit).
    virtual void OnApplicationQuit() {}

    // Starts a routine hosted by this behaviour. The routine has already run
    // up to its first wait when this returns (routines start eagerly). Refused
    // with an error when the object is inactive: the routine is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    // Stops one routine (destroying its frame) or all routines of this behaviour.
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Calls the operation without argument that this type (or a base)
    // declares as `method` in its DescribeFields, after `delay` seconds of game
    // time; an unknown name logs an error naming the registered type.
    void Invoke(std::string_view method, float delay);
    void CancelInvoke();
    bool IsInvoking() const;

    static void DescribeFields(FieldList<Behaviour>&) {}

    bool awoken() const { return m_Awoken; }
    bool started() const { return m_Started; }

private:
    friend class SceneGraph;
    friend class SceneObject;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool m_UpdateIsBase = false;      // Update is Behaviour's own, which does nothing
    bool m_LateUpdateIsBase = false;  // likewise LateUpdate
    int m_UpdateSlot = -1;         // index in the engine's update list
    int m_TickSlot = -1;           // in the list of those whose Update runs
    int m_LateTickSlot = -1;       // in the list of those whose LateUpdate runs
};

}  // namespace platform
