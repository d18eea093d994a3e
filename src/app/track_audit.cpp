/*
 * Inspects the live track once a frame, in LateUpdate, and adds what it finds to the counts. The
 * segment in second place gets a placement check when it changes, the current one has its
 * obstacles counted as met, and the first three are searched for new hits. References to the last
 * segments and to colliders already counted keep one thing from being counted again on later
 * frames.
 */
#include "app/track_audit.h"

#include <algorithm>
#include <cmath>

#include "character/consumable.h"
#include "flow/game_manager.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "track/coin.h"
#include "track/obstacles/obstacle.h"
#include "track/track_manager.h"
#include "track/track_segment.h"

using namespace platform;

namespace app {

namespace {

// Walkers and missiles cross the coin line by design; only standing obstacles count.
bool Stands(const game::Obstacle& o) { return !o.Describe().moves(); }

// Visits only direct children of the object root that carry an Obstacle themselves. Objects being
// destroyed are skipped, as they may still hang in the tree; a segment without a root yields
// nothing.
template <class F>
void ForEachObstacle(game::TrackSegment& segment, F&& f) {
    Transform* root = segment.objectRoot.get();
    for (int i = 0; root && i < root->childCount(); ++i) {
        SceneObject& o = root->GetChild(i)->sceneObject();
        if (o.isDestroying()) continue;
        if (game::Obstacle* obstacle = o.GetComponent<game::Obstacle>()) f(o, *obstacle);
    }
}

}  // namespace

// Takes the smallest distance over the stretches between neighbouring path points. A path of one
// point gives the distance to it, and one without points the distance to the segment's own
// position.
float TrackAudit::DistanceToPath(const game::TrackSegment& segment, Vec3 point) {
    const Transform* path = segment.pathParent.get();
    const int n = path ? path->childCount() : 0;
    if (n == 0) return Vec3::Distance(point, segment.transform().position());
    float best = Vec3::Distance(point, path->GetChild(0)->position());
    for (int k = 1; k < n; ++k) {
        const Vec3 a = path->GetChild(k - 1)->position();
        const Vec3 b = path->GetChild(k)->position();
        const Vec3 ab = b - a;
        const float len2 = Vec3::Dot(ab, ab);
        // The clamp keeps the nearest point on the stretch. From (0,0,0) to (0,0,10), the point
        // (3,0,14) gives 1.4, held to 1, and so a distance of 5. Two path points in the same place
        // give 0 instead of a division by zero.
        const float f = len2 > 0 ? std::clamp(Vec3::Dot(point - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, Vec3::Distance(point, a + ab * f));
    }
    return best;
}

void TrackAudit::CheckSegment(game::TrackSegment& segment) {
    const float lanes = segment.manager ? segment.manager->laneOffset : 1.0f;
    // The path runs along the middle, so an object in an outer lane is already a lane offset away
    // from it; the tolerance comes on top.
    const float reach = lanes + k_PlacementTolerance;
    ForEachObstacle(segment, [&](SceneObject& o, game::Obstacle&) {
        if (DistanceToPath(segment, o.transform().position()) > reach) ++m_Counts.misplacedObstacles;
    });
    // These pickups are direct children of the segment, whereas the line coins tested below have a
    // parent of their own.
    Transform& st = segment.transform();
    for (int i = 0; i < st.childCount(); ++i) {
        SceneObject& o = st.GetChild(i)->sceneObject();
        if (o.isDestroying() || !(o.GetComponent<game::Consumable>() || o.GetComponent<game::Coin>())) continue;
        if (DistanceToPath(segment, o.transform().position()) > reach) ++m_Counts.misplacedPickups;
    }
    Transform* coins = segment.collectibleTransform.get();
    for (int i = 0; coins && i < coins->childCount(); ++i) {
        const Vec3 p = coins->GetChild(i)->position();
        Collider* hits[4] = {};
        const int n = Physics::OverlapSphereNonAlloc(p, k_CoinTestRadius, hits, 4, 1 << game::TrackManager::k_ObstacleLayer);
        for (int h = 0; h < n; ++h) {
            const game::Obstacle* obstacle = hits[h]->GetComponent<game::Obstacle>();
            if (obstacle && Stands(*obstacle)) {
                ++m_Counts.coinsInObstacles;
                // Counts a coin once, even when several standing obstacles reach it.
                break;
            }
        }
    }
}

void TrackAudit::CountMet(game::TrackSegment& segment) {
    ForEachObstacle(segment, [&](SceneObject& o, game::Obstacle&) { ++m_Counts.obstaclesMet[o.name()]; });
}

// Finds hits by their trace, a collider that has been switched off. As it stays off, each collider
// counted is remembered and passed over on later frames.
void TrackAudit::CountHits(game::TrackSegment& segment) {
    Transform* root = segment.objectRoot.get();
    for (int i = 0; root && i < root->childCount(); ++i) {
        SceneObject& o = root->GetChild(i)->sceneObject();
        if (o.isDestroying()) continue;
        // Asked for each living child, before any test on the result, so that the finder meets the
        // objects in the same order every frame.
        const game::ObstacleFinder::Found found = m_HitFinder.Find(o);
        if (!found.obstacle) continue;
        Collider* c = found.collider;
        // The runner's collider switches an obstacle's collider off when it hits it.
        if (!c || c->enabled) continue;
        if (std::any_of(m_HitColliders.begin(), m_HitColliders.end(),
                        [c](const Ref<Collider>& r) { return r.get() == c; }))
            continue;
        m_HitColliders.emplace_back(c);
        ++m_Counts.hitsByObstacle[o.name()];
    }
}

void TrackAudit::OnStage(FrameStage stage) {
    if (stage != FrameStage::LateUpdate) return;
    game::TrackManager* tm = game::TrackManager::instance();
    if (!tm || !tm->isLoaded || tm->isTutorial() || !tm->sceneObject().activeInHierarchy()) return;
    // Forgets colliders that no longer exist, which keeps the list from growing over a long run.
    m_HitColliders.erase(std::remove_if(m_HitColliders.begin(), m_HitColliders.end(),
                                        [](const Ref<Collider>& r) { return !r; }),
                         m_HitColliders.end());
    const auto& segments = tm->segments();
    // Segments only move forward through the list: the one in second place
    // is new when it changed, and the current one likewise.
    if (segments.size() >= 2 && segments[1] && segments[1].get() != m_LastSecond.get()) {
        m_LastSecond = segments[1];
        CheckSegment(*segments[1]);
    }
    // Until the runner moves, m_LastCurrent is left alone, so the first segment is counted once
    // the run sets off and not while it waits.
    if (!segments.empty() && segments[0] && tm->isMoving() && segments[0].get() != m_LastCurrent.get()) {
        m_LastCurrent = segments[0];
        CountMet(*segments[0]);
    }
    // A missile of the next segments may fly into the runner before the runner reaches them.
    m_HitFinder.Rewind();
    for (std::size_t i = 0; i < segments.size() && i < 3; ++i)
        if (game::TrackSegment* s = segments[i].get()) CountHits(*s);
}

}  // namespace app
