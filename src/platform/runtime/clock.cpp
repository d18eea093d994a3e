#include "platform/runtime/clock.h"

#include <chrono>
#include <ctime>
#include <optional>

#include "platform/core/calendar.h"
#include "platform/runtime/engine.h"

namespace platform {

namespace {
// A fixed clock belongs to the engine that set it, so it ends with that
// engine's test or simulation instead of leaking into the next one.
class ClockOverride final : public EngineSystem {
public:
    std::optional<LocalDateTime> m_Fixed;
};

// The fixed time of the running engine, or null for the real clock.
const LocalDateTime* FixedNow() {
    if (!Engine::Exists()) return nullptr;
    const ClockOverride* o = Engine::Get().FindSystem<ClockOverride>();
    return o && o->m_Fixed ? &*o->m_Fixed : nullptr;
}
}  // namespace

LocalDateTime Clock::Now() {
    if (const LocalDateTime* fixed = FixedNow()) return *fixed;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalDateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.dayOfYear = tm.tm_yday + 1;
    d.dayOfWeek = tm.tm_wday;
    return d;
}

std::int64_t Clock::ToTicks(const LocalDateTime& t) {
    std::int64_t y = t.year - 1;
    std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + calendar::DaysBeforeMonth(t.year, t.month) + (t.day - 1);
    std::int64_t seconds = days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
    return seconds * 10'000'000;
}

std::int64_t Clock::NowTicks() {
    if (const LocalDateTime* fixed = FixedNow()) return ToTicks(*fixed);
    auto now = std::chrono::system_clock::now();
    auto sub = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() % 1'000'000'000;
    return ToTicks(Now()) + sub / 100;
}

void Clock::Override(const LocalDateTime& t) {
    LocalDateTime fixed = t;
    fixed.dayOfYear = calendar::DaysBeforeMonth(t.year, t.month) + t.day;
    // 0001-01-01 was a Monday.
    std::int64_t days = ToTicks(fixed) / 10'000'000 / 86400;
    fixed.dayOfWeek = static_cast<int>((days + 1) % 7);
    Engine::Get().System<ClockOverride>().m_Fixed = fixed;
}

void Clock::ClearOverride() {
    if (!Engine::Exists()) return;
    if (ClockOverride* o = Engine::Get().FindSystem<ClockOverride>()) o->m_Fixed.reset();
}

}  // namespace platform
