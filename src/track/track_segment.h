// TrackSegment: the component on the root of every segment template. It
// carries the segment's sampled centre path, its obstacle slots and the
// obstacle templates that may fill them. Every placement on the track (the
// runner, segment joining, obstacles, coins) samples the path through
// GetPointAt.
//
// Rules: a segment has at least two path points (children of `pathParent`,
// in child order). The path length is measured once, when the placed
// instance is enabled; the "ObjectRoot" and "Collectibles" nodes are made at
// the same moment. A placed segment belongs to the track manager until
// Cleanup releases it through the asset loader.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/scene.h"

namespace game {

class TrackManager;

class TrackSegment : public platform::Behaviour {
public:
    // Parent of the path points (set in the segment asset).
    platform::Ref<platform::Transform> pathParent;
    // The manager that placed this segment (set when placed); obstacles read laneOffset through it.
    platform::Ref<TrackManager> manager;
    // "ObjectRoot": parent of obstacles; its scale undoes the segment's mirroring.
    platform::Ref<platform::Transform> objectRoot;
    // "Collectibles", under ObjectRoot: parent of the pooled coins on this segment.
    platform::Ref<platform::Transform> collectibleTransform;
    // Obstacle templates, one drawn per slot; may be empty.
    std::vector<platform::AssetReference> possibleObstacles;
    // Obstacle slots as path fractions 0..1; one obstacle per entry.
    std::vector<float> obstaclePositions;
    // Obstacle routines still placing their obstacles on this segment; the
    // collectables are laid once it is back to 0, so that their lane test
    // sees every obstacle (run state, not content).
    int obstaclesPending = 0;

    // Length of the polyline through the path points (world units).
    float worldLength() const { return m_WorldLength; }

    // World position and rotation at fraction `t` (clamped to 0..1) of the
    // path, spread evenly over the point indices. A segment without path
    // points yields its own placement.
    void GetPointAt(float t, platform::Vec3& pos, platform::Quat& rot) const;
    // The same at `wt` world units from the first point (wt / worldLength).
    void GetPointAtInWorldUnit(float wt, platform::Vec3& pos, platform::Quat& rot) const;
    // Recomputes worldLength from the points' current world positions.
    void UpdateWorldLength();
    // Returns the segment's coins to the run's coin pool and releases the
    // segment (with its obstacles and pickups) through the asset loader.
    // Called by the track manager once the segment is far enough behind.
    void Cleanup();

    void OnEnable() override;

    static void DescribeFields(platform::FieldList<TrackSegment>& f) {
        f.Inherit<platform::Behaviour>();
        f.Add("pathParent", &TrackSegment::pathParent);
        f.Add("possibleObstacles", &TrackSegment::possibleObstacles);
        f.Add("obstaclePositions", &TrackSegment::obstaclePositions).Range(0, 1);
    }

private:
    float m_WorldLength = 0;
};

}  // namespace game
