// A local clock for simulated play: fixed at a start date and advanced by the
// engine's unscaled time, so everything the game derives from the date and
// time (the track seed of a run, the day's seeded run) is the same on every
// call with the same arguments, while successive runs still see different
// times.
//
// Rules: an engine service; create it with Engine::System<SimulatedClock>()
// before the first frame. It overrides platform::Clock at the start of every
// frame; the override ends with the engine.
#pragma once

#include <cstdint>

#include "platform/runtime/clock.h"
#include "platform/runtime/engine.h"

namespace app {

class SimulatedClock final : public platform::EngineSystem {
public:
    // 2030-01-01 00:00:00 plus `seed` days (wrapping after about 27 years), so that seeds see different days.
    SimulatedClock();
    void OnStage(platform::FrameStage stage) override;

    // Calendar value `seconds` after 0001-01-01 00:00:00 (proleptic Gregorian).
    static platform::LocalDateTime FromSeconds(std::int64_t seconds);
    // Seconds from 0001-01-01 00:00:00 to midnight starting y-m-d (the inverse of FromSeconds).
    static std::int64_t SecondsAt(int year, int month, int day);
    // Starts the clock at midnight of y-m-d instead of the seed's day (--date).
    void StartAt(int year, int month, int day) { m_StartSeconds = SecondsAt(year, month, day); }

private:
    std::int64_t m_StartSeconds = 0;
};

}  // namespace app
