// The bot's decision rules: given the runner's lane, speed, jump and slide
// lengths and the obstacles ahead, the one move to swipe now (or none). Pure
// computation over plain values; the autopilot feeds it once a frame.
//
// Rules: a lane change is chosen when the runner's lane is blocked within the
// look-ahead and another lane stays free longer (passing through the middle
// lane only when that is safe too); a jump or slide is started so that the
// middle of its stretch of track falls on the obstacle, counting the frames a
// swipe takes to be recognised. Moves the tutorial has not taught yet are
// left out through the can* flags.
#pragma once

#include <vector>

#include "autopilot/hazard.h"

namespace game {

enum class BotMove { None, Left, Right, Jump, Slide };

struct PlannerInput {
    int lane = 1;                 // lane the body is heading for: 0 left, 1 middle, 2 right
    float laneOffset = 1.0f;      // world units between lane centres
    float speed = 10.0f;          // track speed, units per second
    float jumpLength = 2.0f;      // track distance of a jump at this speed (already lengthened by the speed ratio)
    float slideLength = 2.0f;     // track distance of a slide at this speed
    bool jumping = false;
    bool sliding = false;
    bool canChangeLane = true;    // the tutorial allows only the moves taught so far
    bool canJump = true;
    bool canSlide = true;
    float swipeLatency = 1.5f / 60.0f;  // seconds from deciding to the move taking effect
    float laneChangeTime = 0.05f;       // seconds the body needs to cross into the next lane
    float bodyHalfWidth = 0.25f;        // world units
    float bodyHalfDepth = 0.25f;        // world units
    float lookAhead = 1.2f;             // seconds of track considered for lane choice
};

// The move to make now. `hazards` may be in any order; passed ones are ignored.
BotMove PlanMove(const PlannerInput& in, const std::vector<Hazard>& hazards);

// Seconds until the runner's lane `lane` first meets a blocking obstacle (a
// large value when it stays free); used by PlanMove and by the tutorial's
// lane lesson to pick a side.
float LaneBlockedIn(const PlannerInput& in, const std::vector<Hazard>& hazards, int lane);

}  // namespace game
