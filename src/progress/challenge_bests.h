// ChallengeBests: the best result of each challenge (the weekly track, the
// sprint, one life), kept in a file of its own beside the save,
// "challenges.json" in the persistent data folder. The save file itself stays
// exactly as other builds and tools read it.
//
// Rules for users:
// - Load() once (the challenge menu does it when it starts), then Offer()
//   every finished challenge run; Offer() saves when a best improves.
// - Saves replace the file atomically. A file that cannot be read is kept
//   beside it ("challenges.json.unreadable", then ".unreadable.2", ...) with a
//   warning, and the bests start empty; nothing is written over it.
// - The weekly best belongs to one week's track: a best of another week (or
//   year) does not count, and the first run of a new week replaces it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

class ChallengeBests {
public:
    static constexpr const char* k_FileName = "challenges.json";
    static constexpr int k_Version = 1;  // written into the file
    // Larger files are refused unread (kept aside): the file holds three bests.
    static constexpr std::size_t k_MaxFileBytes = 64u << 10;

    // Best distance on one week's seeded track.
    struct Weekly {
        int year = 0;         // the calendar year of the week
        int week = -1;        // the track's seed (day of the year / 7); -1: no best yet
        float distance = 0;   // world units
    };

    // The file's full path: "<data folder>/challenges.json".
    static std::string DefaultPath();

    // Reads `path` (DefaultPath() when empty). A missing file gives empty
    // bests; an unreadable one is kept aside (see above). False when the file
    // existed but could not be loaded.
    bool Load(const std::string& path = {});
    // Writes the bests atomically; false (warning logged, old file intact) on failure.
    bool Save() const;

    // Takes the bests from a file's bytes: false, with the reason in `why`
    // and these bests untouched, when any value is missing its type or range.
    bool Parse(const std::vector<std::uint8_t>& bytes, std::string& why);
    // The text Save() writes.
    std::string ToText() const;

    // The best distance of the weekly track `week` of `year`, or a negative value when there is none.
    float WeeklyBest(int year, int week) const;
    // The fastest time over the sprint's distance in seconds, or a negative value when none was finished.
    float sprintSeconds() const { return m_SprintSeconds; }
    // The longest one-life run in world units, or a negative value when there is none.
    float oneLifeDistance() const { return m_OneLifeDistance; }

    // Offers a finished run; each returns true, and saves, when it is a new best.
    bool OfferWeekly(int year, int week, float distance);
    bool OfferSprint(float seconds);
    bool OfferOneLife(float distance);

    const std::string& path() const { return m_Path; }

private:
    void KeepAside(const std::string& why);

    std::string m_Path;
    Weekly m_Weekly;
    float m_SprintSeconds = -1;
    float m_OneLifeDistance = -1;
};

}  // namespace game
