// A minute of play on the shipped "Day" theme with Zudaza on the shipped
// rig: a scripted player looks at the obstacles ahead and swipes through the
// input service, as a finger would, to change lanes around barricades and
// missiles, jump low fences and critters and slide under high bars. On a
// known seed the run lasts past 60 seconds without a hit, and the coins
// picked up on the way reach the profile and its save file.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content_rig.h"
#include "platform/headless/scripted_input.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "track/obstacles/all_lane_obstacle.h"
#include "track/obstacles/missile.h"
#include "track/obstacles/obstacle.h"
#include "track/obstacles/patrolling_obstacle.h"
#include "track/obstacles/simple_barricade.h"

using namespace platform;
using namespace game;

namespace {

// Plays by looking at the obstacles ahead of the body, in the rig's frame
// (x across the lanes, z along the track, distances in world units).
class ScriptedPlayer {
public:
    ScriptedPlayer(CharacterInputController& ctrl, TrackManager& tm) : m_Ctrl(ctrl), m_Tm(tm) {}

    // Called once a frame; queues at most one swipe at a time.
    void Think() {
        ScriptedInput& in = ScriptedInput::Get();
        if (in.busy()) return;
        const Transform& rig = m_Ctrl.transform();
        const float speed = m_Tm.speed();
        const float ratio = m_Tm.speedRatio();
        const float jumpLength = m_Ctrl.jumpLength * (1 + ratio);
        // A swipe acts two frames after it is queued.
        const float lag = 2.0f * speed / 60.0f;

        m_Obstacles.clear();
        FindObjectsOfType(m_Obstacles);
        float laneDanger[3] = {1e9f, 1e9f, 1e9f};  // distance to the nearest single-lane obstacle
        bool jump = false, slide = false;
        for (Obstacle* o : m_Obstacles) {
            auto* box = o->GetComponent<BoxCollider>();
            if (!box || !box->enabled) continue;  // already hit
            const Vec3 p = rig.InverseTransformPoint(o->transform().position());
            if (p.z < -0.8f || p.z > 14.0f) continue;
            if (dynamic_cast<AllLaneObstacle*>(o)) {
                if (box->center.y > 0.6f) {
                    // A high bar: slide so that the slide covers it.
                    slide |= p.z - lag < 1.0f && p.z > 0.3f;
                } else {
                    // A low fence: the arc's top over it.
                    jump |= p.z - lag < jumpLength * 0.5f && p.z > 0.2f;
                }
            } else if (dynamic_cast<PatrollingObstacle*>(o)) {
                jump |= p.z - lag < jumpLength * 0.5f && p.z > 0.2f;
            } else {
                // Barricades stand still; a flying missile closes in at its own speed too.
                float z = p.z;
                if (auto* m = dynamic_cast<Missile*>(o); m && m->isMoving()) z *= speed / (speed + Missile::k_Speed);
                const int lane = static_cast<int>(std::lround(p.x / m_Tm.laneOffset)) + 1;
                if (lane >= 0 && lane <= 2) laneDanger[lane] = std::min(laneDanger[lane], z);
            }
        }

        const int lane = m_Ctrl.currentLane();
        if (laneDanger[lane] < 9.0f) {
            // Towards the lane that stays clear the longest, one lane a swipe.
            int best = lane;
            for (int l = 0; l < 3; ++l)
                if (laneDanger[l] > laneDanger[best] + 0.01f ||
                    (laneDanger[l] >= laneDanger[best] - 0.01f && std::abs(l - lane) < std::abs(best - lane)))
                    best = l;
            if (best != lane) {
                // Never step through a lane that is about to be hit.
                const int step = best > lane ? 1 : -1;
                if (laneDanger[lane + step] > 1.2f) {
                    Swipe({step * 60.0f, 0});
                    return;
                }
            }
        }
        if (slide && !m_Ctrl.isSliding()) {
            Swipe({0, -60});
        } else if (jump && !m_Ctrl.isJumping()) {
            Swipe({0, 60});
        }
    }

    int swipes() const { return m_Swipes; }

private:
    void Swipe(Vec2 delta) {
        ScriptedInput::Get().Swipe({360, 640}, delta, 1);
        ++m_Swipes;
    }

    CharacterInputController& m_Ctrl;
    TrackManager& m_Tm;
    std::vector<Obstacle*> m_Obstacles;
    int m_Swipes = 0;
};

class DodgeRunTest : public game::test::ContentRigFixture {};

TEST_F(DodgeRunTest, SwipesDodgeASeededDayTrackForAMinuteAndCoinsReachTheProfile) {
    ASSERT_NE(ThemeDatabase::GetThemeData("Day"), nullptr);
    BeginRun(1234);
    EXPECT_EQ(ctrl->character->characterName, "Zudaza");
    const int coinsBefore = PlayerData::instance()->coins();
    const int lives = ctrl->currentLife();

    ScriptedPlayer player(*ctrl, *tm);
    int frames = 0;
    int lanesSeen = 0;
    bool jumped = false, slid = false;
    for (; frames < 61 * 60; ++frames) {
        player.Think();
        Step();
        if (ctrl->currentLife() != lives) break;
        lanesSeen |= 1 << ctrl->currentLane();
        jumped |= ctrl->isJumping();
        slid |= ctrl->isSliding();
    }
    EXPECT_EQ(ctrl->currentLife(), lives) << "hit after " << frames / 60.0f << " s at "
                                         << tm->worldDistance() << " units";
    EXPECT_TRUE(tm->isMoving());
    EXPECT_GE(frames, 60 * 60);
    EXPECT_GT(tm->worldDistance(), 60 * tm->minSpeed);
    // The player had to do all three moves.
    EXPECT_EQ(lanesSeen, 0b111);
    EXPECT_TRUE(jumped);
    EXPECT_TRUE(slid);

    const int collected = ctrl->coins();
    EXPECT_GT(collected, 20);
    EXPECT_EQ(PlayerData::instance()->coins(), coinsBefore + collected);
    tm->End();
    Step(2);
    ASSERT_TRUE(PlayerData::instance()->SaveAt(SaveMoment::Quit));
    PlayerData::Create();  // the profile again, from its save file
    EXPECT_EQ(PlayerData::instance()->coins(), coinsBefore + collected);
}

}  // namespace
