// Sound data: a clip of float samples (mono or interleaved stereo) at its own
// sample rate, played by AudioSource (audio_source.h) and mixed by AudioSystem.
//
// Rules: a clip's samples never change while a voice may read them; SetData
// swaps in a new, immutable buffer (voices already playing keep the old one
// until they end), so clips may be replaced at any time from the game thread.
// Content files describe clips either as raw samples ("AudioClip") or, far
// more usefully, as a synthesis descriptor ("SynthClip", synth_clip.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/assets.h"

namespace platform {

// Immutable sample storage shared between a clip and the voices playing it.
struct AudioClipData {
    int channels = 1;               // 1 (mono) or 2 (interleaved left, right)
    int sampleRate = 48000;         // frames per second
    int frames = 0;                 // samples per channel
    std::vector<float> samples;     // frames * channels values in -1..1
};

class AudioClip : public Asset {
public:
    // Limits of SetData and of content files.
    static constexpr int k_MinSampleRate = 8000;    // Hz
    static constexpr int k_MaxSampleRate = 192000;  // Hz

    // Content fields of a raw clip: {"type": "AudioClip", "sampleRate": 8000, "channels": 1, "samples": [...]}.
    int sampleRate = 48000;       // Hz
    int channels = 1;             // 1 or 2
    std::vector<float> samples;   // interleaved when stereo; moved into the clip's data on load

    AudioClip() = default;

    // Replaces the clip's sound; false (error logged with the clip's address,
    // clip unchanged) on a bad channel count or rate or a sample count that is
    // not a whole number of frames.
    bool SetData(int channelCount, int rate, std::vector<float> interleaved);

    // Samples per channel.
    int frameCount() const {
        Ready();
        return m_Data ? m_Data->frames : 0;
    }
    int channelCount() const {
        Ready();
        return m_Data ? m_Data->channels : 1;
    }
    int frequency() const {
        Ready();
        return m_Data ? m_Data->sampleRate : sampleRate;
    }
    // Length in seconds (0 for an empty clip).
    float length() const;
    // The current sample buffer (null for an empty clip); shared with voices playing it.
    const std::shared_ptr<const AudioClipData>& data() const {
        Ready();
        return m_Data;
    }

    // Moves the content fields into the clip's data; fails on bad values.
    bool OnLoaded(std::string& error) override;
    static void DescribeFields(FieldList<AudioClip>& f);

protected:
    // Validates and installs a buffer; `error` says why not.
    bool Install(int channelCount, int rate, std::vector<float> interleaved, std::string& error);
    // For a clip whose samples are slow to make (a synthesised one): they are
    // made by MakeSamples, once, on the game thread, the first time anything
    // asks for them (voices get them from data() when a source plays).
    void MakeSamplesWhenAsked() { m_MakeWhenAsked = true; }
    virtual void MakeSamples() {}

private:
    void Ready() const {
        if (!m_MakeWhenAsked) return;
        m_MakeWhenAsked = false;
        // Assets are never const objects; only this accessor's view of one is.
        const_cast<AudioClip*>(this)->MakeSamples();
    }

    std::shared_ptr<const AudioClipData> m_Data;
    mutable bool m_MakeWhenAsked = false;
};

}  // namespace platform
