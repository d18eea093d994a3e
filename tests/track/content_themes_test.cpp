// The shipped track content: every asset file loads, and the themes have what
// a run needs — zones with segment templates of varied lengths whose paths
// and obstacle slots are usable, obstacle templates addressed by their own
// names with an obstacle kind and a collider on the obstacle layer, every
// kind used in "Day", coin and premium pickups, clouds, sky and ground
// meshes — the tutorial's three lessons use obstacles that suit them, and
// every segment's scenery is laid in pieces the world's curve can bend.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/core/log_capture.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/scene.h"
#include "support/engine_fixture.h"
#include "track/coin.h"
#include "track/obstacles/all_lane_obstacle.h"
#include "track/obstacles/missile.h"
#include "track/obstacles/patrolling_obstacle.h"
#include "track/obstacles/simple_barricade.h"
#include "track/theme_data.h"
#include "track/track_segment.h"
#include "track/world_curver.h"

using namespace platform;
using namespace game;

namespace {

constexpr int k_ObstacleLayer = 9;
constexpr int k_CoinLayer = 8;

class ContentThemesTest : public testing_support::EngineFixture {
protected:
    ThemeData* Theme(const char* address) { return Assets::Get<ThemeData>(address); }

    // The obstacle template behind `ref`, checked for what spawning and the collider need.
    const SceneObject* CheckedObstacle(const AssetReference& ref) {
        const SceneObject* t = Assets::GetTemplate(ref.address);
        EXPECT_NE(t, nullptr) << ref.address;
        if (!t) return nullptr;
        EXPECT_EQ(t->name(), ref.address) << "obstacles are instantiated by their template's name";
        EXPECT_NE(t->GetComponent<Obstacle>(), nullptr) << ref.address;
        EXPECT_EQ(t->layer(), k_ObstacleLayer) << ref.address;
        EXPECT_NE(t->GetComponent<BoxCollider>(), nullptr) << ref.address;
        return t;
    }

    // Checks one theme's zones and segments; adds the obstacle kinds it uses to `kinds`.
    void CheckZones(const ThemeData& theme, int minZones, int minTemplates, std::set<std::string>& kinds) {
        EXPECT_GE(static_cast<int>(theme.zones.size()), minZones) << theme.themeName;
        std::set<int> lengths;
        for (const ThemeZone& zone : theme.zones) {
            EXPECT_GE(static_cast<int>(zone.prefabList.size()), minTemplates) << theme.themeName;
            for (const AssetReference& ref : zone.prefabList) {
                const SceneObject* t = Assets::GetTemplate(ref.address);
                ASSERT_NE(t, nullptr) << ref.address;
                const TrackSegment* seg = t->GetComponent<TrackSegment>();
                ASSERT_NE(seg, nullptr) << ref.address;
                ASSERT_TRUE(seg->pathParent) << ref.address;
                EXPECT_GE(seg->pathParent->childCount(), 2) << ref.address;
                // Straight along +z from the origin, so joins and mirroring are exact.
                const Transform* last = seg->pathParent->GetChild(seg->pathParent->childCount() - 1);
                EXPECT_FLOAT_EQ(seg->pathParent->GetChild(0)->localPosition().z, 0) << ref.address;
                EXPECT_FLOAT_EQ(last->localPosition().x, 0) << ref.address;
                const float length = last->localPosition().z;
                EXPECT_GE(length, 10) << ref.address;
                // Long enough for a missile's run-up, well short of the floating origin's 100 units.
                EXPECT_LE(length, 60) << ref.address;
                lengths.insert(static_cast<int>(length));
                for (float slot : seg->obstaclePositions) {
                    EXPECT_GT(slot, 0) << ref.address;
                    EXPECT_LT(slot, 1) << ref.address;
                }
                if (!seg->obstaclePositions.empty()) { EXPECT_FALSE(seg->possibleObstacles.empty()) << ref.address; }
                for (const AssetReference& o : seg->possibleObstacles)
                    if (const SceneObject* ot = CheckedObstacle(o))
                        if (const Obstacle* kind = ot->GetComponent<Obstacle>())
                            kinds.insert(TypeRegistry::Find(std::type_index(typeid(*kind)))->name);
            }
        }
        EXPECT_GE(lengths.size(), 3u) << theme.themeName << ": segments of varied lengths";
    }

