/*
 * Places one copy on the path's centre and describes it as blocking every lane.
 */
#include "track/obstacles/all_lane_obstacle.h"

#include "track/track_segment.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(AllLaneObstacle)

Routine AllLaneObstacle::Spawn(TrackSegment* segmentPtr, float t) {
    Ref<TrackSegment> segment(segmentPtr);
    Placed placed;
    co_await Instantiate(segment, t, 0, placed);
    // The segment may go away during the wait, so it is tested again before use.
    if (!placed.object || !segment) co_return;
    Attach(*segment, *placed.object);
}

ObstacleDescription AllLaneObstacle::Describe() const {
    ObstacleDescription d;
    d.blocksEveryLane = true;
    return d;
}

}  // namespace game
