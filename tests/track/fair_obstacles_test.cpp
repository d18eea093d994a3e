// Every obstacle of the shipped themes can be cleared by a person at every
// speed of the run, with the shipped rig and the game scene's speeds:
// - an obstacle across all lanes can be jumped or slid under with a touch
//   window of at least 150 ms (the span of moments at which starting the move
//   clears it), the body following the jump's arc as the controller moves it;
//   a walker that crosses the lanes can always be jumped the same way;
// - a lane obstacle always leaves a lane free that a lane change reaches;
// - between finishing the move for one obstacle and having to start the move
//   for the next there is at least half a second, wherever two obstacles can
//   follow each other (within a segment and from any segment of a theme to
//   any other, as zones open and close with the run's distance), a missile counted where it meets the runner (it flies towards the
//   runner from the moment the runner enters the segment before its own);
// - an obstacle is on the track, in sight, at least that long before it has
//   to be acted on.
// The numbers all come from the content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/music_player.h"
#include "character/character_collider.h"
#include "character/character_input_controller.h"
#include "platform/assets/assets.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/routine_scheduler.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "progress/player_data.h"
#include "support/temp_dir.h"
#include "track/obstacles/all_lane_obstacle.h"
#include "track/obstacles/missile.h"
#include "track/obstacles/patrolling_obstacle.h"
#include "track/obstacles/simple_barricade.h"
#include "track/theme_data.h"
#include "track/theme_database.h"
#include "track/track_manager.h"
#include "track/track_segment.h"

using namespace platform;
using namespace game;

namespace {

constexpr float k_TouchWindow = 0.15f;  // seconds a person needs to hit a moment
constexpr float k_Reaction = 0.5f;      // seconds from seeing what comes to acting on it
constexpr float k_Pi = 3.14159265f;

// What the rig does, read from the "CharacterRig" template and the game scene's track manager.
struct Rig {
    float minSpeed = 0, maxSpeed = 0, laneOffset = 0;
    float jumpLength = 0, jumpHeight = 0, slideLength = 0, laneChangeSpeed = 0;
    float bodyHeight = 0, bodyDepth = 0, slidingTop = 0;  // the body's box (world units)
    float Ratio(float v) const { return (v - minSpeed) / (maxSpeed - minSpeed); }
    float JumpTime(float v) const { return jumpLength * (1 + Ratio(v)) / v; }
    float SlideTime(float v) const { return slideLength * (1 + Ratio(v)) / v; }
    // The longest move a runner makes for one obstacle: a jump, a slide or two lane changes.
    float MoveTime(float v) const {
        return std::max({JumpTime(v), SlideTime(v), 2 * laneOffset / laneChangeSpeed});
    }
};

// An obstacle template's box, in its own upright frame.
struct Box {
    float bottom = 0, top = 0, depth = 0;
};

Box BoxOf(const SceneObject& t) {
    const BoxCollider* c = t.GetComponent<BoxCollider>();
    EXPECT_NE(c, nullptr) << t.name() << " has no collider";
    if (!c) return {};
    return {c->center.y - c->size.y / 2, c->center.y + c->size.y / 2, c->size.z};
}

// Seconds of jump start times that carry the body's bottom over `box`
// while the two boxes overlap along the track, at speed v. The body's
// height follows the arc sin(pi t) x jumpHeight at no more than
// laneChangeSpeed, as the controller moves it.
float JumpWindow(const Rig& rig, const Box& box, float v) {
    const float T = rig.JumpTime(v);
    const float dt = 0.0005f;
    std::vector<float> height;  // body bottom over the jump, from its start
    float y = 0;
    for (float t = 0; t <= T + 0.5f; t += dt) {
        const float target = t < T ? std::sin(k_Pi * t / T) * rig.jumpHeight : 0.0f;
        y += std::clamp(target - y, -rig.laneChangeSpeed * dt, rig.laneChangeSpeed * dt);
        height.push_back(y);
    }
    const float overlap = (rig.bodyDepth + box.depth) / v;  // seconds the boxes overlap along z
    float window = 0;
    // Jump started `lead` seconds before the boxes begin to overlap.
    for (float lead = 0; lead < T + 0.5f; lead += dt) {
        bool clear = true;
        for (float t = lead; t <= lead + overlap && clear; t += dt) {
            const std::size_t i = static_cast<std::size_t>(t / dt);
            clear = i < height.size() && height[i] > box.top;
        }
        if (clear) window += dt;
    }
    return window;
}

// Seconds of slide start times that keep the body under `box` while they overlap.
float SlideWindow(const Rig& rig, const Box& box, float v) {
    if (box.bottom <= rig.slidingTop) return 0;
    return std::max(0.0f, rig.SlideTime(v) - (rig.bodyDepth + box.depth) / v);
}

struct Segment {
    std::string name;
    float length = 0;
    std::vector<float> slots;  // world units from the segment's start
    bool missile = false;      // a missile may be drawn for its slots
};

float PathLength(const TrackSegment& seg) {
    const Transform* path = seg.pathParent.get();
    float length = 0;
    for (int k = 1; path && k < path->childCount(); ++k)
        length += Vec3::Distance(path->GetChild(k - 1)->localPosition(), path->GetChild(k)->localPosition());
    return length;
}

class FairObstaclesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>(EngineConfig{{}, dir.path(), true, 1});
        ASSERT_TRUE(SceneManager::LoadSceneNow("main"));
        StartGlobalRoutine(ThemeDatabase::LoadDatabase());
        for (int i = 0; i < 5; ++i) engine->Tick(1.0f / 60);
        ASSERT_TRUE(ThemeDatabase::loaded());