    void CheckLook(const ThemeData& theme) {
        ASSERT_TRUE(theme.collectiblePrefab) << theme.themeName;
        const Coin* coin = theme.collectiblePrefab->GetComponent<Coin>();
        ASSERT_NE(coin, nullptr);
        EXPECT_FALSE(coin->isPremium);
        EXPECT_EQ(theme.collectiblePrefab->layer(), k_CoinLayer);
        EXPECT_NE(theme.collectiblePrefab->GetComponent<BoxCollider>(), nullptr);
        ASSERT_TRUE(theme.premiumCollectible);
        const Coin* premium = theme.premiumCollectible->GetComponent<Coin>();
        ASSERT_NE(premium, nullptr);
        EXPECT_TRUE(premium->isPremium);
        EXPECT_EQ(theme.premiumCollectible->layer(), k_CoinLayer);
        // Spawning instantiates the premium pickup by its template's name.
        EXPECT_TRUE(Assets::Exists(theme.premiumCollectible->name()));
        EXPECT_FALSE(theme.cloudPrefabs.empty());
        for (const auto& cloud : theme.cloudPrefabs) EXPECT_TRUE(cloud) << theme.themeName;
        EXPECT_GT(theme.cloudNumber, 0);
        EXPECT_TRUE(theme.themeIcon) << theme.themeName;
        EXPECT_TRUE(theme.skyMesh);
        EXPECT_TRUE(theme.UIGroundMesh);
        EXPECT_GT(theme.fogColor.a, 0);
    }
};

TEST_F(ContentThemesTest, EveryAssetFileLoads) {
    LogCapture log;
    const std::vector<std::string> errors = Assets::ValidateAll();
    for (const std::string& e : errors) ADD_FAILURE() << e;
}

TEST_F(ContentThemesTest, DayHasTwoZonesEveryObstacleKindAndItsPickups) {
    ThemeData* day = Theme("Day");
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->themeName, "Day");
    std::set<std::string> kinds;
    CheckZones(*day, 2, 3, kinds);
    EXPECT_EQ(kinds, (std::set<std::string>{"SimpleBarricade", "AllLaneObstacle", "PatrollingObstacle", "Missile"}));
    CheckLook(*day);
}

TEST_F(ContentThemesTest, TheShopSellsASecondThemeWithItsOwnLook) {
    const std::vector<std::string> labelled = Assets::AddressesWithLabel("themeData");
    EXPECT_GE(labelled.size(), 2u);
    std::set<std::string> names;
    for (const std::string& address : labelled) {
        ThemeData* theme = Theme(address.c_str());
        ASSERT_NE(theme, nullptr) << address;
        names.insert(theme->themeName);
        std::set<std::string> kinds;
        CheckZones(*theme, 1, 1, kinds);
        CheckLook(*theme);
        if (theme->themeName != "Day") {
            EXPECT_GT(theme->cost, 0) << address;
            EXPECT_GT(theme->premiumCost, 0) << address;
            EXPECT_NE(theme->skyMesh.get(), Theme("Day")->skyMesh.get());
            EXPECT_NE(theme->zones[0].prefabList[0].address, Theme("Day")->zones[0].prefabList[0].address);
        }
    }
    EXPECT_TRUE(names.count("Day"));
    EXPECT_EQ(names.size(), labelled.size()) << "theme names are unique";
    // The tutorial's theme is not for sale.
    EXPECT_FALSE(names.count("Tutorial"));
}

