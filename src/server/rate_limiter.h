// Token buckets by key (an install id, an address): each key may spend
// `burst` requests at once and earns `perMinute` back over a minute. A rate
// of 0 turns the limiter off. Keys idle long enough to be full again are
// forgotten, so the table stays as small as the set of recent callers.
// Thread-safe.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perMinute, double burst) : m_PerMinute(perMinute), m_Burst(burst) {}

    // Takes one token for `key` at `now`; false (nothing taken) when its bucket is empty.
    bool Take(const std::string& key, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point last;
    };
    void ForgetFull(Clock::time_point now);

    double m_PerMinute;
    double m_Burst;
    std::mutex m_Mutex;
    std::unordered_map<std::string, Bucket> m_Buckets;
    Clock::time_point m_LastSweep{};
};

}  // namespace server
