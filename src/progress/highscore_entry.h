// One line of the local leaderboard. Entries sort by score, highest first;
// the name never takes part in the order.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct HighscoreEntry {
    std::string name;
    std::int32_t score = 0;

    // -1 when `other` scores less than this entry, +1 when more, 0 when equal
    // (so ascending sorts by it put the highest score first).
    int CompareTo(const HighscoreEntry& other) const {
        return other.score < score ? -1 : other.score > score ? 1 : 0;
    }
};

}  // namespace game