TEST_F(ContentThemesTest, EveryThemeLooksItsOwnAndMostHaveObstaclesOfTheirOwn) {
    // A player tells the themes apart at a glance: each has its own sky,
    // menu ground, icon and fog, and all but the first two (which share
    // theirs) their own obstacle templates, of every kind.
    const std::vector<std::string> labelled = Assets::AddressesWithLabel("themeData");
    ASSERT_GE(labelled.size(), 5u);
    std::set<const void*> skies, grounds, icons;
    std::set<std::vector<float>> fogs;
    std::set<std::set<std::string>> obstacleSets;
    for (const std::string& address : labelled) {
        SCOPED_TRACE(address);
        const ThemeData* theme = Theme(address.c_str());
        ASSERT_NE(theme, nullptr);
        skies.insert(theme->skyMesh.get());
        grounds.insert(theme->UIGroundMesh.get());
        icons.insert(theme->themeIcon.get());
        fogs.insert({theme->fogColor.r, theme->fogColor.g, theme->fogColor.b});
        std::set<std::string> obstacles, kinds;
        for (const ThemeZone& zone : theme->zones)
            for (const AssetReference& ref : zone.prefabList)
                for (const AssetReference& o : Assets::GetTemplate(ref.address)->GetComponent<TrackSegment>()->possibleObstacles) {
                    obstacles.insert(o.address);
                    if (const SceneObject* t = CheckedObstacle(o))
                        kinds.insert(TypeRegistry::Find(std::type_index(typeid(*t->GetComponent<Obstacle>())))->name);
                }
        EXPECT_EQ(kinds.size(), 4u) << "every obstacle kind";
        obstacleSets.insert(obstacles);
    }
    EXPECT_EQ(skies.size(), labelled.size());
    EXPECT_EQ(grounds.size(), labelled.size());
    EXPECT_EQ(icons.size(), labelled.size());
    EXPECT_EQ(fogs.size(), labelled.size());
    EXPECT_GE(obstacleSets.size(), labelled.size() - 1);
    // No two obstacle sets share a template, apart from the first two themes' one set.
    std::set<std::string> seen;
    std::size_t total = 0;
    for (const auto& set : obstacleSets) {
        total += set.size();
        seen.insert(set.begin(), set.end());
    }
    EXPECT_EQ(seen.size(), total);
}

TEST_F(ContentThemesTest, EveryThemeGetsHarderTheFurtherARunGoes) {
    // The zones a run can still enter far into it hold more obstacles a
    // unit, and at least half as many again of them across all lanes (they
    // must be timed; a lane change clears none), than the zones it starts
    // in; some zone is open at every distance, and a run starts in an open one.
    constexpr float k_Far = 1e7f;
    for (const std::string& address : Assets::AddressesWithLabel("themeData")) {
        SCOPED_TRACE(address);
        const ThemeData* theme = Theme(address.c_str());
        ASSERT_NE(theme, nullptr);
        EXPECT_TRUE(theme->zones[0].OpenAt(0));
        std::vector<float> edges = {0, k_Far};
        for (const ThemeZone& z : theme->zones) edges.insert(edges.end(), {float(z.fromDistance), float(z.untilDistance)});
        for (float d : edges) {
            bool open = false;
            for (const ThemeZone& z : theme->zones) open = open || z.OpenAt(d);
            EXPECT_TRUE(open) << "no zone open at " << d;
        }
        // Mean over the zones open at `d` of a zone's slots, and its all-lane slots, per unit of its segments.
        auto density = [&](float d, bool allLaneOnly) {
            float sum = 0;
            int zones = 0;
            for (const ThemeZone& z : theme->zones) {
                if (!z.OpenAt(d)) continue;
                float slots = 0, length = 0;
                for (const AssetReference& ref : z.prefabList) {
                    const TrackSegment* seg = Assets::GetTemplate(ref.address)->GetComponent<TrackSegment>();
                    // Templates are not enabled, so their length is read off their straight path.
                    const Transform* path = seg->pathParent.get();
                    length += path->GetChild(path->childCount() - 1)->localPosition().z;
                    float share = 1;
                    if (allLaneOnly && !seg->possibleObstacles.empty()) {
                        int allLane = 0;
                        for (const AssetReference& o : seg->possibleObstacles)
                            allLane += Assets::GetTemplate(o.address)->GetComponent<AllLaneObstacle>() != nullptr;
                        share = static_cast<float>(allLane) / static_cast<float>(seg->possibleObstacles.size());
                    }
                    if (!seg->possibleObstacles.empty()) slots += share * static_cast<float>(seg->obstaclePositions.size());
                }
                sum += slots / length;
                ++zones;
            }
            return zones ? sum / static_cast<float>(zones) : 0.0f;
        };
        EXPECT_GT(density(k_Far, false), density(0, false));
        EXPECT_GE(density(k_Far, true), 1.5f * density(0, true));
    }
}