        std::vector<TrackManager*> managers;
        for (const auto& root : SceneManager::GetActiveScene().roots()) root->GetComponentsInChildren(managers, true);
        ASSERT_EQ(managers.size(), 1u);
        manager = managers[0];
        rig.minSpeed = manager->minSpeed;
        rig.maxSpeed = manager->maxSpeed;
        rig.laneOffset = manager->laneOffset;
        const SceneObject* rigTemplate = Assets::GetTemplate("CharacterRig");
        ASSERT_NE(rigTemplate, nullptr);
        const auto* ctrl = rigTemplate->GetComponent<CharacterInputController>();
        ASSERT_NE(ctrl, nullptr);
        rig.jumpLength = ctrl->jumpLength;
        rig.jumpHeight = ctrl->jumpHeight;
        rig.slideLength = ctrl->slideLength;
        rig.laneChangeSpeed = ctrl->laneChangeSpeed;
        std::vector<CharacterCollider*> bodies;
        rigTemplate->GetComponentsInChildren(bodies, true);
        ASSERT_EQ(bodies.size(), 1u);
        const BoxCollider* body = bodies[0]->sceneObject().GetComponent<BoxCollider>();
        ASSERT_NE(body, nullptr);
        rig.bodyHeight = body->size.y;
        rig.bodyDepth = body->size.z;
        const float bottom = body->center.y - body->size.y / 2;
        rig.slidingTop = bottom + body->size.y * CharacterCollider::k_SlidingColliderScale.y;
    }
    void TearDown() override {
        engine.reset();
    }

    // The theme's zones as lists of segments; every obstacle template they name is checked on the way.
    std::vector<std::vector<Segment>> Zones(const ThemeData& theme, float minSpeed, float maxSpeed) {
        std::vector<std::vector<Segment>> zones;
        for (const ThemeZone& zone : theme.zones) {
            std::vector<Segment> list;
            for (const AssetReference& ref : zone.prefabList) {
                const SceneObject* t = Assets::GetTemplate(ref.address);
                const TrackSegment* seg = t ? t->GetComponent<TrackSegment>() : nullptr;
                EXPECT_NE(seg, nullptr) << ref.address;
                if (!seg) continue;
                Segment s{ref.address, PathLength(*seg), {}, false};
                if (!seg->possibleObstacles.empty())
                    for (float f : seg->obstaclePositions) s.slots.push_back(f * s.length);
                for (const AssetReference& o : seg->possibleObstacles) {
                    const SceneObject* ot = Assets::GetTemplate(o.address);
                    EXPECT_NE(ot, nullptr) << o.address;
                    if (!ot) continue;
                    s.missile = s.missile || ot->GetComponent<Missile>();
                    CheckObstacle(*ot, minSpeed, maxSpeed);
                }
                list.push_back(s);
            }
            zones.push_back(list);
        }
        return zones;
    }

    // How the obstacle is cleared: over, under or round it, with the touch window a person needs.
    void CheckObstacle(const SceneObject& t, float minSpeed, float maxSpeed) {
        const Box box = BoxOf(t);
        for (float v = minSpeed; v <= maxSpeed + 1e-3f; v += std::max(0.5f, (maxSpeed - minSpeed) / 20)) {
            SCOPED_TRACE(t.name() + " at " + std::to_string(v) + " units/s");
            const float jump = box.bottom < rig.bodyHeight ? JumpWindow(rig, box, v) : 1e9f;
            if (t.GetComponent<AllLaneObstacle>()) {
                EXPECT_GE(std::max(jump, SlideWindow(rig, box, v)), k_TouchWindow)
                    << "jump window " << jump << " s, slide window " << SlideWindow(rig, box, v) << " s";
            } else if (t.GetComponent<PatrollingObstacle>()) {
                // It walks across every lane: a person cannot count on a lane staying free.
                EXPECT_GE(jump, k_TouchWindow);
            } else {
                // A barricade leaves a lane free, a missile keeps to its lane: step aside.
                EXPECT_TRUE(t.GetComponent<SimpleBarricade>() || t.GetComponent<Missile>()) << "an unknown kind";
                EXPECT_LT(2 * rig.laneOffset / rig.laneChangeSpeed, k_Reaction);
            }
        }
    }

    // Seconds between finishing the move for an obstacle and having to start
    // the one for another `gap` units further on, at speed v (the gap closes at `closing` units/s).
    float Spare(float gap, float v, float closing) const { return gap / closing - rig.MoveTime(v); }

    // Checks the spacing of everything that can follow each other on the theme's track.
    void CheckSpacing(const std::vector<std::vector<Segment>>& zones, float minSpeed, float maxSpeed) {
        // Which segments may follow a segment: any of the theme's, itself
        // included. Within a zone the draw only avoids the same list entry,
        // and as the zones open and close with the run's distance the track
        // may move on to any zone, the same one included.
        auto followers = [&](std::size_t, std::size_t) {
            std::vector<const Segment*> out;
            for (const auto& zone : zones)
                for (const Segment& s : zone) out.push_back(&s);
            return out;
        };
        float endMargin = 1e9f;  // the least room after the last obstacle of a segment
        for (const auto& zone : zones)
            for (const Segment& s : zone)
                if (!s.slots.empty()) endMargin = std::min(endMargin, s.length - s.slots.back());
        const float step = std::max(0.5f, (maxSpeed - minSpeed) / 20);
        for (float v = minSpeed; v <= maxSpeed + 1e-3f; v += step) {
            for (std::size_t z = 0; z < zones.size(); ++z) {
                for (std::size_t i = 0; i < zones[z].size(); ++i) {
                    const Segment& a = zones[z][i];
                    SCOPED_TRACE(a.name + " at " + std::to_string(v) + " units/s");
                    for (std::size_t k = 1; k < a.slots.size(); ++k)
                        EXPECT_GE(Spare(a.slots[k] - a.slots[k - 1], v, v), k_Reaction) << "slots " << k - 1 << ", " << k;
                    for (const Segment* b : followers(z, i)) {
                        if (!a.slots.empty() && !b->slots.empty()) {
                            EXPECT_GE(Spare(a.length - a.slots.back() + b->slots.front(), v, v), k_Reaction)
                                << "then " << b->name;
                        }
                        if (b->missile) CheckMissile(a, *b, v, endMargin);
                    }
                }
            }
        }
    }

    // A missile in `m` starts flying when the runner enters `p`, the segment
    // before: it meets the runner (x_meet units from p's start) sooner than its
    // slot suggests, and that is where the spacing must hold.
    void CheckMissile(const Segment& p, const Segment& m, float v, float endMargin) {
        for (float slot : m.slots) {
            const float meet = (p.length + slot) * v / (v + Missile::k_Speed);
            std::vector<float> others = {-endMargin};  // the last obstacle before p, at the closest
            for (float s : p.slots) others.push_back(s);
            for (float s : m.slots)
                if (s != slot) others.push_back(p.length + s);
            for (float o : others)
                EXPECT_GE(Spare(std::fabs(meet - o), v, v), k_Reaction)
                    << "a missile of " << m.name << " after " << p.name << " meets the runner " << meet
                    << " units into it, " << std::fabs(meet - o) << " units from another obstacle";
        }
    }

    testing_support::TempDir dir;
    std::unique_ptr<Engine> engine;
    TrackManager* manager = nullptr;
    Rig rig;
};

