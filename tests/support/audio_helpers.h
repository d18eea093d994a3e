// Helpers for audio tests: clips made in code with known content, pulling the
// mix in blocks, and level measurements of what came out.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio.h"

namespace testing_support {

// A mono clip of `seconds` at `rate` whose every sample is `level` (a DC
// "tone": easy to reason about, any gain shows up exactly in the output).
inline std::unique_ptr<platform::AudioClip> ConstantClip(float seconds, float level, int rate = 48000) {
    auto clip = std::make_unique<platform::AudioClip>();
    clip->SetData(1, rate, std::vector<float>(static_cast<std::size_t>(std::lround(seconds * rate)), level));
    return clip;
}

// A mono clip whose sample i is i / frames (a ramp from 0 to 1): the output
// value tells how far into the clip playback is.
inline std::unique_ptr<platform::AudioClip> RampClip(int frames, int rate = 48000) {
    std::vector<float> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) s[static_cast<std::size_t>(i)] = static_cast<float>(i) / frames;
    auto clip = std::make_unique<platform::AudioClip>();
    clip->SetData(1, rate, std::move(s));
    return clip;
}

// A mono sine clip of `hz` at `amplitude`.
inline std::unique_ptr<platform::AudioClip> SineClip(float seconds, float hz, float amplitude, int rate = 48000) {
    std::vector<float> s(static_cast<std::size_t>(std::lround(seconds * rate)));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * static_cast<float>(std::sin(6.283185307179586 * hz * static_cast<double>(i) / rate));
    auto clip = std::make_unique<platform::AudioClip>();
    clip->SetData(1, rate, std::move(s));
    return clip;
}

// Pulls `frames` stereo frames from the running engine's mix.
inline std::vector<float> Pull(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 123.0f);  // Mix must overwrite
    platform::AudioSystem::Get().Mix(out.data(), frames);
    return out;
}

// Pulls `seconds` of output.
inline std::vector<float> PullSeconds(double seconds) {
    return Pull(static_cast<int>(std::lround(seconds * platform::AudioSystem::k_SampleRate)));
}

inline float Rms(const std::vector<float>& s) {
    if (s.empty()) return 0;
    double sum = 0;
    for (float x : s) sum += static_cast<double>(x) * x;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

inline float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

// Index of the first stereo frame whose left sample is louder than `threshold`; -1 when none.
inline int FirstAudibleFrame(const std::vector<float>& s, float threshold = 1e-4f) {
    for (std::size_t i = 0; i + 1 < s.size(); i += 2)
        if (std::fabs(s[i]) > threshold) return static_cast<int>(i / 2);
    return -1;
}

}  // namespace testing_support
