// The challenges the loadout offers beside the ordinary run, and what one
// challenge run achieved. Each challenge is one of the run modifiers:
// the weekly track a SeededRun, the sprint a LimitedLengthRun over
// k_SprintDistance, one life a SingleLifeRun.
#pragma once

namespace game {

enum class Challenge { WEEKLY = 0, SPRINT = 1, ONE_LIFE = 2 };

// World units of the sprint (shown as metres).
constexpr float k_SprintDistance = 1000.0f;

// The challenge's name as the menus show it.
constexpr const char* ChallengeName(Challenge c) {
    return c == Challenge::WEEKLY ? "Weekly track" : c == Challenge::SPRINT ? "Sprint" : "One life";
}

// One challenge run, measured by ChallengeRun until the run ended.
struct ChallengeResult {
    Challenge challenge = Challenge::WEEKLY;
    float distance = 0;     // world units covered
    float seconds = 0;      // game seconds the track moved (for the sprint: until its distance was reached)
    bool finished = false;  // the sprint reached its distance (the other challenges always count)
    int seed = -1;          // the weekly track's seed (its week of the year)
    int year = 0;           // the weekly track's year
};

}  // namespace game
