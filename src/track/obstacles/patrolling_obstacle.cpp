/*
 * Walks an obstacle back and forth across the track. Spawn places a copy and hands it its segment,
 * then Setup moves it to the right-hand end of the walk and draws the time for a round trip.
 * Update adds up the distance walked and folds it into an offset to the left, until Impacted
 * clears m_isMoving.
 */
#include "track/obstacles/patrolling_obstacle.h"

#include <cmath>

#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/runtime/time.h"
#include "track/track_manager.h"
#include "track/track_segment.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(PatrollingObstacle)

const int PatrollingObstacle::s_SpeedRatioHash = Animator::StringToHash("SpeedRatio");
const int PatrollingObstacle::s_DeadHash = Animator::StringToHash("Dead");

void PatrollingObstacle::DescribeFields(FieldList<PatrollingObstacle>& f) {
    f.Inherit<Obstacle>();
    f.Add("minTime", &PatrollingObstacle::minTime).Range(0.01, 3600);
    f.Add("maxTime", &PatrollingObstacle::maxTime).Range(0.01, 3600);
    f.Add("animator", &PatrollingObstacle::animator);
    f.Add("patrollingSound", &PatrollingObstacle::patrollingSound);
}

// Folds a growing distance into a walk between 0 and length. With length 3 the period is 6: x = 4
// gives 2, on the way back, and x = 7 gives 1, on the way out again.
float PatrollingObstacle::PingPong(float x, float length) {
    if (!(length > 0)) return 0;
    const float period = 2 * length;
    float r = x - std::floor(x / period) * period;  // 0..period
    r = math::Clamp(r, 0.0f, period);
    return length - std::fabs(r - length);
}

Routine PatrollingObstacle::Spawn(TrackSegment* segmentPtr, float t) {
    Ref<TrackSegment> segment(segmentPtr);
    Placed placed;
    co_await Instantiate(segment, t, 0, placed);
    if (!placed.object || !segment) co_return;
    Attach(*segment, *placed.object);
    if (auto* po = placed.object->GetComponent<PatrollingObstacle>()) {
        // The segment must be set before Setup, which reads the lane offset through it; without it
        // the offset falls back to 1.
        po->m_Segement = segment;
        po->Setup();
    }
}

ObstacleDescription PatrollingObstacle::Describe() const {
    ObstacleDescription d;
    d.walksAcrossLanes = true;
    d.walkSpeed = m_isMoving ? m_MaxSpeed : 0;
    return d;
}

float PatrollingObstacle::LaneOffset() const {
    if (m_Segement && m_Segement->manager) return m_Segement->manager->laneOffset;
    return 1.0f;
}

void PatrollingObstacle::Setup() {
    m_Audio = GetComponent<AudioSource>();
    if (m_Audio && !patrollingSound.empty()) {
        m_Audio->loop = true;
        m_Audio->clip = patrollingSound[Random::Range(0, static_cast<int>(patrollingSound.size()))];
        m_Audio->Play();
    }

    Transform& t = transform();
    m_OriginalPosition = t.localPosition() + t.right() * LaneOffset();
    t.SetLocalPosition(m_OriginalPosition);

    const float period = Random::Range(minTime, maxTime);
    // Written as a negation so that a NaN is caught too. The obstacle has already been moved to
    // its starting lane and stays there.
    if (!(period > 0)) {
        // A walk with no duration would need an infinite speed: stand guard in the lane.
        Log::Warning("[track] Patrolling obstacle " + name() + " has no walk time; it stands still.");
        m_MaxSpeed = 0;
        m_isMoving = false;
        return;
    }
    // The period covers the full width twice, there and back: a width of 3 units and a period of 2
    // seconds give 3 units/s.
    m_MaxSpeed = LaneOffset() * k_LaneOffsetToFullWidth * 2 / period;

    if (animator) animator->SetFloat(s_SpeedRatioHash, animator->GetCurrentClipLength(0) / period);
    m_CurrentPos = 0;
    m_isMoving = true;
}

void PatrollingObstacle::Update() {
    if (!m_isMoving) return;
    m_CurrentPos += Time::deltaTime() * m_MaxSpeed;
    Transform& t = transform();
    t.SetLocalPosition(m_OriginalPosition - t.right() * PingPong(m_CurrentPos, LaneOffset() * k_LaneOffsetToFullWidth));
}

void PatrollingObstacle::Impacted() {
    // Update then leaves it where it was hit, and Describe reports a walk speed of 0.
    m_isMoving = false;
    Obstacle::Impacted();
    if (animator) animator->SetTrigger(s_DeadHash);
}

}  // namespace game
