// TrackApron: a copy of the oldest segment's scenery laid just behind it, so
// the street goes on behind the start of the track. At the start of a run
// the camera stands a few units behind the first segment and would otherwise
// look past its edge at the underside of the road; later the apron trails
// far behind the camera. It draws nothing while there is no track.
#pragma once

#include "platform/scene/scene.h"

namespace platform {
class MeshFilter;
}  // namespace platform

namespace game {

class TrackManager;
class TrackSegment;

class TrackApron : public platform::Behaviour {
public:
    platform::Ref<TrackManager> trackManager;  // whose segments are followed (set in the scene)

    static void DescribeFields(platform::FieldList<TrackApron>& f);

    // The segment furthest back that still exists (the passed ones first), or null.
    static TrackSegment* OldestSegment(const TrackManager& track);

    void Awake() override;
    void LateUpdate() override;

private:
    platform::Ref<platform::MeshFilter> m_Filter;  // on this object: what is drawn
};

}  // namespace game
