// Animation clips: keyed local position, rotation and scale of named children
// of an animated object, sampled with linear interpolation.
//
// A clip is a data asset; its JSON form is
//
//   {"type": "AnimationClip", "length": 1.0, "loop": true,
//    "curves": [{"path": "Body/Head", "property": "rotation",
//                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 90, 0]}]}]}
//
// `path` names a descendant relative to the animated object ("" is the
// object itself), `property` is "position", "rotation" or "scale". Rotation
// keys are Euler degrees [x, y, z] (interpolated angle by angle, so 0 -> 360
// is a full turn) or quaternions [x, y, z, w] (interpolated along the shortest
// arc); one curve uses one form. Keys are in ascending time. Before the first
// key and after the last one the curve holds the end value. A length of 0
// takes the time of the last key.
//
// Clips are read-only once loaded; players (Animator, Animation) bind the
// paths to transforms themselves.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/core/math.h"

namespace platform {

// One key of an authored curve.
struct AnimationKey {
    float time = 0;            // seconds from the start of the clip
    std::vector<float> value;  // 3 numbers, or 4 for a quaternion rotation
    static void DescribeFields(FieldList<AnimationKey>& f) {
        f.Add("time", &AnimationKey::time).Range(0, 3600);
        f.Add("value", &AnimationKey::value).Range(-1e6, 1e6);
    }
};

// One authored curve: a property of one transform.
struct AnimationCurveDesc {
    std::string path;      // descendant path relative to the animated object; "" = the object
    std::string property;  // "position", "rotation" or "scale"
    std::vector<AnimationKey> keys;
    static void DescribeFields(FieldList<AnimationCurveDesc>& f) {
        f.Add("path", &AnimationCurveDesc::path);
        f.Add("property", &AnimationCurveDesc::property);
        f.Add("keys", &AnimationCurveDesc::keys);
    }
};

enum class AnimatedProperty { Position, EulerRotation, QuatRotation, Scale };

// A compiled curve, ready to sample.
struct AnimationCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<float> times;  // ascending, seconds
    std::vector<Vec3> vectors; // position, scale or Euler degrees (one per time)
    std::vector<Quat> rotations; // quaternion keys (one per time)

    bool IsRotation() const {
        return property == AnimatedProperty::EulerRotation || property == AnimatedProperty::QuatRotation;
    }
    // Value of a position, scale or Euler curve at `clipTime` seconds (clamped to the keys).
    Vec3 SampleVector(float clipTime) const;
    // Rotation at `clipTime` seconds (Euler curves are converted).
    Quat SampleRotation(float clipTime) const;
};

class AnimationClip : public Asset {
public:
    float length = 0;  // seconds; 0: the time of the last key
    bool loop = false;
    std::vector<AnimationCurveDesc> curves;

    static void DescribeFields(FieldList<AnimationClip>& f) {
        f.Add("length", &AnimationClip::length).Range(0, 3600);
        f.Add("loop", &AnimationClip::loop);
        f.Add("curves", &AnimationClip::curves);
        f.Inherit<Asset>();
    }

    // Compiles `curves` (the loader calls it; code that fills a clip by hand
    // calls it too). False with a reason naming the curve on bad content.
    bool Build(std::string& error);
    bool OnLoaded(std::string& error) override { return Build(error); }

    // The compiled curves (empty until Build succeeded).
    const std::vector<AnimationCurve>& compiledCurves() const { return m_Curves; }
    // Seconds of the clip, never below a tiny positive value (safe to divide by).
    float Duration() const;
    // Clip time for an unbounded play time: wrapped into [0, length) when
    // looping, clamped to [0, length] otherwise.
    float WrapTime(float playTime) const;

private:
    std::vector<AnimationCurve> m_Curves;
};

}  // namespace platform
