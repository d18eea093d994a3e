// ThemeZone: one zone of a theme, a stretch of track built from its own list
// of segment templates. A theme holds an ordered array of them.
#pragma once

#include <vector>

#include "platform/core/reflect.h"

namespace game {

struct ThemeZone {
    // Distance to run inside this zone before the track moves on (world units).
    int length = 0;
    // Segment templates this zone is built from; at least one.
    std::vector<platform::AssetReference> prefabList;

    static void DescribeFields(platform::FieldList<ThemeZone>& f) {
        f.Add("length", &ThemeZone::length).Range(1, 1000000);
        f.Add("prefabList", &ThemeZone::prefabList);
    }
};

}  // namespace game
