/*
 * Follows the track by copying the mesh and material of its oldest living segment and placing that
 * copy one segment length behind it. The source is looked up again on every LateUpdate, so the
 * copy moves on when segments are removed.
 */
#include "track/track_apron.h"

#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "track/track_manager.h"
#include "track/track_segment.h"

namespace game {

using namespace platform;

void TrackApron::DescribeFields(FieldList<TrackApron>& f) { f.Add("trackManager", &TrackApron::trackManager); }

TrackSegment* TrackApron::OldestSegment(const TrackManager& track) {
    // Passed segments lie behind the ones still to be run, so they are searched first. Dead
    // references are skipped in both lists.
    for (const Ref<TrackSegment>& s : track.pastSegments())
        if (TrackSegment* seg = s.get()) return seg;
    for (const Ref<TrackSegment>& s : track.segments())
        if (TrackSegment* seg = s.get()) return seg;
    return nullptr;
}

void TrackApron::Awake() { m_Filter = GetComponent<MeshFilter>(); }

void TrackApron::LateUpdate() {
    MeshFilter* own = m_Filter.get();
    if (!own) return;
    const TrackManager* track = trackManager.get();
    TrackSegment* oldest = track && track->sceneObject().activeInHierarchy() ? OldestSegment(*track) : nullptr;
    const MeshFilter* scenery = oldest ? oldest->sceneObject().GetComponentInChildren<MeshFilter>() : nullptr;
    if (!scenery) {
        if (own->mesh) own->mesh.Reset();
        return;
    }
    // The mesh reference is shared, and it is assigned only when the source has changed.
    if (own->mesh.get() != scenery->mesh.get()) own->mesh = scenery->mesh;
    // Drawn as the street it copies: curved with the world, lit the same.
    MeshRenderer* mine = GetComponent<MeshRenderer>();
    const MeshRenderer* theirs = scenery->sceneObject().GetComponent<MeshRenderer>();
    if (mine && theirs && !(mine->material == theirs->material)) mine->material = theirs->material;
    // The copy ends where the oldest segment begins, in line with it.
    const Transform& from = scenery->transform();
    transform().SetRotation(from.rotation());
    // Scenery at z = 40 with a segment length of 30 puts the copy at z = 10. This is recomputed
    // each time because the track manager can shift all segments back to the origin.
    transform().SetPosition(from.position() - from.forward() * oldest->worldLength());
}

RUNNER_REGISTER_TYPE(TrackApron)

}  // namespace game
