// Reads the track ahead of the runner for the bot: every obstacle under the
// track manager's segments, with its kind, lane position and size measured in
// the runner rig's frame (hazard.h). Obstacles already hit (trigger switched
// off) and those far behind are left out.
//
// Rules: call Read once a frame during a run; it keeps the previous frame's
// sideways positions of walking obstacles to tell which way they walk, and
// reuses its buffers (no allocation once they have grown).
#pragma once

#include <cstdint>
#include <vector>

#include "autopilot/hazard.h"
#include "autopilot/obstacle_finder.h"

namespace platform {
class BoxCollider;
class Transform;
}  // namespace platform

namespace game {

class Obstacle;
class TrackManager;

class TrackReader {
public:
    // A high obstacle whose bottom is at least this far above the runner's feet is slid under (world units).
    static constexpr float k_SlideUnderHeight = 0.3f;
    // Obstacles further ahead than this are not read (world units).
    static constexpr float k_Range = 60.0f;

    // Replaces `out` with the obstacles of `track`'s segments as seen from `runner`
    // (the rig: on the track's centre line, facing along it). Nothing when the track has no segments.
    void Read(const TrackManager& track, const platform::Transform& runner, std::vector<Hazard>& out);

    // One obstacle as seen from `runner`; `laneOffset` is the lane spacing in world units.
    // The kind follows the obstacle's own description: one across every lane is jumped or
    // slid under by the height of its box, one that charges closes in at its speed.
    static Hazard Describe(const Obstacle& obstacle, const platform::BoxCollider& box,
                           const platform::Transform& runner);

private:
    struct Walker {
        const void* id;
        float lateral;
    };
    std::vector<Walker> m_Previous;
    std::vector<Walker> m_Current;
    ObstacleFinder m_Finder;  // the segments' objects, met in the same order every frame
};

}  // namespace game