TEST_F(FairObstaclesTest, TheBodyKeepsUpWithItsJumpAtEverySpeed) {
    for (float v = rig.minSpeed; v <= rig.maxSpeed + 1e-3f; v += 1.0f) {
        SCOPED_TRACE(v);
        // The body keeps up with the arc at its steepest (no lag eats the window).
        EXPECT_GE(rig.laneChangeSpeed, k_Pi * rig.jumpHeight / rig.JumpTime(v));
    }
}

TEST_F(FairObstaclesTest, EveryThemesObstaclesCanBeClearedAtEverySpeed) {
    ASSERT_NE(ThemeDatabase::dictionnary(), nullptr);
    int themes = 0;
    for (const auto& [name, theme] : *ThemeDatabase::dictionnary()) {
        SCOPED_TRACE(name);
        ++themes;
        CheckSpacing(Zones(*theme, rig.minSpeed, rig.maxSpeed), rig.minSpeed, rig.maxSpeed);
    }
    EXPECT_GE(themes, 2);
    // The tutorial runs at the lowest speed only.
    ASSERT_TRUE(manager->tutorialThemeData);
    SCOPED_TRACE("tutorial");
    CheckSpacing(Zones(*manager->tutorialThemeData, rig.minSpeed, rig.minSpeed), rig.minSpeed, rig.minSpeed);
}

