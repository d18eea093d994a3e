// Watches the track from outside, for the headless report: which obstacles
// the runner meets and which of them cost it a life (by obstacle template),
// and whether everything laid on a segment lies on it: obstacles and pickups
// near the segment's path, no coin inside an obstacle.
//
// Rules: an engine service; create it with Engine::System<TrackAudit>()
// before the game starts. The game knows nothing of it. A segment is checked
// once, when it comes within one segment of the runner (its spawns have all
// arrived by then, and its missile has not started flying); its obstacles
// count as met when the runner enters it. Tutorial runs are not watched. Its
// memory is bounded by the obstacles alive on the track.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "autopilot/obstacle_finder.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/runtime/engine.h"

namespace platform {
class Collider;
}

namespace game {
class TrackSegment;
}

namespace app {

struct TrackAuditCounts {
    // Keyed by obstacle template name ("ObstacleLowFence").
    std::map<std::string, int> obstaclesMet;
    std::map<std::string, int> hitsByObstacle;
    // Obstacles / power-up and premium pickups found away from their segment's path.
    int misplacedObstacles = 0;
    int misplacedPickups = 0;
    // Coins laid where a standing obstacle's collider reaches into the coin's lane point.
    int coinsInObstacles = 0;
};

class TrackAudit final : public platform::EngineSystem {
public:
    // Farther than this from the segment's path, beyond the outer lanes, an
    // object is not on its segment (world units).
    static constexpr float k_PlacementTolerance = 1.0f;
    // Radius of the test for a coin inside an obstacle: the coin line's own lane test (world units).
    static constexpr float k_CoinTestRadius = 0.4f;

    void OnStage(platform::FrameStage stage) override;
    const TrackAuditCounts& counts() const { return m_Counts; }

    // Distance from `point` to the polyline through the segment's path points (world units).
    static float DistanceToPath(const game::TrackSegment& segment, platform::Vec3 point);

private:
    void CheckSegment(game::TrackSegment& segment);
    void CountMet(game::TrackSegment& segment);
    void CountHits(game::TrackSegment& segment);

    TrackAuditCounts m_Counts;
    // The last segment checked and the last one entered, so each is handled once.
    platform::Ref<game::TrackSegment> m_LastSecond;
    platform::Ref<game::TrackSegment> m_LastCurrent;
    // Obstacle colliders whose hit was counted (they stay disabled after a hit).
    std::vector<platform::Ref<platform::Collider>> m_HitColliders;
    game::ObstacleFinder m_HitFinder;  // the objects CountHits looks at, in the same order every frame
};

}  // namespace app
