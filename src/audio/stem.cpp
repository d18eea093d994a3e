/*
 * Registers a stem's fields under their names, with 0 to 1 as the ratio's range.
 */
#include "audio/stem.h"

using namespace platform;

namespace game {

void Stem::DescribeFields(FieldList<Stem>& f) {
    f.Add("source", &Stem::source);
    f.Add("clip", &Stem::clip);
    f.Add("startingSpeedRatio", &Stem::startingSpeedRatio).Range(0, 1);
}

}  // namespace game
