// CountUp: a number on screen that runs to its new value instead of jumping
// (balances after a purchase or a claim, the score on game over): it eases
// out over k_Seconds and lands exactly on the value, then stops.
#pragma once

#include <cstdint>

namespace game {

class CountUp {
public:
    static constexpr float k_Seconds = 0.6f;  // seconds from the old value to the new one

    // Shows `value` at once (the first time a screen shows a number).
    void Snap(std::int64_t value);
    // Runs from what is shown now to `value`; the same target again changes nothing.
    void SetTarget(std::int64_t value);
    // Advances `seconds`; true when the shown value changed.
    bool Advance(float seconds);

    std::int64_t shown() const { return m_Shown; }
    std::int64_t target() const { return m_Target; }
    bool counting() const { return m_Shown != m_Target; }

private:
    std::int64_t m_From = 0, m_Target = 0, m_Shown = 0;
    float m_Elapsed = 0;  // seconds since SetTarget
};

}  // namespace game
