#include "autopilot/move_planner.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float k_Free = 1.0e6f;          // "never blocked", seconds
constexpr float k_LateralMargin = 0.08f;  // world units of clearance kept beside an obstacle
constexpr float k_SwipeTime = 3.0f / 60.0f;  // seconds a swipe occupies the finger (down, move, up)
constexpr float k_VerticalSoon = 4.0f / 60.0f;  // seconds: a jump or slide due this soon keeps the finger free
constexpr float k_BetterBy = 0.1f;         // seconds a new lane must stay free longer than the current one
constexpr float k_ReturnMargin = 0.5f;     // seconds of extra freedom asked of the middle lane before going back to it

// Where a sideways-walking obstacle will be after `t` seconds: it walks
// between the outer lanes and turns round at them.
float PredictLateral(const Hazard& h, float t, float laneOffset) {
    if (h.lateralSpeed == 0 || laneOffset <= 0) return h.lateral;
    const float lo = -laneOffset;
    const float span = 2.0f * laneOffset;
    float u = std::fmod(h.lateral + h.lateralSpeed * t - lo, 2.0f * span);
    if (u < 0) u += 2.0f * span;
    if (u > span) u = 2.0f * span - u;
    return lo + u;
}

float ClosingSpeed(const PlannerInput& in, const Hazard& h) { return std::max(in.speed + h.approachSpeed, 0.01f); }

}  // namespace

float LaneBlockedIn(const PlannerInput& in, const std::vector<Hazard>& hazards, int lane) {
    const float x = static_cast<float>(lane - 1) * in.laneOffset;
    float best = k_Free;
    for (const Hazard& h : hazards) {
        if (h.kind != HazardKind::Block || h.allLanes) continue;
        const float closing = ClosingSpeed(in, h);
        const float reach = (h.ahead - h.halfDepth - in.bodyHalfDepth) / closing;
        const float leave = (h.ahead + h.halfDepth + in.bodyHalfDepth) / closing;
        if (leave < 0) continue;
        const float from = std::max(reach, 0.0f);
        const float reachX = h.halfWidth + in.bodyHalfWidth + k_LateralMargin;
        bool overlaps = false;
        for (float t : {from, 0.5f * (from + leave), leave})
            if (std::fabs(PredictLateral(h, t, in.laneOffset) - x) < reachX) overlaps = true;
        if (overlaps) best = std::min(best, from);
    }
    return best;
}

BotMove PlanMove(const PlannerInput& in, const std::vector<Hazard>& hazards) {
    // Jumps and slides first: their moment is exact, lane changes have slack.
    const Hazard* vertical = nullptr;
    for (const Hazard& h : hazards) {
        if (!h.allLanes || h.kind == HazardKind::Block) continue;
        if (h.ahead + h.halfDepth + in.bodyHalfDepth < 0) continue;  // passed
        if (!vertical || h.ahead < vertical->ahead) vertical = &h;
    }
    bool verticalSoon = false;
    if (vertical) {
        const bool jump = vertical->kind == HazardKind::Jump;
        const float length = jump ? in.jumpLength : in.slideLength;
        // The middle of the move's stretch lands on the obstacle's centre.
        const float trigger = 0.5f * length + ClosingSpeed(in, *vertical) * in.swipeLatency;
        const bool allowed = jump ? (in.canJump && !in.jumping) : (in.canSlide && !in.sliding);
        if (vertical->ahead <= trigger) {
            if (allowed) return jump ? BotMove::Jump : BotMove::Slide;
        } else if ((vertical->ahead - trigger) / ClosingSpeed(in, *vertical) < k_VerticalSoon + k_SwipeTime) {
            verticalSoon = allowed;
        }
    }
    if (!in.canChangeLane) return BotMove::None;

    float blocked[3];
    for (int l = 0; l < 3; ++l) blocked[l] = LaneBlockedIn(in, hazards, l);
    const int cur = std::clamp(in.lane, 0, 2);
    const float stepTime = k_SwipeTime + in.swipeLatency + in.laneChangeTime;

    if (blocked[cur] < in.lookAhead) {
        if (verticalSoon && blocked[cur] > stepTime + k_VerticalSoon + k_SwipeTime) return BotMove::None;
        int bestLane = -1;
        float bestFree = blocked[cur] + k_BetterBy;
        for (int l = 0; l < 3; ++l) {
            if (l == cur) continue;
            const int steps = std::abs(l - cur);
            const bool pathClear = steps == 1 || blocked[1] > 2.0f * stepTime;
            if (!pathClear || blocked[l] <= steps * stepTime) continue;
            const bool better = blocked[l] > bestFree ||
                                (bestLane >= 0 && blocked[l] == bestFree && steps < std::abs(bestLane - cur));
            if (better) {
                bestLane = l;
                bestFree = blocked[l];
            }
        }
        if (bestLane < 0) return BotMove::None;
        return bestLane < cur ? BotMove::Left : BotMove::Right;
    }
    // Nothing in the way: drift back to the middle, which leaves a way out on both sides.
    if (cur != 1 && !verticalSoon && blocked[1] >= in.lookAhead + k_ReturnMargin && blocked[cur] >= in.lookAhead)
        return cur < 1 ? BotMove::Right : BotMove::Left;
    return BotMove::None;
}

}  // namespace game
