// SimpleBarricade: one or two static barriers in neighbouring lanes, always
// leaving at least one lane open. In a tutorial run the very first barricade
// of the run is a single one in the centre lane.
#pragma once

#include "track/obstacles/obstacle.h"

namespace game {

class SimpleBarricade : public Obstacle {
public:
    static constexpr int k_MinObstacleCount = 1;
    static constexpr int k_MaxObstacleCount = 2;
    static constexpr int k_LeftMostLaneIndex = -1;
    static constexpr int k_RightMostLaneIndex = 1;

    // Draws the count (1 or 2) and then the start lane, and makes the barriers
    // one after the other; a failed instantiation ends the routine.
    platform::Routine Spawn(TrackSegment* segment, float t) override;
    // Each barrier stands in its own lane and stays put.
    ObstacleDescription Describe() const override;

    // Lane of barrier `index` of a row starting at `startLane`: past the
    // right-most lane it wraps to the left-most one.
    static int LaneOf(int startLane, int index);

    static void DescribeFields(platform::FieldList<SimpleBarricade>& f) { f.Inherit<Obstacle>(); }
};

}  // namespace game
