// The weaker bot's misses: each obstacle is drawn once when it comes into
// view and keeps its draw while it stays in view (a draw made again every
// frame would overlook almost nothing, since an obstacle is seen for many
// frames); the share overlooked follows the rate; one seed overlooks the
// same obstacles every time; what it reports is what it removed.
#include <gtest/gtest.h>

#include <vector>

#include "autopilot/overlooking.h"

using game::Hazard;
using game::Overlooking;

namespace {

// Obstacle n, identified as the track reader identifies them: by the obstacle's address.
Hazard Obstacle(const int* id) {
    Hazard h;
    h.id = id;
    return h;
}

// Plays `count` obstacles past the bot, each in view for `frames` frames with
// the next one already in view; returns the ids the planner was shown at least once.
std::vector<const void*> Play(Overlooking& o, int count, int frames, std::vector<int>& storage) {
    storage.assign(count + 1, 0);
    std::vector<const void*> shown;
    for (int n = 0; n < count; ++n) {
        for (int f = 0; f < frames; ++f) {
            std::vector<Hazard> hazards = {Obstacle(&storage[n]), Obstacle(&storage[n + 1])};
            o.Filter(hazards);
            for (const Hazard& h : hazards)
                if (shown.empty() || shown.back() != h.id) {
                    bool known = false;
                    for (const void* s : shown) known = known || s == h.id;
                    if (!known) shown.push_back(h.id);
                }
        }
    }
    return shown;
}

}  // namespace

TEST(Overlooking, DrawsEachObstacleOnceAndOverlooksTheRateOfThem) {
    struct Row {
        float rate;
        double low, high;  // share overlooked of 2000 obstacles
    };
    const Row rows[] = {{0.0f, 0.0, 0.0}, {0.15f, 0.12, 0.18}, {0.5f, 0.46, 0.54}, {1.0f, 1.0, 1.0}};
    for (const Row& row : rows) {
        Overlooking o;
        o.Set(row.rate, 7);
        std::vector<int> storage;
        const std::vector<const void*> shown = Play(o, 2000, 30, storage);
        EXPECT_EQ(o.seen(), 2001) << "rate " << row.rate << ": every obstacle is drawn once, not once a frame";
        const double share = static_cast<double>(o.overlooked()) / static_cast<double>(o.seen());
        EXPECT_GE(share, row.low) << "rate " << row.rate;
        EXPECT_LE(share, row.high) << "rate " << row.rate;
        // What it reports is what it did: the obstacles never shown to the planner are the overlooked ones.
        EXPECT_EQ(static_cast<std::int64_t>(shown.size()), o.seen() - o.overlooked()) << "rate " << row.rate;
    }
}

TEST(Overlooking, OneSeedOverlooksTheSameObstacles) {
    auto overlookedBy = [](std::uint32_t seed) {
        Overlooking o;
        o.Set(0.3f, seed);
        std::vector<int> storage(200);
        std::vector<bool> missed;
        for (int& obstacle : storage) {
            std::vector<Hazard> hazards = {Obstacle(&obstacle)};
            o.Filter(hazards);
            missed.push_back(hazards.empty());
        }
        return missed;
    };
    EXPECT_EQ(overlookedBy(11), overlookedBy(11));
    EXPECT_NE(overlookedBy(11), overlookedBy(12));
}

TEST(Overlooking, KeepsTheOthersInOrder) {
    Overlooking o;
    o.Set(1.0f, 1);
    int a = 0, b = 0, c = 0;
    std::vector<Hazard> first = {Obstacle(&a)};
    o.Filter(first);  // a is overlooked for as long as it stays in view
    ASSERT_TRUE(first.empty());
    o.Set(0.0f, 1);
    std::vector<Hazard> next = {Obstacle(&b), Obstacle(&a), Obstacle(&c)};
    o.Filter(next);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].id, &b);
    EXPECT_EQ(next[1].id, &c);
}
