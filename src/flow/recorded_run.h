// RecordedRun: a weekly-track run recorded as what decides it, so that anyone
// holding the same game can replay it and get the same score. The file is one
// JSON object (UTF-8, a few KB for a long run):
//
//   {"game": "runner-weekly", "version": "1.0.0", "year": 2027, "week": 0,
//    "rate": 60, "steps": 5400,
//    "loadout": {"character": "Zudaza", "accessory": -1, "theme": "Day",
//                "powerup": 0, "upgrades": [0, 0, 0, 0]},
//    "inputs": "95L40J3R0P",
//    "claimed": {"score": 1234, "distance": 512, "coins": 40},
//    "checksum": "0123456789abcdef"}
//
// - "week" is the weekly track's seed (SeededRun::SeedForDay) of "year".
// - "rate" is simulation steps per second (always k_Rate); "steps" the steps
//   simulated from the run's start (step 0, the frame the run state started
//   the run) to the frame the run ended.
// - "loadout": the owned character, the index of its accessory worn (-1 none,
//   up to k_MaxAccessory) and the theme the run was played with, the power-up taken along (a ConsumableType value, 0
//   none) and the upgrade level (0 to PowerupUpgrades::k_MaxLevel) of each
//   power-up kind 1 to 4, in ConsumableType order.
// - "inputs": the player's actions (RunAction), in order, each written as the
//   steps since the previous action's step (since step 0 for the first) in
//   decimal, then its letter: L left, R right, J jump, S slide, P the reserve
//   power-up, H pause (halt), G resume (go). Several actions of one step have 0 between them.
// - "claimed": what the run's player saw: the score, the whole metres run
//   (floored) and the coins picked up.
// - "checksum": FNV-1a 64 of the canonical text of the object without the
//   checksum, as 16 lowercase hex digits. Canonical text: compact JSON with
//   the keys sorted, as nlohmann::json::dump() writes it.
//
// Reading is bounded and checked: at most k_MaxFileBytes, k_MaxSteps steps,
// k_MaxActionsPerStep actions a step, every value of its type and range, no
// unknown key; a file that fails any check is refused with a one-line reason.
// The version is read, not judged: the verifier decides what it replays.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "character/consumable_type.h"
#include "character/run_action.h"

namespace game {

struct RecordedRun {
    static constexpr const char* k_Game = "runner-weekly";
    static constexpr int k_Rate = 60;                                    // steps per second
    static constexpr std::size_t k_MaxFileBytes = 256 * 1024;            // bytes of a file read
    static constexpr std::int64_t k_MaxSteps = 2LL * 3600 * k_Rate;      // two hours of play
    static constexpr int k_MaxActionsPerStep = 8;
    static constexpr std::size_t k_MaxNameBytes = 64;  // a character, accessory or theme name
    static constexpr int k_MaxAccessory = 63;
    static constexpr int k_UpgradeKinds = static_cast<int>(ConsumableType::MAX_COUNT) - 1;

    struct Input {
        std::int64_t step = 0;
        RunAction action = RunAction::LEFT;
        bool operator==(const Input&) const = default;
    };
    struct Loadout {
        std::string character;
        int accessory = -1;  // index among the character's accessories; -1 none
        std::string theme;
        ConsumableType powerup = ConsumableType::NONE;
        std::array<int, k_UpgradeKinds> upgrades{};  // levels of kinds 1..4
        bool operator==(const Loadout&) const = default;
    };
    struct Result {
        std::int64_t score = 0;
        std::int64_t distance = 0;  // whole metres (world units), floored
        std::int64_t coins = 0;
        bool operator==(const Result&) const = default;
    };

    std::string version;
    int year = 0;
    int week = 0;
    int rate = k_Rate;
    std::int64_t steps = 0;
    Loadout loadout;
    std::vector<Input> inputs;  // in step order
    Result claimed;

    // The file's text, checksum included (canonical: the same run always gives the same text).
    std::string Write() const;
    // Reads `text` into `out`; false with a one-line reason in `why` when it is
    // refused (too big, malformed, a value out of range, a wrong checksum).
    static bool Read(std::string_view text, RecordedRun& out, std::string& why);
    // FNV-1a 64 of the canonical text of the inputs, loadout, year and week, as
    // 16 lowercase hex digits: the same play gives the same digest whatever it claims.
    std::string InputsDigest() const;
    // FNV-1a 64 of `bytes` as 16 lowercase hex digits.
    static std::string Fnv1a64Hex(std::string_view bytes);
    // The "inputs" text of `inputs` (see above); empty for none.
    static std::string EncodeInputs(const std::vector<Input>& inputs);
};

}  // namespace game
