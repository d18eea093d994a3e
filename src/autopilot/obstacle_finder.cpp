/*
 * Keeps remembered component lookups in visiting order, with a cursor that Find moves on by one
 * per call. A match at the cursor needs no search. Otherwise Find skips ahead to a later match or
 * inserts a fresh lookup at the cursor.
 */
#include "autopilot/obstacle_finder.h"

#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "track/obstacles/obstacle.h"

using namespace platform;

namespace game {

void ObstacleFinder::Rewind() {
    m_Entries.resize(m_Next);
    m_Next = 0;
}

bool ObstacleFinder::Describes(const Entry& e, const SceneObject& object) {
    if (e.object.get() != &object) return false;
    const auto& components = object.components();
    return components.size() == e.components && (components.empty() ? nullptr : components.back().get()) == e.last;
}

ObstacleFinder::Found ObstacleFinder::Find(SceneObject& object) {
    if (m_Next < m_Entries.size() && Describes(m_Entries[m_Next], object)) return m_Entries[m_Next++].found;
    // A segment that went takes its objects with it: the pass picks up further on.
    for (std::size_t k = m_Next + 1; k < m_Entries.size(); ++k)
        if (Describes(m_Entries[k], object)) {
            // With entries A, B, C and the cursor on A, asking for C erases A and B and returns
            // C's result.
            m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(m_Next),
                            m_Entries.begin() + static_cast<std::ptrdiff_t>(k));
            return m_Entries[m_Next++].found;
        }
    // A changed object gets its new entry in front of its stale one, which is erased once a later
    // object matches beyond it.
    Entry e;
    e.object = Ref<SceneObject>(object);
    const auto& components = object.components();
    e.components = components.size();
    e.last = components.empty() ? nullptr : components.back().get();
    e.found = {object.GetComponent<Obstacle>(), object.GetComponent<BoxCollider>(), object.GetComponent<Collider>()};
    // New here (or changed): the objects after it keep their places.
    m_Entries.insert(m_Entries.begin() + static_cast<std::ptrdiff_t>(m_Next), std::move(e));
    return m_Entries[m_Next++].found;
}

}  // namespace game
