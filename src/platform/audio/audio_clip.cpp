/*
 * Turns interleaved float samples into the shared block a clip plays from. Loaded fields and
 * samples set from code both go through Install, which checks everything before it changes the
 * clip, so a refused call leaves the earlier data in place.
 */
#include "platform/audio/audio_clip.h"

#include "platform/core/log.h"

namespace platform {

RUNNER_REGISTER_TYPE(AudioClip)

void AudioClip::DescribeFields(FieldList<AudioClip>& f) {
    f.Add("sampleRate", &AudioClip::sampleRate).Range(AudioClip::k_MinSampleRate, AudioClip::k_MaxSampleRate);
    f.Add("channels", &AudioClip::channels).Range(1, 2);
    f.Add("samples", &AudioClip::samples).Range(-1, 1);
}

float AudioClip::length() const {
    // Must come before m_Data is read.
    Ready();
    if (!m_Data || m_Data->sampleRate <= 0) return 0;
    // Divides as double: 72000 frames at 48000 Hz give 1.5 seconds.
    return static_cast<float>(static_cast<double>(m_Data->frames) / m_Data->sampleRate);
}

bool AudioClip::Install(int channelCount, int rate, std::vector<float> interleaved, std::string& error) {
    // Comes first because the count is a divisor below, where zero would be undefined.
    if (channelCount != 1 && channelCount != 2) {
        error = "channels must be 1 or 2, not " + std::to_string(channelCount);
        return false;
    }
    if (rate < k_MinSampleRate || rate > k_MaxSampleRate) {
        error = "sampleRate " + std::to_string(rate) + " is outside " + std::to_string(k_MinSampleRate) + ".." +
                std::to_string(k_MaxSampleRate) + " Hz";
        return false;
    }
    // Only stereo can fail here, as 7 samples leave a remainder of 1; an empty list passes with 0
    // frames.
    if (interleaved.size() % static_cast<std::size_t>(channelCount) != 0) {
        error = std::to_string(interleaved.size()) + " samples are not a whole number of stereo frames";
        return false;
    }
    auto data = std::make_shared<AudioClipData>();
    data->channels = channelCount;
    data->sampleRate = rate;
    // Counted before the move empties the vector: 6 stereo samples make 3 frames.
    data->frames = static_cast<int>(interleaved.size() / static_cast<std::size_t>(channelCount));
    data->samples = std::move(interleaved);
    m_Data = std::move(data);
    m_MakeWhenAsked = false;
    sampleRate = rate;
    channels = channelCount;
    return true;
}

bool AudioClip::SetData(int channelCount, int rate, std::vector<float> interleaved) {
    std::string error;
    if (Install(channelCount, rate, std::move(interleaved), error)) return true;
    Log::Error("[audio] Clip \"" + address() + "\": " + error + ".");
    return false;
}

bool AudioClip::OnLoaded(std::string& error) {
    // The field ends up empty even when Install refuses, so samples aren't held twice.
    std::vector<float> raw = std::move(samples);
    samples.clear();
    return Install(channels, sampleRate, std::move(raw), error);
}

}  // namespace platform
