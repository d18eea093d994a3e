// The bot's decision rules on hand-made obstacle lists: a barricade in the
// runner's lane makes it change lane (to the side that stays free longer,
// never through a blocked middle lane), a low all-lane barrier is jumped and
// a high one slid under at the moment that centres the move on it, a missile
// counts its own speed, a walking creature is dodged where it will be, and
// moves the tutorial has not taught are not made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autopilot/move_planner.h"

using game::BotMove;
using game::Hazard;
using game::HazardKind;
using game::PlannerInput;

namespace {

Hazard Barricade(float ahead, int lane) {
    Hazard h;
    h.kind = HazardKind::Block;
    h.ahead = ahead;
    h.lateral = static_cast<float>(lane);
    h.halfWidth = 0.425f;
    h.halfDepth = 0.15f;
    return h;
}

Hazard Across(HazardKind kind, float ahead) {
    Hazard h;
    h.kind = kind;
    h.allLanes = true;
    h.ahead = ahead;
    h.halfWidth = 1.7f;
    h.halfDepth = 0.125f;
    return h;
}

std::string Name(BotMove m) {
    switch (m) {
        case BotMove::None: return "None";
        case BotMove::Left: return "Left";
        case BotMove::Right: return "Right";
        case BotMove::Jump: return "Jump";
        case BotMove::Slide: return "Slide";
    }
    return "?";
}

struct Case {
    const char* what;
    int lane;
    std::vector<Hazard> hazards;
    BotMove expected;
};

}  // namespace

TEST(MovePlanner, ChoosesTheMoveForTheObstaclesAhead) {
    // Speed 10 units/s, jump and slide 2 units long: a move is due once the
    // obstacle is 1 unit (half the move) plus the swipe's delay away.
    const std::vector<Case> cases = {
        {"free track", 1, {}, BotMove::None},
        {"barricade in the left lane while in it", 0, {Barricade(6, -1)}, BotMove::Right},
        {"barricade in the right lane while in it", 2, {Barricade(6, 1)}, BotMove::Left},
        {"barricade in the middle, left blocked later", 1, {Barricade(6, 0), Barricade(10, -1)}, BotMove::Right},
        {"barricade in the middle, right blocked later", 1, {Barricade(6, 0), Barricade(10, 1)}, BotMove::Left},
        {"barricade in another lane", 1, {Barricade(4, 1)}, BotMove::None},
        {"barricade beyond the look-ahead", 1, {Barricade(30, 0)}, BotMove::None},
        {"barricade already passed", 1, {Barricade(-2, 0)}, BotMove::None},
        {"low barrier at the jump point", 1, {Across(HazardKind::Jump, 1.1f)}, BotMove::Jump},
        {"low barrier still far", 1, {Across(HazardKind::Jump, 4)}, BotMove::None},
        {"high barrier at the slide point", 0, {Across(HazardKind::Slide, 1.1f)}, BotMove::Slide},
        {"high barrier still far", 1, {Across(HazardKind::Slide, 3)}, BotMove::None},
        {"the nearer of two barriers decides", 1,
         {Across(HazardKind::Jump, 1.1f), Across(HazardKind::Slide, 0.9f)}, BotMove::Slide},
        // The lane two steps away is free, but the middle one is blocked right now.
        {"no way through a blocked middle lane", 0, {Barricade(5, -1), Barricade(1, 0)}, BotMove::None},
        {"back to the middle on a free track", 2, {}, BotMove::Left},
    };
    for (const Case& c : cases) {
        PlannerInput in;
        in.lane = c.lane;
        EXPECT_EQ(Name(game::PlanMove(in, c.hazards)), Name(c.expected)) << c.what;
    }
}

TEST(MovePlanner, TwoLanesAwayWhenOnlyTheFarLaneIsFree) {
    PlannerInput in;
    in.lane = 0;
    // Own lane blocked soon, the middle blocked a little later, the right lane free.
    const std::vector<Hazard> hazards = {Barricade(6, -1), Barricade(9, 0)};
    EXPECT_EQ(Name(game::PlanMove(in, hazards)), Name(BotMove::Right));
}

TEST(MovePlanner, NoRepeatedMoveWhileTheSameMoveIsUnderWay) {
    PlannerInput in;
    in.jumping = true;
    EXPECT_EQ(game::PlanMove(in, {Across(HazardKind::Jump, 1.0f)}), BotMove::None);
    in.jumping = false;
    in.sliding = true;
    EXPECT_EQ(game::PlanMove(in, {Across(HazardKind::Slide, 1.0f)}), BotMove::None);
    // A slide under way does not stop a jump: the jump ends the slide.
    EXPECT_EQ(game::PlanMove(in, {Across(HazardKind::Jump, 1.0f)}), BotMove::Jump);
}

TEST(MovePlanner, MovesFollowTheSpeedAndTheMoveLengths) {
    PlannerInput in;
    in.speed = 30;
    in.jumpLength = 4;  // lengthened at the top speed
    // Half the jump plus the swipe's delay (1.5 frames at 30 units/s = 0.75) is 2.75 units.
    EXPECT_EQ(game::PlanMove(in, {Across(HazardKind::Jump, 2.7f)}), BotMove::Jump);
    EXPECT_EQ(game::PlanMove(in, {Across(HazardKind::Jump, 3.0f)}), BotMove::None);
}

TEST(MovePlanner, AMissileIsDodgedSoonerThanAStillBarricade) {
    PlannerInput in;
    in.lane = 1;
    Hazard still = Barricade(14, 0);
    EXPECT_EQ(game::PlanMove(in, {still}), BotMove::None) << "1.3 s away: not yet";
    Hazard missile = still;
    missile.approachSpeed = 5;  // closes at 15 units/s: under a second away
    EXPECT_NE(game::PlanMove(in, {missile}), BotMove::None);
}

TEST(MovePlanner, AWalkingCreatureIsDodgedWhereItWillBe) {
    PlannerInput in;
    in.lane = 1;
    Hazard walker = Barricade(8, -1);
    walker.halfWidth = 0.3f;
    EXPECT_EQ(game::PlanMove(in, {walker}), BotMove::None) << "standing in the left lane";
    // Walking right at 1.25 units/s: in the middle by the time the runner gets there (0.76 s).
    walker.lateralSpeed = 1.25f;
    const BotMove move = game::PlanMove(in, {walker});
    EXPECT_TRUE(move == BotMove::Left || move == BotMove::Right) << Name(move);
    // It turns round at the right lane: from 0.9 at 2.5 units/s it walks 1.9 units in the 0.76 s
    // the runner needs, which takes it to the edge and back across the track to the left lane.
    walker.lateral = 0.9f;
    walker.lateralSpeed = 2.5f;
    EXPECT_LT(game::LaneBlockedIn(in, {walker}, 0), 1.0f);
    EXPECT_GT(game::LaneBlockedIn(in, {walker}, 2), 1.0f);
}

TEST(MovePlanner, TheTutorialAllowsOnlyTheMovesTaughtSoFar) {
    PlannerInput in;
    in.canJump = false;
    in.canSlide = false;
    EXPECT_EQ(game::PlanMove(in, {Across(HazardKind::Jump, 1.1f)}), BotMove::None);
    EXPECT_EQ(game::PlanMove(in, {Across(HazardKind::Slide, 1.1f)}), BotMove::None);
    in.lane = 0;
    EXPECT_EQ(game::PlanMove(in, {Barricade(6, -1)}), BotMove::Right);
    in.canChangeLane = false;
    EXPECT_EQ(game::PlanMove(in, {Barricade(6, -1)}), BotMove::None);
}
