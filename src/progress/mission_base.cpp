/*
 * Makes missions by kind, stores and restores their three numbers, draws their targets and turns
 * numbers into text for their descriptions. Serialize and Deserialize leave the kind out: the
 * profile writes it first, because it needs the kind to make the right object before that object
 * can read its values.
 */
#include "progress/mission_base.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/random.h"
#include "platform/io/binary_reader.h"
#include "platform/io/binary_writer.h"
#include "progress/barrier_jump_mission.h"
#include "progress/multiplier_mission.h"
#include "progress/pickup_mission.h"
#include "progress/single_run_mission.h"
#include "progress/sliding_mission.h"

namespace game {

void MissionBase::Serialize(platform::BinaryWriter& writer) const {
    writer.WriteFloat(progress);
    writer.WriteFloat(max);
    writer.WriteInt32(reward);
}

bool MissionBase::Deserialize(platform::BinaryReader& reader) {
    bool ok = reader.ReadFloat(progress);
    // The read stands to the left of && so that it runs even when an earlier one has failed.
    ok = reader.ReadFloat(max) && ok;
    ok = reader.ReadInt32(reward) && ok;
    return ok;
}

std::unique_ptr<MissionBase> MissionBase::GetNewMissionFromType(MissionType type) {
    switch (type) {
        case MissionType::SINGLE_RUN: return std::make_unique<SingleRunMission>();
        case MissionType::PICKUP: return std::make_unique<PickupMission>();
        case MissionType::OBSTACLE_JUMP: return std::make_unique<BarrierJumpMission>();
        case MissionType::SLIDING: return std::make_unique<SlidingMission>();
        case MissionType::MULTIPLIER: return std::make_unique<MultiplierMission>();
        // A kind read from a damaged save can be any int32, so callers with such a value must test
        // for null.
        default: return nullptr;
    }
}

void MissionBase::DrawTarget(const float (&targets)[4]) {
    int index = platform::Random::Range(0, 4);
    // Target and reward share the index: for the pickup mission, index 2 gives a target of 3000
    // and a reward of 3.
    max = targets[index];
    reward = index + 1;
    progress = 0;
}

std::string MissionBase::WholeText(float value) {
    long long whole = 0;
    if (std::isnan(value))
        whole = 0;
    else if (value >= 2147483647.0f)
        whole = 2147483647;
    else if (value <= -2147483648.0f)
        whole = -2147483648LL;
    else
        whole = static_cast<long long>(value);  // truncates towards zero
    return std::to_string(whole);
}

std::string MissionBase::ShortestText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buf[64];
    // The fewest significant digits that read back as the same float.
    int digits = 1;
    // Nine significant digits are enough for any float, so 9 needs no test. For 2.5, one digit
    // fails to read back and two digits match.
    for (; digits < 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
    int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    if (exponent >= -5 && exponent < 15) {
        // Digits left after the decimal point: 2.5 has 2 digits and exponent 0, giving 1 decimal;
        // 3000 has 1 digit and exponent 3, giving -2 - 1 = -3, so none are printed.
        int decimals = digits - 1 - exponent;
        std::snprintf(buf, sizeof buf, "%.*f", decimals > 0 ? decimals : 0, static_cast<double>(value));
        return buf;
    }
    // Scientific form for very large or small values: mantissa, "E", signed exponent.
    std::string text = buf;
    auto e = text.find('e');
    std::string mantissa = text.substr(0, e);
    char expText[16];
    // The exponent gets a sign and at least two digits, so 1e20 reads "1E+20".
    std::snprintf(expText, sizeof expText, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return mantissa + expText;
}

}  // namespace game
