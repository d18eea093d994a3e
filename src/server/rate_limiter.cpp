#include "server/rate_limiter.h"

#include <algorithm>

namespace server {

bool RateLimiter::Take(const std::string& key, Clock::time_point now) {
    if (m_PerMinute <= 0) return true;
    std::lock_guard lock(m_Mutex);
    ForgetFull(now);
    auto [it, fresh] = m_Buckets.try_emplace(key, Bucket{m_Burst, now});
    Bucket& bucket = it->second;
    if (!fresh) {
        const double minutes = std::chrono::duration<double, std::ratio<60>>(now - bucket.last).count();
        bucket.tokens = std::min(m_Burst, bucket.tokens + std::max(0.0, minutes) * m_PerMinute);
        bucket.last = std::max(bucket.last, now);
    }
    if (bucket.tokens < 1 - 1e-9) return false;  // refills in pieces add up to a whole with rounding
    bucket.tokens -= 1;
    return true;
}

void RateLimiter::ForgetFull(Clock::time_point now) {
    // A bucket untouched for the time it takes to refill is full, the same as a new one.
    const auto refill = std::chrono::duration<double, std::ratio<60>>(m_Burst / m_PerMinute);
    if (now - m_LastSweep < refill) return;
    m_LastSweep = now;
    std::erase_if(m_Buckets, [&](const auto& entry) { return now - entry.second.last >= refill; });
}

}  // namespace server
