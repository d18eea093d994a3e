/*
 * Builds a row of barriers on a segment: the count and start lane are settled first, then each
 * barrier is instantiated, awaited and attached before the next. The routine stops at a failed
 * instantiation or once the segment is gone.
 */
#include "track/obstacles/simple_barricade.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "track/track_manager.h"
#include "track/track_segment.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(SimpleBarricade)

ObstacleDescription SimpleBarricade::Describe() const { return {}; }

int SimpleBarricade::LaneOf(int startLane, int index) {
    int lane = startLane + index;
    // A start lane of 1 with index 1 gives 2, which wraps to -1, so a row of two never puts both
    // barriers in one lane.
    if (lane > k_RightMostLaneIndex) lane = k_LeftMostLaneIndex;
    return lane;
}

Routine SimpleBarricade::Spawn(TrackSegment* segmentPtr, float t) {
    Ref<TrackSegment> segment(segmentPtr);
    if (!segment) co_return;
    TrackManager* manager = segment->manager.get();

    int count = 0;
    int startLane = 0;
    if (manager && manager->isTutorial() && manager->firstObstacle && !manager->segments().empty() &&
        manager->currentSegment() == segment.get()) {
        // The tutorial's very first barrier: a single one in the centre lane.
        manager->firstObstacle = false;
        count = 1;
        startLane = 0;
    } else {
        // Range excludes its upper bound, hence the + 1 here and for the lane.
        count = Random::Range(k_MinObstacleCount, k_MaxObstacleCount + 1);
        startLane = Random::Range(k_LeftMostLaneIndex, k_RightMostLaneIndex + 1);
    }

    for (int i = 0; i < count; ++i) {
        Placed placed;
        co_await Instantiate(segment, t, LaneOf(startLane, i), placed);
        if (placed.failed || (!placed.object && !segment)) co_return;
        if (!placed.object) {
            Log::Info("[track] " + name());
            continue;
        }
        Attach(*segment, *placed.object);
    }
}

}  // namespace game