TEST_F(FairObstaclesTest, NoObstacleSlipsBetweenTwoFramesAtTheGamesFrameRate) {
    // Collisions are tested frame by frame: at the top speed and the game's
    // frame rate the runner must move less in a frame than its body and the
    // thinnest obstacle are deep together.
    const float perFrame = rig.maxSpeed / static_cast<float>(MusicPlayer::k_TargetFrameRate);
    for (const auto& [name, theme] : *ThemeDatabase::dictionnary())
        for (const ThemeZone& zone : theme->zones)
            for (const AssetReference& ref : zone.prefabList)
                for (const AssetReference& o : Assets::GetTemplate(ref.address)->GetComponent<TrackSegment>()->possibleObstacles)
                    EXPECT_LT(perFrame, rig.bodyDepth + BoxOf(*Assets::GetTemplate(o.address)).depth) << o.address;
}

TEST_F(FairObstaclesTest, WhatComesIsOnTheTrackInTimeToActOnIt) {
    // The track ahead holds k_DesiredSegmentCount segments: the shortest of
    // them, less the one the runner is on, must give a person the time to
    // see an obstacle and make the longest move for it.
    float shortest = 1e9f;
    for (const auto& [name, theme] : *ThemeDatabase::dictionnary())
        for (const ThemeZone& zone : theme->zones)
            for (const AssetReference& ref : zone.prefabList)
                if (const SceneObject* t = Assets::GetTemplate(ref.address))
                    shortest = std::min(shortest, PathLength(*t->GetComponent<TrackSegment>()));
    const float ahead = shortest * static_cast<float>(TrackManager::k_DesiredSegmentCount - 1);
    EXPECT_GE(ahead / rig.maxSpeed, k_Reaction + rig.MoveTime(rig.maxSpeed));
}

}  // namespace
