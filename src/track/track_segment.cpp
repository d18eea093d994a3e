#include "track/track_segment.h"

#include <cmath>

#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "track/coin.h"

using namespace platform;

namespace game {

namespace {
// Normalised linear blend along the shorter arc (q and -q are the same rotation).
Quat Nlerp(Quat a, Quat b, float f) {
    if (Quat::Dot(a, b) < 0) b = Quat{-b.x, -b.y, -b.z, -b.w};
    Quat q{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f, a.w + (b.w - a.w) * f};
    return q.Normalized();
}
}  // namespace

void TrackSegment::OnEnable() {
    if (objectRoot) return;  // the nodes are made once, when the placed instance first comes alive
    UpdateWorldLength();
    // A copy kept by the loader and placed again still has the nodes it made
    // the first time (empty again: what was on them went when it was released).
    if (Transform* root = transform().Find("ObjectRoot"))
        if (Transform* collectibles = root->Find("Collectibles")) {
            objectRoot = root;
            collectibleTransform = collectibles;
            return;
        }
    SceneObject* root = CreateObject("ObjectRoot", &transform());
    objectRoot = &root->transform();
    SceneObject* collectibles = CreateObject("Collectibles", &root->transform());
    collectibleTransform = &collectibles->transform();
}

void TrackSegment::GetPointAt(float t, Vec3& pos, Quat& rot) const {
    const Transform* path = pathParent.get();
    int n = path ? path->childCount() : 0;
    if (n == 0) {
        pos = transform().position();
        rot = transform().rotation();
        return;
    }
    t = math::Clamp01(t);
    float s = t * static_cast<float>(n - 1);
    int i = static_cast<int>(std::floor(s));
    if (i >= n - 1) {
        const Transform* last = path->GetChild(n - 1);
        pos = last->position();
        rot = last->rotation();
        return;
    }
    float f = s - static_cast<float>(i);
    const Transform* a = path->GetChild(i);
    const Transform* b = path->GetChild(i + 1);
    pos = Vec3::Lerp(a->position(), b->position(), f);
    rot = Nlerp(a->rotation(), b->rotation(), f);
}

void TrackSegment::GetPointAtInWorldUnit(float wt, Vec3& pos, Quat& rot) const {
    // A path of zero length has no distance to walk: every distance is its start.
    GetPointAt(m_WorldLength > 0 ? wt / m_WorldLength : 0.0f, pos, rot);
}

void TrackSegment::UpdateWorldLength() {
    m_WorldLength = 0;
    const Transform* path = pathParent.get();
    if (!path) return;
    for (int k = 1; k < path->childCount(); ++k)
        m_WorldLength += Vec3::Distance(path->GetChild(k - 1)->position(), path->GetChild(k)->position());
}

void TrackSegment::Cleanup() {
    if (Transform* coins = collectibleTransform.get()) {
        while (coins->childCount() > 0) {
            Transform* child = coins->GetChild(0);
            child->SetParent(nullptr);
            if (Pooler* pool = Coin::coinPool())
                pool->Free(&child->sceneObject());
            else
                Destroy(&child->sceneObject());  // no pool to go back to (the run has ended)
        }
    }
    if (!Assets::ReleaseInstance(&sceneObject())) Destroy(&sceneObject());
}

RUNNER_REGISTER_TYPE(TrackSegment)

}  // namespace game
