// Pins down mission records: the kind made for each stored number, the
// targets and rewards a new mission draws, the description texts, the
// completion test and the stored form of the three values.
#include <gtest/gtest.h>

#include <set>

#include "platform/io/binary_reader.h"
#include "platform/io/binary_writer.h"
#include "platform/runtime/engine.h"
#include "progress/mission_base.h"

using namespace game;
using MT = MissionBase::MissionType;

// Walks past both ends of the range: -2, -1, 5 and 6 must give null, and 0 to 4 a mission of that
// very number. A caller that passes a number from a file therefore has to check for null.
TEST(MissionBase, MakesTheKindOfEachStoredNumberAndNothingElse) {
    for (int kind = -2; kind <= 6; ++kind) {
        auto m = MissionBase::GetNewMissionFromType(static_cast<MT>(kind));
        if (kind < 0 || kind > 4) {
            EXPECT_EQ(m, nullptr) << kind;
            continue;
        }
        // An assertion that stops the test, because the lines below dereference the mission.
        ASSERT_NE(m, nullptr) << kind;
        EXPECT_EQ(static_cast<int>(m->GetMissionType()), kind);
        EXPECT_EQ(m->progress, 0);
        EXPECT_EQ(m->max, 0);  // Created has not run
        EXPECT_EQ(m->reward, 0);
        EXPECT_EQ(m->HaveProgressBar(), kind != 0 && kind != 4) << kind;
    }
}

TEST(MissionBase, CreatedDrawsATargetAndItsRewardFromTheKindsTable) {
    // The row is the kind's number and the column is the reward less one, so a mission of kind 2
    // that draws reward 3 must have a target of 75.
    const std::vector<float> targets[5] = {
        {500, 1000, 1500, 2000}, {1000, 2000, 3000, 4000}, {20, 50, 75, 100}, {20, 30, 75, 150}, {3, 5, 8, 10}};
    platform::Engine engine;
    for (int kind = 0; kind < 5; ++kind) {
        std::set<int> rewards;
        // If the four rewards are equally likely, 200 draws miss one of them with a chance of
        // about 4 in 10^25, so the size check at the end is not a matter of luck.
        for (int draw = 0; draw < 200; ++draw) {
            auto m = MissionBase::GetNewMissionFromType(static_cast<MT>(kind));
            // A new mission already starts at 0, so only a value set beforehand can show that
            // Created resets the progress.
            m->progress = 9;
            m->Created();
            // Both bounds stop the test on failure, since the reward is used as an index next: a
            // reward of 0 would read before the start of the row.
            ASSERT_GE(m->reward, 1);
            ASSERT_LE(m->reward, 4);
            EXPECT_EQ(m->max, targets[kind][m->reward - 1]) << kind;
            EXPECT_EQ(m->progress, 0);
            rewards.insert(m->reward);
        }
        EXPECT_EQ(rewards.size(), 4u) << "every index is drawn for kind " << kind;
    }
}

TEST(MissionBase, DescriptionsNameTheTarget) {
    struct Case {
        MT kind;
        float max;
        const char* text;
    };
    // Metres are printed as whole numbers and fishbones as the float itself, so 499.9 becomes 499
    // while 2.5 stays 2.5. The clamp has to come before the conversion, because turning a float
    // beyond the integer's range into an integer is undefined in C++; 1e12 therefore ends at 2^31
    // - 1.
    const Case cases[] = {
        {MT::SINGLE_RUN, 1500, "Run 1500m in a single run"},
        {MT::PICKUP, 3000, "Pickup 3000 fishbones"},
        {MT::OBSTACLE_JUMP, 75, "Jump over 75 barriers"},
        {MT::SLIDING, 150, "Slide for 150m"},
        {MT::MULTIPLIER, 5, "Reach a x5 multiplier"},
        {MT::SINGLE_RUN, 499.9f, "Run 499m in a single run"},  // truncated
        {MT::PICKUP, 2.5f, "Pickup 2.5 fishbones"},            // the float's shortest form
        {MT::PICKUP, 0.1f, "Pickup 0.1 fishbones"},
        {MT::SLIDING, 1e12f, "Slide for 2147483647m"},          // clamped, never undefined
    };
    for (const auto& c : cases) {
        auto m = MissionBase::GetNewMissionFromType(c.kind);
        m->max = c.max;
        EXPECT_EQ(m->GetMissionDesc(), c.text);
    }
}

// Speed alone caps the multiplier at x5 on the game's track (speed step 4):
// the targets above it say they need the x2 power-up; other kinds say nothing more.
TEST(MissionBase, HintsSayWhatAMissionNeeds) {
    struct Case {
        MT kind;
        float max;
        const char* hint;
    };
    // The multiplier rows are that kind's whole target table, which puts the change of hint
    // between 5 and 8.
    const Case cases[] = {
        {MT::MULTIPLIER, 3, "reachable by speed alone"},
        {MT::MULTIPLIER, 5, "reachable by speed alone"},
        {MT::MULTIPLIER, 8, "needs the x2 power-up"},
        {MT::MULTIPLIER, 10, "needs the x2 power-up"},
        {MT::SINGLE_RUN, 1500, ""},
        {MT::PICKUP, 3000, ""},
    };
    for (const auto& c : cases) {
        auto m = MissionBase::GetNewMissionFromType(c.kind);
        m->max = c.max;
        EXPECT_EQ(m->GetMissionHint(), c.hint) << static_cast<int>(c.kind) << " " << c.max;
    }
}

TEST(MissionBase, IsCompleteOnceProgressReachesTheTarget) {
    struct Case {
        float progress, max;
        bool complete;
    };
    // Equality counts as complete, and the comparison does not round: 499.9 of 500 is still open.
    const Case cases[] = {{520, 500, true}, {500, 500, true}, {499.9f, 500, false}, {0, 20, false}};
    for (const auto& c : cases) {
        auto m = MissionBase::GetNewMissionFromType(MT::SINGLE_RUN);
        m->progress = c.progress;
        m->max = c.max;
        EXPECT_EQ(m->isComplete(), c.complete) << c.progress << "/" << c.max;
    }
}

TEST(MissionBase, StoresProgressMaxAndRewardInThatOrder) {
    auto m = MissionBase::GetNewMissionFromType(MT::SLIDING);
    m->progress = 1.5f;
    m->max = 30;
    m->reward = 2;
    platform::BinaryWriter w;
    m->Serialize(w);
    // Little-endian, four bytes a value: 1.5 is 0x3FC00000, 30 is 0x41F00000, then the reward as
    // an integer. The kind is not among these twelve bytes, so whoever reads a mission must know
    // its kind first and make the object from it, as the next line does.
    EXPECT_EQ(w.bytes(), (std::vector<std::uint8_t>{0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0xF0, 0x41, 2, 0, 0, 0}));
    auto back = MissionBase::GetNewMissionFromType(MT::SLIDING);
    platform::BinaryReader r(w.bytes());
    EXPECT_TRUE(back->Deserialize(r));
    EXPECT_EQ(back->progress, 1.5f);
    EXPECT_EQ(back->max, 30);
    EXPECT_EQ(back->reward, 2);

    // Only the last byte of the reward is missing, so both floats still read whole; Deserialize
    // must report failure even when just its final value is short.
    std::vector<std::uint8_t> cut(w.bytes().begin(), w.bytes().end() - 1);
    platform::BinaryReader short_reader(cut);
    EXPECT_FALSE(back->Deserialize(short_reader));
}
