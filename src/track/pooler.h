// Pooler: a stack of deactivated copies of one scene-object template, so that
// the coins laid along the track are reused instead of created and destroyed.
//
// Rules: a copy handed out by Get belongs to the caller until it is given
// back with Free, exactly once. Only copies of this pool's template may be
// given back. The pool has no upper bound: it makes a new copy whenever the
// stack is empty, so its size settles at the largest number in use at once.
// Reuse order is last in, first out.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {
class SceneObject;
}

namespace game {

class Pooler {
public:
    // Makes `initialSize` inactive copies of `original` (a template or a live
    // object) as roots of the active scene. Called at run start (256 coins).
    Pooler(const platform::SceneObject& original, int initialSize);
    // Destroys the copies still on the stack (handed-out copies belong to
    // their holders); does nothing once the engine has gone.
    ~Pooler();
    Pooler(const Pooler&) = delete;
    Pooler& operator=(const Pooler&) = delete;

    // Get(position zero, identity rotation).
    platform::SceneObject* Get();
    // Pops the most recently returned copy (or makes one when the stack is
    // empty), activates it and places it at world `pos` / `rot`. The copy
    // keeps its parent (none for a returned copy). Null only when the
    // template itself no longer exists.
    platform::SceneObject* Get(platform::Vec3 pos, platform::Quat rot);
    // Detaches `obj` from its parent, deactivates it and pushes it. Null is ignored.
    void Free(platform::SceneObject* obj);

    // Copies waiting on the stack.
    int freeCount() const { return static_cast<int>(m_FreeInstances.size()); }

private:
    platform::SceneObject* MakeCopy();

    std::vector<platform::Ref<platform::SceneObject>> m_FreeInstances;  // used as a stack
    platform::Ref<platform::SceneObject> m_Original;
};

}  // namespace game
