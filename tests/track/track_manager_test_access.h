// Test access to the track manager's run state, for runs started without a
// character asset or a profile (the per-frame loop and spawning only).
#pragma once

#include "platform/scene/scene.h"
#include "track/theme_data.h"
#include "track/track_manager.h"

namespace game {

class TrackManagerTestAccess {
public:
    // Sets the theme and resets the run, activates the manager and starts moving.
    static void StartRun(TrackManager& tm, ThemeData& theme, bool moving = true) {
        tm.PrepareTrack(theme);
        tm.sceneObject().SetActive(true);
        if (moving) tm.StartMove(true);
    }
    static void SetSpeed(TrackManager& tm, float speed) { tm.m_Speed = speed; }
    static void SetMultiplier(TrackManager& tm, int m) { tm.m_Multiplier = m; }
    static void SetWorldDistance(TrackManager& tm, float d) { tm.m_TotalWorldDistance = d; }
    // The countdown's value, as the run state reads it (the countdown routine moves it on each frame).
    static void SetTimeToStart(TrackManager& tm, float t) { tm.m_TimeToStart = t; }
    static float scoreAccum(const TrackManager& tm) { return tm.m_ScoreAccum; }
    static void SetSegmentDistance(TrackManager& tm, float d) { tm.m_CurrentSegmentDistance = d; }
    static void SetTimeSincePowerup(TrackManager& tm, float s) { tm.m_TimeSincePowerup = s; }
    static void SetTimeSinceLastPremium(TrackManager& tm, float s) { tm.m_TimeSinceLastPremium = s; }
    static int safeSegmentsLeft(const TrackManager& tm) { return tm.m_SafeSegementLeft; }
    static void SetSafeSegmentsLeft(TrackManager& tm, int n) { tm.m_SafeSegementLeft = n; }
    static void SetZone(TrackManager& tm, int zone) { tm.m_CurrentZone = zone; }
    static int previousSegment(const TrackManager& tm) { return tm.m_PreviousSegment; }
    // The segment list (current first), for obstacle tests that lay out a track by hand.
    static std::vector<platform::Ref<TrackSegment>>& Segments(TrackManager& tm) { return tm.m_Segments; }
};

}  // namespace game
