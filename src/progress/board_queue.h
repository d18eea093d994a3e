// BoardQueue: the weekly runs waiting to be sent to the online board, oldest
// first, kept in "board_queue.json" in the persistent data folder so that a
// run made without a network (or before a quit) is sent on a later start.
//
// Rules for users:
// - Load() once, then Add() each recorded run and Drop() what the board
//   answered for good (accepted or refused); each change is saved at once,
//   atomically.
// - At most k_MaxRuns wait: a new run past it pushes the oldest out. A run
//   larger than the board takes, or that is not a JSON object, is refused.
// - A damaged file is kept aside ("board_queue.json.unreadable", ...) and
//   the queue starts empty; within a readable file, an entry that is not an
//   object is skipped alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {

class BoardQueue {
public:
    static constexpr const char* k_FileName = "board_queue.json";
    static constexpr int k_Version = 1;
    static constexpr std::size_t k_MaxRuns = 8;
    // The board takes no submission past 256 KB; the run is most of one.
    static constexpr std::size_t k_MaxRunBytes = 250u << 10;
    static constexpr std::size_t k_MaxFileBytes = k_MaxRuns * k_MaxRunBytes + (64u << 10);

    // The file's full path: "<data folder>/board_queue.json".
    static std::string DefaultPath();

    // Reads `path` (DefaultPath() when empty); a missing file is an empty queue.
    // False when the file existed but could not be read (kept aside).
    bool Load(const std::string& path = {});
    // Takes the queue from a file's bytes: false, with the reason in `why` and
    // the queue empty, when they hold no list of runs.
    bool Parse(const std::vector<std::uint8_t>& bytes, std::string& why);
    // Queues a recorded run's file text; false, with the reason in `why`, when
    // it is refused. Saves.
    bool Add(const std::string& runText, std::string* why = nullptr);
    // Forgets the oldest run equal to `run` (sent, or refused for good), if it
    // still waits: a run sent just before newer ones pushed it out is gone already. Saves.
    void Drop(const nlohmann::json& run);
    // Forgets the oldest run. Saves.
    void DropFirst();

    const std::vector<nlohmann::json>& runs() const { return m_Runs; }
    bool empty() const { return m_Runs.empty(); }
    // The text Save() writes.
    std::string ToText() const;

private:
    bool Save() const;

    std::string m_Path;
    std::vector<nlohmann::json> m_Runs;
};

}  // namespace game
