/*
 * Places a missile in a random lane and later sends it down the track. Spawn runs on the
 * template's component, but the segment and ready flag are set on the new copy's own component.
 * From then on that copy's Update waits for its segment's turn, starts the animation and sound
 * once, and moves on the following updates.
 */
#include "track/obstacles/missile.h"

#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/core/random.h"
#include "platform/runtime/time.h"
#include "track/track_manager.h"
#include "track/track_segment.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(Missile)

const int Missile::s_DeathHash = Animator::StringToHash("Death");
const int Missile::s_RunHash = Animator::StringToHash("Run");

void Missile::DescribeFields(FieldList<Missile>& f) {
    f.Inherit<Obstacle>();
    f.Add("animator", &Missile::animator);
    f.Add("movingSound", &Missile::movingSound);
}

void Missile::Awake() { m_Audio = GetComponent<AudioSource>(); }

Routine Missile::Spawn(TrackSegment* segmentPtr, float t) {
    Ref<TrackSegment> segment(segmentPtr);
    // The integer range leaves out its upper bound, as the sound draw in Update also relies on, so
    // the +1 is what lets lane 1 be drawn.
    const int lane = Random::Range(k_LeftMostLaneIndex, k_RightMostLaneIndex + 1);
    Placed placed;
    co_await Instantiate(segment, t, lane, placed);
    if (!placed.object || !segment) co_return;
    // Face the runner.
    Transform& tr = placed.object->transform();
    // Update moves along forward(), so this turn also sets the direction of flight.
    tr.SetRotation(Quat::LookRotation(-tr.forward(), tr.up()));
    Attach(*segment, *placed.object);
    if (auto* missile = placed.object->GetComponent<Missile>()) {
        missile->m_OwnSegement = segment;
        missile->Setup();
    }
}

ObstacleDescription Missile::Describe() const {
    ObstacleDescription d;
    d.chargeSpeed = k_Speed;
    return d;
}

void Missile::Setup() { m_Ready = true; }

void Missile::Update() {
    if (!m_Ready || !m_OwnSegement) return;
    TrackManager* manager = m_OwnSegement->manager.get();
    if (!manager || !manager->isMoving()) return;

    if (m_IsMoving) {
        Transform& t = transform();
        t.SetPosition(t.position() + t.forward() * (k_Speed * Time::deltaTime()));
        return;
    }
    const auto& segments = manager->segments();
    // The start is triggered when its segment is second in the manager's list. Once m_IsMoving is
    // set this test is no longer reached, so the flight goes on when the list shifts.
    if (segments.size() >= 2 && segments[1] == m_OwnSegement.get()) {
        if (animator) animator->SetTrigger(s_RunHash);
        if (m_Audio && !movingSound.empty()) {
            m_Audio->clip = movingSound[Random::Range(0, static_cast<int>(movingSound.size()))];
            m_Audio->Play();
            m_Audio->loop = true;
        }
        m_IsMoving = true;
    }
}

void Missile::Impacted() {
    Obstacle::Impacted();
    if (animator) animator->SetTrigger(s_DeathHash);
}

}  // namespace game
