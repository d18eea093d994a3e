// Obstacles: what the runner dodges by changing lane, jumping or sliding.
//
// Every obstacle template carries one component derived from Obstacle. The
// component on the loaded template is a factory: the track's spawning loads
// the template referenced by an obstacle slot and runs its Spawn(segment, t),
// which instantiates the template by its own name (the template's address),
// places the copies on the segment at path fraction t and parents them under
// the segment's "ObjectRoot", so they are released with the segment. The
// character's collider calls Impacted() on the obstacle it runs into.
//
// Lanes are numbered -1 (left), 0 (centre) and +1 (right); lane n lies
// n * laneOffset along the instance's right-hand direction from the path point.
// Obstacle colliders sit on the physics layer 9, "Obstacle".
#pragma once

#include <string>

#include "character/impactable.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/runtime/routine.h"
#include "platform/scene/scene.h"

namespace platform {
class AudioClip;
}

namespace game {

class TrackSegment;

// What an obstacle is to whoever reads the track without playing it (the bot,
// the headless audit): how the runner gets past it and whether it moves by
// itself. Each kind answers for itself, so a new kind is understood by its
// readers without their knowing its class.
struct ObstacleDescription {
    // Spans the whole track width: jumped over or slid under, whichever its
    // height allows. Otherwise it stands in one lane and another lane gets past it.
    bool blocksEveryLane = false;
    // Units/s it rushes along the track at the runner once it sets off; 0: it
    // keeps its place along the track.
    float chargeSpeed = 0;
    // Walks from lane to lane by itself, so only its movement tells which way it goes.
    bool walksAcrossLanes = false;
    // Units/s of that walk at this moment; 0 while it stands (hit, or given no walk time).
    float walkSpeed = 0;

    // Moves by itself, along the track or across it, so it may pass through places
    // a standing obstacle never reaches (the coin line's, for one).
    bool moves() const { return chargeSpeed > 0 || walksAcrossLanes; }
};

class Obstacle : public Impactable {
public:
    // Played once on the obstacle's own audio source when it is hit; may be empty.
    platform::Ref<platform::AudioClip> impactedSound;

    // Kind-specific start after placement; called by the kinds' Spawn on the new instance.
    virtual void Setup() {}
    // Called on the template's component by segment spawning: makes the
    // instances and places them on `segment` at path fraction `t` (0..1).
    // Logs "Unable to load obstacle {0}." and ends when an instantiation fails.
    virtual platform::Routine Spawn(TrackSegment* segment, float t) = 0;
    // Called by the character's collider on the obstacle it touched: plays the
    // first simple animation on the object or below it and the impact sound.
    void Impacted() override;
    // This obstacle as the track's readers need it; every kind says it of itself.
    virtual ObstacleDescription Describe() const = 0;

    static void DescribeFields(platform::FieldList<Obstacle>& f);

    // The "Unable to load obstacle {0}." warning for this template, logged by Spawn.
    static void LogLoadFailure(const std::string& templateName);

protected:
    // Steps shared by every kind's Spawn. Samples `segment` at `t`, shifts the
    // point `lane` lanes to the right (0: stays on the path) and instantiates
    // this template there, at the slot's place when the instance arrives
    // (the floating origin may have moved the segment meanwhile). Empty when
    // the instantiation failed (warning logged) or the segment went away
    // meanwhile (the instance is released).
    struct Placed {
        platform::Ref<platform::SceneObject> object;
        bool failed = false;   // instantiation failed: warning logged
        bool vanished = false; // succeeded, but the instance no longer exists
    };
    platform::Routine Instantiate(platform::Ref<TrackSegment> segment, float t, int lane, Placed& out);
    // World position and rotation of lane `lane` at path fraction `t` of the segment as it lies now.
    static void SlotPlacement(const TrackSegment& segment, float t, int lane, platform::Vec3& position,
                              platform::Quat& rotation);
    // Parents the instance under the segment's ObjectRoot keeping its world
    // placement and nudges it one unit back and straight forward again, so the
    // collision world sees it arrive at its place.
    static void Attach(TrackSegment& segment, platform::SceneObject& instance);
};

}  // namespace game
