// Small value types for positions, rotations and colours.
// Left-handed, y up, z forward (the track runs along +z); angles in degrees at
// the API, radians inside. All types are plain values: copy them freely.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/core/exact_math.h"

namespace platform {

namespace math {
inline constexpr float k_Pi = 3.14159265358979323846f;
inline constexpr float k_Deg2Rad = k_Pi / 180.0f;
inline constexpr float k_Rad2Deg = 180.0f / k_Pi;
// Length at or below which Normalized() gives up on a direction; dividing by less would mostly
// magnify rounding noise.
inline constexpr float k_Epsilon = 1e-6f;

// The upper bound is applied last, so hi wins if lo > hi. A NaN v passes through.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// A t outside 0..1 extrapolates: from 10 to 20, t = 1.5 gives 25, where Lerp stops at 20.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Moves current towards target by at most maxDelta.
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself prevents overshoot and ends exactly on it: from 0 to 1 by 0.4 the
    // steps are 0.4, 0.8, 1.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Where value lies between a and b, clamped to 0..1 (0 when a == b).
inline float InverseLerp(float a, float b, float value) {
    // Avoids 0 / 0. A descending range works too: a = 10, b = 0, value = 2.5 gives 0.75.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}
// Rounds downwards where a plain cast would go towards zero: -0.5 gives -1. The result must fit an
// int.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
// In the default rounding mode halves go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give
// 2.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline bool Approximately(float a, float b) {
    // The tolerance is 1e-5 up to a magnitude of 10 and grows with the values beyond it: about
    // 0.001 at 1000.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}
}  // namespace math

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Compares components exactly, without the tolerance of math::Approximately.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    float SqrLength() const { return x * x + y * y; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    // A vector too short to have a direction gives Zero(), not NaN, so callers that need a unit
    // vector must check for it.
    Vec3 Normalized() const {
        float l = Length();
        return l > math::k_Epsilon ? *this / l : Zero();
    }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order sets the sign: Cross(Up(), Forward()) is Right(), and swapped it is Left().
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        t = math::Clamp01(t);
        return a + (b - a) * t;
    }
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
        Vec3 d = target - current;
        float l = d.Length();
        // The second test avoids dividing by a tiny length when maxDelta is smaller still.
        // Otherwise the step follows the line: from the origin to (3, 4, 0) by 2 gives (1.2, 1.6,
        // 0).
        if (l <= maxDelta || l < math::k_Epsilon) return target;
        return current + d / l * maxDelta;
    }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// Unit quaternion rotation.
struct Quat {
    // x, y, z hold the axis times the sine of half the angle and w the cosine, so the default is
    // no rotation.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    // Rotation of `degrees` about `axis` (need not be normalised).
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 a = axis.Normalized();
        // Half the angle, because rotating a vector applies the quaternion on both sides: 90
        // degrees about y gives (0, 0.707, 0, 0.707).
        float h = degrees * math::k_Deg2Rad * 0.5f;
        float s = ExactMath::Sin(h);
        return {a.x * s, a.y * s, a.z * s, ExactMath::Cos(h)};
    }
    // Euler angles in degrees, applied z, then x, then y.
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        // The rightmost factor acts first. EulerAngles() inverts exactly this order, so the two
        // must change together.
        return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
    }
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    // Rotation whose forward (+z) points along `forward`, keeping `up` as close as possible.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

    // Combines rotations so that (a * b) * v equals a * (b * v); swapping the operands generally
    // gives another rotation.
    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Shortcut for q * v * inverse(q), valid for unit length only. A 90 degree turn about y takes
    // forward (0, 0, 1) to t = (1.414, 0, 0) and the result (1, 0, 0), which is right.
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    // Exact comparison: q and -q differ here although they rotate alike.
    constexpr bool operator==(const Quat&) const = default;
    // The conjugate, which is the inverse only at unit length.
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        return l > math::k_Epsilon ? Quat{x / l, y / l, z / l, w / l} : Identity();
    }
    // Euler angles in degrees (inverse of Euler()), each in [0, 360).
    Vec3 EulerAngles() const;
    // For unit quaternions this is the cosine of half the angle between the rotations, up to sign.
    static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Quat Slerp(Quat a, Quat b, float t);
    // Angle in degrees between two rotations.
    static float Angle(Quat a, Quat b) {
        // fabs treats q and -q as one rotation, and min keeps rounding from handing Acos a value
        // above 1. A dot of 0.707 gives 90 degrees.
        float d = std::min(std::fabs(Dot(a, b)), 1.0f);
        return 2.0f * ExactMath::Acos(d) * math::k_Rad2Deg;
    }
};

// Opaque white by default. Components are not clamped to 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    constexpr bool operator==(const Color&) const = default;
    // Alpha blends separately from the colour, so halfway from Clear() to White() is
    // half-transparent grey, not white.
    static Color Lerp(Color a, Color b, float t) {
        t = math::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

// Column-major 4x4 matrix (m[column * 4 + row]), as OpenGL expects.
struct Mat4 {
    // Starts as the identity, which Orthographic() relies on for the entries it does not set.
    // Translation sits in m[12] to m[14].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 Identity() { return {}; }
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    // Inverse of a rigid transform with scale (TRS); general inverse otherwise.
    Mat4 Inverse() const;
};

}  // namespace platform
