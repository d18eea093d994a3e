// Finds the obstacle and box collider of the objects under the track's
// segments for the bot and the headless audit, which look at the same objects
// in the same order every frame: what an object holds is remembered from the
// last pass and searched for again only when the object or its components
// changed.
//
// Rules: call Rewind at the start of a pass, then Find for the objects in the
// order they are met; a pass in another order is still right, only slower.
// Reuses its storage (no allocation once it has grown to the track's size).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/object.h"

namespace platform {
class BoxCollider;
class Collider;
class Component;
class SceneObject;
}  // namespace platform

namespace game {

class Obstacle;

class ObstacleFinder {
public:
    struct Found {
        Obstacle* obstacle = nullptr;
        platform::BoxCollider* box = nullptr;
        platform::Collider* collider = nullptr;  // the first of any kind
    };

    // Starts a pass over the track's objects; what the last pass did not reach is forgotten.
    void Rewind();
    // The first Obstacle, BoxCollider and Collider of `object` (each null when it has none).
    Found Find(platform::SceneObject& object);

private:
    struct Entry {
        platform::Ref<platform::SceneObject> object;  // empty once the object is gone
        std::size_t components = 0;
        const platform::Component* last = nullptr;  // its last component when it was searched
        Found found;
    };
    // True when `e` still describes `object` as it stands.
    static bool Describes(const Entry& e, const platform::SceneObject& object);

    std::vector<Entry> m_Entries;  // in the order of the last pass
    std::size_t m_Next = 0;        // where the next object of this pass is expected
};

}  // namespace game
