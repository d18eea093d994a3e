#include "character/run_track.h"

namespace game {

namespace {
// Not a value of the engine: a Ref reads empty once its track is destroyed,
// so a new engine never sees the last one's.
platform::Ref<RunTrack> s_CurrentTrack;
}  // namespace

RunTrack* RunTrack::current() { return s_CurrentTrack.get(); }

void RunTrack::BecomeCurrent(bool onlyIfNone) {
    if (onlyIfNone && s_CurrentTrack) return;
    s_CurrentTrack = this;
}

void RunTrack::StopBeingCurrent() {
    if (s_CurrentTrack.get() == this) s_CurrentTrack.Reset();
}

}  // namespace game
