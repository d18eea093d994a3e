// What the bot knows about one obstacle ahead of the runner, measured in the
// runner's frame: `ahead` along the track direction and `lateral` to the
// right of the track's centre line, both in world units. The track reader
// fills these from the live track; the move planner decides from them alone,
// so its rules can be checked on hand-made lists.
#pragma once

namespace game {

// How the runner gets past an obstacle.
enum class HazardKind {
    Block,  // stands in one lane: only another lane gets past it
    Jump,   // low, across every lane: jump over it
    Slide,  // high, across every lane: slide under it
};

struct Hazard {
    HazardKind kind = HazardKind::Block;
    float ahead = 0;           // world units from the runner's centre to the obstacle's centre, along the track
    float lateral = 0;         // world units right of the track's centre line (lane n sits at n x laneOffset)
    float halfWidth = 0.5f;    // world units, across the track
    float halfDepth = 0.5f;    // world units, along the track
    float approachSpeed = 0;   // units per second the obstacle itself moves towards the runner
    float lateralSpeed = 0;    // units per second to the right (a patrolling creature), reflected at the outer lanes
    bool allLanes = false;     // spans the whole width (Jump / Slide kinds)
    const void* id = nullptr;  // the obstacle it was read from, the same every frame; never dereferenced
};

}  // namespace game