TEST_F(ContentThemesTest, TheTutorialsLessonsUseObstaclesThatSuitThem) {
    ThemeData* tutorial = Theme("Tutorial");
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->zones.size(), 3u);
    CheckLook(*tutorial);

    // Lesson by lesson: lane change, jump, slide. A jump clears low obstacles
    // (top below 0.6 units); a slide (half of a one-unit runner) passes under
    // obstacles whose box starts above 0.55 units, where a standing runner is caught.
    for (int lesson = 0; lesson < 3; ++lesson) {
        for (const AssetReference& ref : tutorial->zones[lesson].prefabList) {
            const TrackSegment* seg = Assets::GetTemplate(ref.address)->GetComponent<TrackSegment>();
            ASSERT_NE(seg, nullptr);
            EXPECT_FALSE(seg->obstaclePositions.empty()) << ref.address;
            ASSERT_FALSE(seg->possibleObstacles.empty()) << ref.address;
            for (const AssetReference& o : seg->possibleObstacles) {
                const SceneObject* t = CheckedObstacle(o);
                ASSERT_NE(t, nullptr);
                const BoxCollider* box = t->GetComponent<BoxCollider>();
                ASSERT_NE(box, nullptr);
                const float bottom = box->center.y - box->size.y / 2;
                const float top = box->center.y + box->size.y / 2;
                switch (lesson) {
                    case 0:
                        EXPECT_NE(t->GetComponent<SimpleBarricade>(), nullptr) << o.address;
                        break;
                    case 1:
                        EXPECT_NE(t->GetComponent<AllLaneObstacle>(), nullptr) << o.address;
                        EXPECT_LE(top, 0.6f) << o.address;
                        break;
                    case 2:
                        EXPECT_NE(t->GetComponent<AllLaneObstacle>(), nullptr) << o.address;
                        EXPECT_GE(bottom, 0.55f) << o.address;
                        EXPECT_LE(bottom, 0.9f) << o.address;
                        break;
                }
                // An all-lane obstacle spans the three lanes.
                if (lesson > 0) { EXPECT_GE(box->size.x, 3.0f) << o.address; }
            }
        }
    }
}

TEST_F(ContentThemesTest, EverySegmentsSceneryBendsWithTheWorld) {
    // The world's curve moves each vertex down by the square of its distance
    // ahead, and a part is flat between its vertices: a road as long as its
    // segment would run straight under the curve and open a hole in the
    // street before the camera. Between two vertices along the track the
    // scenery may sag at most a fifth of a unit below the curve (a building
    // block 7 units deep sags 0.12, the street's 4-unit pieces 0.04).
    const float curve = game::WorldCurver().curveStrength;
    for (const char* address : {"Day", "NightTime", "Tutorial"}) {
        const ThemeData* theme = Theme(address);
        ASSERT_NE(theme, nullptr) << address;
        for (const ThemeZone& zone : theme->zones)
            for (const AssetReference& ref : zone.prefabList) {
                const SceneObject* t = Assets::GetTemplate(ref.address);
                ASSERT_NE(t, nullptr) << ref.address;
                std::vector<MeshFilter*> filters;
                t->GetComponentsInChildren(filters, true);
                ASSERT_FALSE(filters.empty()) << ref.address;
                for (const MeshFilter* f : filters) {
                    ASSERT_TRUE(f->mesh) << ref.address;
                    for (std::size_t i = 0; i < f->mesh->parts.size(); ++i) {
                        const MeshPart& part = f->mesh->parts[i];
                        // The part's length along the track (z), turned as it is.
                        const Quat q = Quat::Euler(part.rotation);
                        const Vec3 x = q * Vec3{part.scale.x, 0, 0}, y = q * Vec3{0, part.scale.y, 0},
                                   z = q * Vec3{0, 0, part.scale.z};
                        const float length = std::abs(x.z) + std::abs(y.z) + std::abs(z.z);
                        EXPECT_LE(curve * length * length / 4, 0.2f)
                            << ref.address << ": part " << i << " is " << length << " units long";
                    }
                }
            }
    }
}

}  // namespace
