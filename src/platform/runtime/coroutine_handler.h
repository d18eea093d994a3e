// CoroutineHandler: a host for routines of code that has no scene component
// of its own (the catalogues' loading, the music's restart). The host object
// "CoroutineHandler" is made on first use and survives scene changes, so the
// routines it hosts do too.
#pragma once

#include "platform/runtime/routine.h"
#include "platform/scene/scene.h"

namespace platform {

class CoroutineHandler : public Behaviour {
public:
    // The persistent host, created (object "CoroutineHandler", kept across
    // scene changes) when none exists. Needs a running engine.
    static CoroutineHandler* instance();
    // Runs `routine` on the host; returns the handle of the running routine
    // (empty when it already ran to its end in this call).
    static RoutineHandle StartStaticCoroutine(Routine routine);

    // A host that is disabled drops its object; the next use makes a new one.
    void OnDisable() override;

    static void DescribeFields(FieldList<CoroutineHandler>& f) { f.Inherit<Behaviour>(); }

private:
    static Ref<CoroutineHandler> s_Instance;
};

}  // namespace platform
