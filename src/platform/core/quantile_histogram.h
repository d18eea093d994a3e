// A histogram of non-negative values in a fixed amount of memory, for per-frame
// statistics of runs of any length (an endless headless run included): the
// median, p99 and maximum of a million frames cost the same few kilobytes as
// those of ten.
//
// Values are counted at a fixed resolution (`unit`, e.g. 0.001 for
// microseconds counted in nanoseconds). Below 256 units every value has a bin
// of its own, so small integers (draw calls) come back exactly; above, bins
// grow with the value and keep its relative error under 0.4%. Negative and NaN
// values count as 0; values beyond the last bin count in it. Recording never
// allocates.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class QuantileHistogram {
public:
    // `unit`: the resolution of the values counted, > 0 (1 for integers).
    explicit QuantileHistogram(double unit = 1.0);

    // Counts one value.
    void Record(double value);
    // Number of values counted.
    std::int64_t count() const { return m_Count; }
    // The largest value counted, exactly; 0 when nothing was counted.
    double max() const { return m_Count ? m_Max : 0.0; }
    // The value at rank `rank` (0-based) of the sorted values, at the bins'
    // resolution and never above max(); 0 when nothing was counted.
    double ValueAtRank(std::int64_t rank) const;
    // The value at fraction q (0-1) of the sorted values: rank round(q × (count − 1)).
    double Quantile(double q) const;
    // The upper median: rank count / 2 (of two middle values, the higher).
    double UpperMedian() const { return ValueAtRank(m_Count / 2); }

    static constexpr int k_SubBucketBits = 7;                     // 128 bins per doubling
    static constexpr std::uint64_t k_ExactLimit = 2ull << k_SubBucketBits;  // values below have their own bin

private:
    static std::size_t BinOf(std::uint64_t units);
    static double ValueOfBin(std::size_t bin);  // in units: the middle of the bin

    double m_Unit;
    std::vector<std::int64_t> m_Bins;  // sized once at construction
    std::int64_t m_Count = 0;
    double m_Max = 0;
};

}  // namespace platform
