#include "character/speed_kick.h"

#include <algorithm>

#include "character/reduce_motion.h"
#include "character/run_track.h"
#include "platform/render/camera.h"
#include "platform/runtime/time.h"

namespace game {

using namespace platform;

namespace {
// The track holds its top speed exactly once it reaches it; the margin only
// absorbs float rounding of the ratio.
constexpr float k_TopSpeedRatio = 0.999f;
}  // namespace

RUNNER_REGISTER_TYPE(SpeedKick)

float SpeedKick::KickAt(float progress) const {
    const float p = std::clamp(progress, 0.0f, 1.0f);
    return kickDegrees * p * p * (3.0f - 2.0f * p);
}

void SpeedKick::OnDisable() {
    Apply(0);
    m_Progress = 0;
}

void SpeedKick::Apply(float degrees) {
    if (!m_Camera) m_Camera = GetComponent<Camera>();
    if (Camera* cam = m_Camera.get()) cam->fieldOfView += degrees - m_Applied;
    m_Applied = degrees;
}

void SpeedKick::LateUpdate() {
    const RunTrack* track = RunTrack::current();
    const bool calm = ReduceMotion::IsOn();
    const bool atTop = !calm && track && track->isMoving() && track->speedRatio() >= k_TopSpeedRatio;
    const float step = Time::unscaledDeltaTime() / easeSeconds;
    m_Progress = std::clamp(m_Progress + (atTop ? step : -step), 0.0f, 1.0f);
    // With reduce motion on the view never widens, not even while easing out.
    Apply(calm ? 0.0f : KickAt(m_Progress));
}

}  // namespace game
