/*
 * Counts values in bins that, past an exact range, double in width with each power of two, and
 * answers rank queries by summing the counts. Record turns a value into whole units and BinOf
 * picks its bin; ValueAtRank walks up from the lowest bin and ValueOfBin turns the one it reaches
 * back into a value. BinOf and ValueOfBin must change together, as one undoes the other.
 */
#include "platform/core/quantile_histogram.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace platform {

namespace {
constexpr int k_Sub = 1 << QuantileHistogram::k_SubBucketBits;
// Values up to 2^62 units: with nanoseconds, more than a century per frame.
constexpr int k_TopBit = 62;
// 256 exact bins plus 55 doublings of 128 make 7296.
constexpr std::size_t k_BinCount =
    QuantileHistogram::k_ExactLimit + static_cast<std::size_t>(k_TopBit - QuantileHistogram::k_SubBucketBits) * k_Sub;
constexpr double k_MaxUnits = 4611686018427387904.0;  // 2^62
}  // namespace

QuantileHistogram::QuantileHistogram(double unit) : m_Unit(unit > 0 ? unit : 1.0), m_Bins(k_BinCount, 0) {}

std::size_t QuantileHistogram::BinOf(std::uint64_t units) {
    if (units < k_ExactLimit) return static_cast<std::size_t>(units);
    // The bit of the value's top set bit (>= k_SubBucketBits + 1) picks the
    // doubling; the next k_SubBucketBits bits pick the bin inside it.
    const int top = 63 - std::countl_zero(units);
    // For 1000 units, top is 9 and shift is 2, so sub is 250 - 128 = 122 and bin is 256 + 128 +
    // 122 = 506.
    const int shift = top - k_SubBucketBits;
    const std::uint64_t sub = (units >> shift) - k_Sub;  // 0 .. k_Sub-1
    const std::size_t bin = k_ExactLimit + static_cast<std::size_t>(shift - 1) * k_Sub + sub;
    return std::min(bin, k_BinCount - 1);
}

double QuantileHistogram::ValueOfBin(std::size_t bin) {
    if (bin < k_ExactLimit) return static_cast<double>(bin);
    const std::size_t above = bin - k_ExactLimit;
    const int shift = static_cast<int>(above / k_Sub) + 1;
    const double low = std::ldexp(static_cast<double>(k_Sub + above % k_Sub), shift);
    const double width = std::ldexp(1.0, shift);
    // Averages the first and last whole number in the bin: bin 506 holds 1000 to 1003 and gives
    // 1001.5.
    return low + (width - 1) / 2;
}

void QuantileHistogram::Record(double value) {
    if (!(value > 0)) value = 0;  // negative and NaN
    double units = std::round(value / m_Unit);
    // The clamp must precede the cast below, because converting a double too large for the integer
    // type is undefined. Infinity is caught here too.
    if (units > k_MaxUnits) units = k_MaxUnits;
    ++m_Bins[BinOf(static_cast<std::uint64_t>(units))];
    if (m_Count == 0 || value > m_Max) m_Max = value;
    ++m_Count;
}

double QuantileHistogram::ValueAtRank(std::int64_t rank) const {
    if (m_Count == 0) return 0;
    rank = std::clamp<std::int64_t>(rank, 0, m_Count - 1);
    std::int64_t seen = 0;
    for (std::size_t bin = 0; bin < m_Bins.size(); ++bin) {
        seen += m_Bins[bin];
        // A bin's middle can exceed every value in it: a lone 1000 at unit 1 would read as 1001.5
        // without the cap.
        if (seen > rank) return std::min(ValueOfBin(bin) * m_Unit, m_Max);
    }
    return m_Max;
}

double QuantileHistogram::Quantile(double q) const {
    if (m_Count == 0) return 0;
    if (!(q > 0)) q = 0;
    if (q > 1) q = 1;
    // With 10 values, q = 0.99 gives 8.91, which rounds to rank 9, the largest.
    return ValueAtRank(static_cast<std::int64_t>(std::llround(q * static_cast<double>(m_Count - 1))));
}

}  // namespace platform
