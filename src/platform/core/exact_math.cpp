#include "platform/core/exact_math.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr double k_PiOver2 = 1.57079632679489661923;
// pi/2 split in two, so that x - k pi/2 loses nothing for the k a game meets.
constexpr double k_PiOver2Hi = 1.57079632673412561417e+00;
constexpr double k_PiOver2Lo = 6.07710050650619224932e-11;
constexpr double k_Pi = 3.14159265358979323846;

// sin and cos of r in [-pi/4, pi/4]: Taylor series to r^19 / r^18 (error below 1e-18).
double SinNear(double r) {
    const double r2 = r * r;
    double s = 1.0 / 121645100408832000.0;  // 1/19!
    s = s * -r2 + 1.0 / 355687428096000.0;  // 1/17!
    s = s * -r2 + 1.0 / 1307674368000.0;
    s = s * -r2 + 1.0 / 6227020800.0;
    s = s * -r2 + 1.0 / 39916800.0;
    s = s * -r2 + 1.0 / 362880.0;
    s = s * -r2 + 1.0 / 5040.0;
    s = s * -r2 + 1.0 / 120.0;
    s = s * -r2 + 1.0 / 6.0;
    s = s * -r2 + 1.0;
    return r * s;
}

double CosNear(double r) {
    const double r2 = r * r;
    double c = 1.0 / 6402373705728000.0;  // 1/18!
    c = c * -r2 + 1.0 / 20922789888000.0;
    c = c * -r2 + 1.0 / 87178291200.0;
    c = c * -r2 + 1.0 / 479001600.0;
    c = c * -r2 + 1.0 / 3628800.0;
    c = c * -r2 + 1.0 / 40320.0;
    c = c * -r2 + 1.0 / 720.0;
    c = c * -r2 + 1.0 / 24.0;
    c = c * -r2 + 1.0 / 2.0;
    c = c * -r2 + 1.0;
    return c;
}

// sin (cosine = false) or cos of x: reduced by the nearest multiple k of pi/2.
double SinOrCos(double x, bool cosine) {
    const double k = std::nearbyint(x / k_PiOver2);
    const double r = (x - k * k_PiOver2Hi) - k * k_PiOver2Lo;
    long long quarter = static_cast<long long>(std::fmod(k, 4.0));
    if (quarter < 0) quarter += 4;
    if (cosine) quarter = (quarter + 1) % 4;
    switch (quarter) {
        case 0: return SinNear(r);
        case 1: return CosNear(r);
        case 2: return -SinNear(r);
        default: return -CosNear(r);
    }
}

// atan of x in [0, 1]: halved twice (atan x = 2 atan(x / (1 + sqrt(1 + x^2))))
// to below tan(pi/16) < 0.2, then its series to x^25 (error below 1e-19).
double AtanUnit(double x) {
    for (int i = 0; i < 2; ++i) x = x / (1.0 + std::sqrt(1.0 + x * x));
    const double x2 = x * x;
    double s = 0;
    for (int n = 12; n >= 0; --n) s = s * -x2 + 1.0 / (2 * n + 1);
    return 4.0 * x * s;
}

double Atan2Double(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
    if (y == 0) return std::signbit(x) ? std::copysign(k_Pi, y) : y;
    if (x == 0) return std::copysign(k_PiOver2, y);
    if (std::isinf(x) || std::isinf(y)) {
        const double a = std::isinf(x) ? (std::isinf(y) ? k_Pi / 4 : 0.0) : k_PiOver2;
        const double angle = std::signbit(x) ? k_Pi - a : a;
        return std::copysign(angle, y);
    }
    const double ax = std::fabs(x), ay = std::fabs(y);
    double a = ay <= ax ? AtanUnit(ay / ax) : k_PiOver2 - AtanUnit(ax / ay);
    if (std::signbit(x)) a = k_Pi - a;
    return std::copysign(a, y);
}

}  // namespace

float ExactMath::Sin(float x) {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(SinOrCos(x, false));
}

float ExactMath::Cos(float x) {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(SinOrCos(x, true));
}

float ExactMath::Tan(float x) {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(SinOrCos(x, false) / SinOrCos(x, true));
}

float ExactMath::Atan2(float y, float x) { return static_cast<float>(Atan2Double(y, x)); }

float ExactMath::Asin(float x) {
    const double d = x;
    if (!(std::fabs(d) <= 1.0)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(Atan2Double(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float ExactMath::Acos(float x) {
    const double d = x;
    if (!(std::fabs(d) <= 1.0)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(Atan2Double(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

}  // namespace platform
