/*
 * Turns authored curves into checked, typed key arrays and samples them at a given clip time.
 * Build does the checking once, and the samplers rely on its result: at least one key per curve,
 * strictly ascending times and one value per time. Players first map their unbounded play time
 * through WrapTime and then sample each curve with the result.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace platform {

RUNNER_REGISTER_TYPE(AnimationClip)

namespace {
// Index i of the key pair [i, i+1] that brackets t, and the fraction between them.
// Callers handle t outside the keys (they hold the end values).
void Bracket(const std::vector<float>& times, float t, std::size_t& i, float& frac) {
    // Finds the first key after t and steps back one. With keys at 0, 0.5 and 1, t = 0.7 gives i =
    // 1 and a fraction of 0.4. It needs t strictly between the first and last key, or an index
    // leaves the array.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    i = static_cast<std::size_t>(it - times.begin()) - 1;
    float span = times[i + 1] - times[i];
    frac = span > 0 ? (t - times[i]) / span : 1.0f;
}

// The number of values tells the two rotation forms apart: three are Euler degrees, four a
// quaternion.
bool ParseProperty(const std::string& name, std::size_t valueCount, AnimatedProperty& out) {
    if (name == "position" && valueCount == 3) out = AnimatedProperty::Position;
    else if (name == "scale" && valueCount == 3) out = AnimatedProperty::Scale;
    else if (name == "rotation" && valueCount == 3) out = AnimatedProperty::EulerRotation;
    else if (name == "rotation" && valueCount == 4) out = AnimatedProperty::QuatRotation;
    else return false;
    return true;
}
}  // namespace

Vec3 AnimationCurve::SampleVector(float t) const {
    if (vectors.empty()) return {};
    // These two tests also catch a curve with a single key, so Bracket gets at least two.
    if (t <= times.front()) return vectors.front();
    if (t >= times.back()) return vectors.back();
    std::size_t i;
    float f;
    Bracket(times, t, i, f);
    return vectors[i] + (vectors[i + 1] - vectors[i]) * f;
}

Quat AnimationCurve::SampleRotation(float t) const {
    if (property == AnimatedProperty::EulerRotation) return Quat::Euler(SampleVector(t));
    if (rotations.empty()) return Quat::Identity();
    if (t <= times.front()) return rotations.front();
    if (t >= times.back()) return rotations.back();
    std::size_t i;
    float f;
    Bracket(times, t, i, f);
    return Quat::Slerp(rotations[i], rotations[i + 1], f);
}

bool AnimationClip::Build(std::string& error) {
    m_Curves.clear();
    float lastKey = 0;
    for (std::size_t c = 0; c < curves.size(); ++c) {
        const AnimationCurveDesc& desc = curves[c];
        std::string where = "curve " + std::to_string(c) + " (" + desc.path + " " + desc.property + ")";
        if (desc.keys.empty()) {
            error = where + ": has no keys";
            return false;
        }
        AnimationCurve curve;
        curve.path = desc.path;
        if (!ParseProperty(desc.property, desc.keys.front().value.size(), curve.property)) {
            error = where + ": expected \"position\" or \"scale\" with [x, y, z], or \"rotation\" with [x, y, z] "
                            "degrees or [x, y, z, w]";
            return false;
        }
        for (std::size_t k = 0; k < desc.keys.size(); ++k) {
            const AnimationKey& key = desc.keys[k];
            if (key.value.size() != desc.keys.front().value.size()) {
                error = where + ": key " + std::to_string(k) + " has " + std::to_string(key.value.size()) +
                        " numbers, the first key has " + std::to_string(desc.keys.front().value.size());
                return false;
            }
            // Times must rise strictly; an equal time is refused as well. The finite test is
            // needed because comparisons with NaN are false and would let it through.
            if (!std::isfinite(key.time) || key.time < 0 || (k > 0 && key.time <= desc.keys[k - 1].time)) {
                error = where + ": key " + std::to_string(k) + " is not after the previous key";
                return false;
            }
            curve.times.push_back(key.time);
            if (curve.property == AnimatedProperty::QuatRotation) {
                // Authored numbers need not have unit length, which Dot and Slerp expect of a
                // rotation.
                Quat q = Quat{key.value[0], key.value[1], key.value[2], key.value[3]}.Normalized();
                // keep consecutive keys in the same hemisphere so that slerp takes the short way
                if (!curve.rotations.empty() && Quat::Dot(curve.rotations.back(), q) < 0) q = {-q.x, -q.y, -q.z, -q.w};
                curve.rotations.push_back(q);
            } else {
                curve.vectors.push_back({key.value[0], key.value[1], key.value[2]});
            }
        }
        lastKey = std::max(lastKey, curve.times.back());
        m_Curves.push_back(std::move(curve));
    }
    if (!std::isfinite(length) || length < 0) {
        error = "length must be a positive number of seconds";
        return false;
    }
    // The latest key of all curves counts: curves ending at 0.5 and 1.2 seconds give 1.2.
    if (length == 0) length = lastKey;
    return true;
}

// A clip whose single key lies at 0 has length 0; the floor keeps fmod and the Animator's
// normalised times from dividing by zero.
float AnimationClip::Duration() const { return std::max(length, 1e-4f); }

// With a duration of 1, a looping clip maps 2.3 to 0.3 and -0.25 to 0.75, as fmod keeps the sign
// of its input. Without looping, 2.3 becomes 1 and -0.25 becomes 0.
float AnimationClip::WrapTime(float playTime) const {
    float d = Duration();
    if (!loop) return math::Clamp(playTime, 0.0f, d);
    float t = std::fmod(playTime, d);
    if (t < 0) t += d;
    return t;
}

}  // namespace platform
