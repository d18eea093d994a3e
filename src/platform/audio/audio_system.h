// The audio service: a fixed table of voices (sounds being played), mixed by
// our own code into interleaved stereo floats at 48000 Hz.
//
// Threads. The game thread starts, stops and adjusts voices through
// AudioSource; a device callback thread (or a test) pulls the mix with Mix().
// Both share the voice table under one mutex that is held only to copy voice
// state in and out, never while mixing. The mixing thread never touches
// sources, clips' owners or mixers: gains and pitches are pushed to the voices
// once per frame (end of frame) and when a sound starts.
//
// Timing. Sounds started during a frame are released to the mixer together
// at the end of that frame, so sounds started in the same frame (music
// stems) begin on the same output sample. Delays are counted in output
// samples. While an output is attached (the device, or a test that calls
// AttachOutput), playback advances only as Mix is pulled. Without one
// (headless runs) playback advances with each frame's unscaled time, so
// clips still end and delays still elapse.
//
// The global pause (AudioListener::SetPause) freezes every voice in place
// (except those of sources that ignore it): they are silent and resume where
// they were.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio/audio_clip.h"
#include "platform/runtime/engine.h"

namespace platform {

class AudioSource;

class AudioSystem final : public EngineSystem {
public:
    static constexpr int k_SampleRate = 48000;  // output frames per second
    static constexpr int k_MaxVoices = 64;      // sounds that can play at once

    // Identifies one started sound; stale once it ends or its slot is reused.
    struct VoiceHandle {
        int slot = -1;
        std::uint32_t generation = 0;
    };

    AudioSystem() = default;
    ~AudioSystem() override;

    // The running engine's audio service (created on first use).
    static AudioSystem& Get();

    // Writes `frames` frames of interleaved stereo (left, right) at 48000 Hz
    // into `interleavedStereo` (2 * frames floats, overwritten, each within
    // -1..1). Any thread; allocates nothing. Silence after shutdown.
    void Mix(float* interleavedStereo, int frames);
    // A device (or a test) now drives playback through Mix; see the header comment.
    void AttachOutput();
    // Back to advancing with frame time (headless).
    void DetachOutput();
    bool outputAttached() const;

    // Global pause: all voices silent and frozen (see AudioListener).
    void SetPause(bool paused);
    bool paused() const;

    // Voices playing, waiting for their delay or about to start (diagnostics, tests).
    int ActiveVoiceCount() const;

    // --- for AudioSource (game thread) ---------------------------------------
    // Starts `clip` for `owner` after `delaySeconds`; an invalid handle (and a
    // warning) when every voice is taken by a looping or main sound. When all
    // are busy, the oldest one-shot is cut to make room.
    VoiceHandle Start(AudioSource& owner, std::shared_ptr<const AudioClipData> clip, float volumeScale, bool main,
                      double delaySeconds);
    // Stops one voice (nothing when the handle is stale).
    void Stop(VoiceHandle handle);
    // Stops every voice of `owner`.
    void StopAll(const AudioSource& owner);
    // True while the voice exists (playing, delayed, paused or about to start).
    bool IsActive(VoiceHandle handle) const;
    // Playback position in seconds of the clip (0 while delayed; 0 when stale).
    double TimeOf(VoiceHandle handle) const;
    // Moves the voice to `seconds` into its clip (clamped to the clip).
    void Seek(VoiceHandle handle, double seconds);
    // Pushes the owners' volume, pitch, loop and group levels to their voices.
    void RefreshVoices();

    void OnStage(FrameStage stage) override;
    void OnShutdown() override;

private:
    // Shared with the mixing thread; guarded by m_Mutex.
    struct Voice {
        std::shared_ptr<const AudioClipData> clip;
        double position = 0;      // clip frames from the start
        double step = 1;          // clip frames per output frame (pitch and rate)
        std::int64_t delay = 0;   // output frames before the first sample
        float gain = 0;           // linear, all levels applied
        std::uint32_t generation = 0;
        std::uint32_t seeks = 0;  // bumped by Seek so a mix in flight does not undo it
        bool active = false;      // slot in use
        bool held = true;         // started this frame, released at its end
        bool loop = false;
        bool ignorePause = false;
    };
    // Game thread only: who owns each slot.
    struct Owner {
        AudioSource* source = nullptr;
        float scale = 1;          // PlayOneShot's volume scale
        bool main = false;        // the source's Play() sound (follows `loop`)
        std::uint32_t generation = 0;
        std::uint64_t order = 0;  // start order, to find the oldest one-shot
    };

    static void Render(Voice& v, float* out, int frames);
    static void Advance(Voice& v, std::int64_t frames);
    void PullVoices(float* out, int frames);
    void ComputeOwnerState(int slot, float& gain, double& step, bool& loop, bool& ignorePause) const;
    void ReleaseHeldVoices();

    mutable std::mutex m_Mutex;
    std::array<Voice, k_MaxVoices> m_Voices;
    bool m_Paused = false;
    bool m_ShutDown = false;
    bool m_OutputAttached = false;

    // Mixing thread only (Mix is not re-entrant).
    std::mutex m_MixMutex;
    std::array<Voice, k_MaxVoices> m_Scratch;
    std::array<int, k_MaxVoices> m_ScratchSlot{};

    // Game thread only.
    std::array<Owner, k_MaxVoices> m_Owners;
    std::uint32_t m_NextGeneration = 0;
    std::uint64_t m_NextOrder = 0;
    double m_PendingFrames = 0;  // headless advance not yet applied (fractions of a frame)
};

}  // namespace platform
