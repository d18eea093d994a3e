// ThemeZone: one zone of a theme, a stretch of track built from its own list
// of segment templates. A theme holds an ordered array of them.
//
// A zone may be open only over a stretch of the run's distance
// [fromDistance, untilDistance): the track then moves on past zones that
// are not open yet or no longer, which is how a run gets harder the further
// it goes, also once the zones have wrapped round. Zone 0 is where every run
// starts, whatever its window.
#pragma once

#include <vector>

#include "platform/core/reflect.h"

namespace game {

struct ThemeZone {
    // Distance to run inside this zone before the track moves on (world units).
    int length = 0;
    // Segment templates this zone is built from; at least one.
    std::vector<platform::AssetReference> prefabList;
    // Run distance from which the track may enter this zone (world units).
    int fromDistance = 0;
    // Run distance from which the track no longer enters it (world units); 0: never closes.
    int untilDistance = 0;

    // Whether the track may enter this zone at `distance` world units into the run.
    bool OpenAt(float distance) const {
        return distance >= static_cast<float>(fromDistance) &&
               (untilDistance <= 0 || distance < static_cast<float>(untilDistance));
    }

    static void DescribeFields(platform::FieldList<ThemeZone>& f) {
        f.Add("length", &ThemeZone::length).Range(1, 1000000);
        f.Add("prefabList", &ThemeZone::prefabList);
        f.Add("fromDistance", &ThemeZone::fromDistance).Range(0, 100000000);
        f.Add("untilDistance", &ThemeZone::untilDistance).Range(0, 100000000);
    }
};

}  // namespace game
