// AllLaneObstacle: one object spanning the whole track width, placed on the
// path point itself (the template covers all three lanes: a low barrier to
// jump over or a high one to slide under).
#pragma once

#include "track/obstacles/obstacle.h"

namespace game {

class AllLaneObstacle : public Obstacle {
public:
    // Makes the one instance on the path point at fraction `t`.
    platform::Routine Spawn(TrackSegment* segment, float t) override;
    // Blocks every lane and stays put.
    ObstacleDescription Describe() const override;

    static void DescribeFields(platform::FieldList<AllLaneObstacle>& f) { f.Inherit<Obstacle>(); }
};

}  // namespace game
