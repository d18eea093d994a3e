#include "autopilot/track_reader.h"

#include <cmath>

#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "track/obstacles/obstacle.h"
#include "track/track_manager.h"
#include "track/track_segment.h"

using namespace platform;

namespace game {

Hazard TrackReader::Describe(const Obstacle& obstacle, const BoxCollider& box, const Transform& runner) {
    Hazard h;
    const Vec3 centre = box.worldCenter();
    const Vec3 half = box.worldHalfExtents();
    const Vec3 d = centre - runner.position();
    h.ahead = Vec3::Dot(d, runner.forward());
    h.lateral = Vec3::Dot(d, runner.right());
    // Extents across and along the track, whichever way the obstacle is turned.
    const Transform& t = box.transform();
    const Vec3 ax = t.right() * half.x, ay = t.up() * half.y, az = t.forward() * half.z;
    const Vec3 side = runner.right(), along = runner.forward();
    h.halfWidth = std::fabs(Vec3::Dot(ax, side)) + std::fabs(Vec3::Dot(ay, side)) + std::fabs(Vec3::Dot(az, side));
    h.halfDepth = std::fabs(Vec3::Dot(ax, along)) + std::fabs(Vec3::Dot(ay, along)) + std::fabs(Vec3::Dot(az, along));
    const float bottom = centre.y - half.y - runner.position().y;

    const ObstacleDescription what = obstacle.Describe();
    if (what.blocksEveryLane) {
        h.allLanes = true;
        h.kind = bottom >= k_SlideUnderHeight ? HazardKind::Slide : HazardKind::Jump;
    }
    // One that charges counts as flying even before it starts: it starts when the runner is
    // one segment away, and a lane chosen for a still missile would be wrong a moment later.
    h.approachSpeed = what.chargeSpeed;
    return h;
}

void TrackReader::Read(const TrackManager& track, const Transform& runner, std::vector<Hazard>& out) {
    out.clear();
    m_Current.clear();
    m_Finder.Rewind();
    const Vec3 from = runner.position(), ahead = runner.forward();
    for (const Ref<TrackSegment>& ref : track.segments()) {
        const TrackSegment* segment = ref.get();
        if (!segment) continue;
        const Transform* root = segment->objectRoot.get();
        if (!root) continue;
        for (int i = 0; i < root->childCount(); ++i) {
            const Transform* child = root->GetChild(i);
            SceneObject& object = child->sceneObject();
            if (!object.activeInHierarchy()) continue;
            const ObstacleFinder::Found found = m_Finder.Find(object);
            const Obstacle* obstacle = found.obstacle;
            const BoxCollider* box = found.box;
            if (!obstacle || !box || !box->enabled) continue;
            // Most of the track lies beyond the range read: out of it, the rest is not worked out.
            const float distance = Vec3::Dot(box->worldCenter() - from, ahead);
            if (distance < -5.0f || distance > k_Range) continue;
            Hazard h = Describe(*obstacle, *box, runner);
            h.id = obstacle;
            if (const ObstacleDescription what = obstacle->Describe(); what.walksAcrossLanes) {
                // The walk's direction shows in how the creature moved since the last frame.
                m_Current.push_back({obstacle, h.lateral});
                for (const Walker& w : m_Previous) {
                    if (w.id != obstacle) continue;
                    const float moved = h.lateral - w.lateral;
                    if (what.walkSpeed > 0 && std::fabs(moved) > 1e-5f)
                        h.lateralSpeed = moved > 0 ? what.walkSpeed : -what.walkSpeed;
                }
            }
            out.push_back(h);
        }
    }
    m_Previous.swap(m_Current);
}

}  // namespace game
