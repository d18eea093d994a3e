/*
 * Mixes up to 64 voices by copying the playable ones out of the shared table, rendering the copies
 * without the table lock, and writing back the progress of those whose generation still matches.
 * Start fills a voice slot and the owner slot beside it; the handle it returns carries the
 * generation that Stop, Seek, TimeOf and IsActive check. At the Destruction stage, OnStage
 * advances playback itself if no output is attached, then pushes source settings to the voices and
 * finally releases newly started sounds. Where both mutexes are taken, the mix mutex comes first.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"

namespace platform {

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Get() { return Engine::Get().System<AudioSystem>(); }

// --- mixing thread ------------------------------------------------------------

void AudioSystem::Render(Voice& v, float* out, int frames) {
    // Samples are added to `out`, so the caller must clear the buffer before the first voice is
    // rendered.
    int f = 0;
    // A delay can end inside a block. With 1000 frames of delay and blocks of 480, two blocks pass
    // silent and the sound begins at frame 40 of the third. This runs before the pitch check, so a
    // delay elapses even at pitch 0.
    if (v.delay > 0) {
        const std::int64_t skip = std::min<std::int64_t>(v.delay, frames);
        v.delay -= skip;
        f = static_cast<int>(skip);
    }
    if (v.step <= 0) return;  // pitch 0: held silent in place
    const AudioClipData& c = *v.clip;
    const int n = c.frames;
    if (n <= 0) {
        v.active = false;
        return;
    }
    const float* s = c.samples.data();
    const double end = static_cast<double>(n);
    const double lastGap = end - 1.0;  // positions below it interpolate inside the clip
    const double step = v.step;
    const float gain = v.gain;
    double pos = v.position;
    while (f < frames) {
        if (pos >= end) {
            if (!v.loop) {
                v.active = false;
                break;
            }
            // fmod keeps the fraction, so the loop point stays in time: position 100.5 in a
            // 100-frame clip becomes 0.5. It also copes with a step longer than the clip.
            pos = std::fmod(pos, end);
        }
        if (pos < lastGap) {
            // A run that never reaches the last sample: no bounds checks inside.
            // One step of margin absorbs the rounding of the accumulated position.
            int run = static_cast<int>(std::ceil((lastGap - pos) / step)) - 1;
            // The minimum of 1 guarantees progress and is still in bounds, because a position
            // below lastGap has a following sample. For 10 frames at step 2.5 from position 0,
            // ceil(9 / 2.5) - 1 gives a run of 3 (positions 0, 2.5 and 5), and 7.5 is then handled
            // as a run of 1.
            run = std::clamp(run, 1, frames - f);
            float* o = out + 2 * f;
            // 32.32 fixed point inside the run: integer steps, no float-to-int conversions.
            constexpr double k_One = 4294967296.0;
            // The high 32 bits are the clip frame and the low 32 bits the fraction: position 2.5
            // gives index 2 and fraction 0.5.
            std::uint64_t fp = static_cast<std::uint64_t>(pos * k_One);
            const std::uint64_t fstep = static_cast<std::uint64_t>(step * k_One);
            constexpr float k_FracScale = 1.0f / 4294967296.0f;
            if (c.channels == 1) {
                for (int k = 0; k < run; ++k, fp += fstep) {
                    const std::size_t i = static_cast<std::size_t>(fp >> 32);
                    const float frac = static_cast<float>(fp & 0xffffffffu) * k_FracScale;
                    const float x = (s[i] + (s[i + 1] - s[i]) * frac) * gain;
                    o[2 * k] += x;
                    o[2 * k + 1] += x;
                }
            } else {
                for (int k = 0; k < run; ++k, fp += fstep) {
                    const std::size_t i = static_cast<std::size_t>(fp >> 32);
                    const float frac = static_cast<float>(fp & 0xffffffffu) * k_FracScale;
                    const float* a = s + 2 * i;
                    o[2 * k] += (a[0] + (a[2] - a[0]) * frac) * gain;
                    o[2 * k + 1] += (a[1] + (a[3] - a[1]) * frac) * gain;
                }
            }
            pos = static_cast<double>(fp) / k_One;
            f += run;
            continue;
        }
        // Between the last sample and the end: the next one is the first when looping, silence otherwise.
        const int i0 = std::min(static_cast<int>(pos), n - 1);
        // In a looping 10-frame clip, position 9.25 blends three quarters of the last frame with
        // one quarter of the first. A one-frame clip is rendered entirely by this branch, since
        // its lastGap is 0.
        const float frac = static_cast<float>(pos - i0);
        if (c.channels == 1) {
            const float a = s[i0], b = v.loop ? s[0] : 0.0f;
            const float x = (a + (b - a) * frac) * gain;
            out[2 * f] += x;
            out[2 * f + 1] += x;
        } else {
            const float al = s[2 * i0], ar = s[2 * i0 + 1];
            const float bl = v.loop ? s[0] : 0.0f, br = v.loop ? s[1] : 0.0f;
            out[2 * f] += (al + (bl - al) * frac) * gain;
            out[2 * f + 1] += (ar + (br - ar) * frac) * gain;
        }
        pos += step;
        ++f;
    }
    v.position = pos;
}

void AudioSystem::Advance(Voice& v, std::int64_t frames) {
    // Follows the same delay, pitch and loop rules as Render but covers the whole span in one
    // step, with no samples read.
    if (v.delay > 0) {
        const std::int64_t skip = std::min(v.delay, frames);
        v.delay -= skip;
        frames -= skip;
    }
    if (frames <= 0 || v.step <= 0) return;
    const double end = static_cast<double>(v.clip ? v.clip->frames : 0);
    if (end <= 0) {
        v.active = false;
        return;
    }
    // At step 0.5, 800 output frames move the position by 400 clip frames.
    v.position += v.step * static_cast<double>(frames);
    if (v.position >= end) {
        if (v.loop)
            v.position = std::fmod(v.position, end);
        else
            v.active = false;
    }
}

void AudioSystem::PullVoices(float* out, int frames) {
    // Held for the whole pull, because the scratch arrays are used while m_Mutex is released and a
    // second caller would overwrite them.
    std::lock_guard<std::mutex> mixLock(m_MixMutex);
    int count = 0;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_ShutDown) return;
        for (int i = 0; i < k_MaxVoices; ++i) {
            const Voice& v = m_Voices[i];
            // Voices left out here are not copied, so their position and their remaining delay
            // both stay frozen.
            if (!v.active || v.held || (m_Paused && !v.ignorePause)) continue;
            m_Scratch[count] = v;
            m_ScratchSlot[count] = i;
            ++count;
        }
    }
    for (int k = 0; k < count; ++k) {
        if (out)
            Render(m_Scratch[k], out, frames);
        else
            Advance(m_Scratch[k], frames);
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (int k = 0; k < count; ++k) {
            Voice& v = m_Voices[m_ScratchSlot[k]];
            const Voice& done = m_Scratch[k];
            // The game thread may have stopped, restarted or moved the voice meanwhile.
            if (!v.active || v.generation != done.generation) continue;
            v.delay = done.delay;
            if (v.seeks == done.seeks) v.position = done.position;
            if (!done.active) {
                v.active = false;
                // The scratch copy still shares the clip, so this reset cannot free sample data
                // while the lock is held. The owner entry stays until RefreshVoices clears it,
                // since owners belong to the game thread.
                v.clip.reset();
            }
        }
    }
    // Drop the scratch copies' hold on clip data outside the lock.
    for (int k = 0; k < count; ++k) m_Scratch[k].clip.reset();
}

void AudioSystem::Mix(float* interleavedStereo, int frames) {
    if (!interleavedStereo || frames <= 0) return;
    // Clearing comes first because Render adds to the buffer, and because PullVoices returns
    // without writing after shutdown, which leaves silence.
    std::memset(interleavedStereo, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    PullVoices(interleavedStereo, frames);
    // Limits the sum of all voices, not each one: two voices at 0.8 add up to 1.6 and come out as
    // 1.0.
    for (int i = 0; i < 2 * frames; ++i) interleavedStereo[i] = std::clamp(interleavedStereo[i], -1.0f, 1.0f);
}

// --- game thread --------------------------------------------------------------

void AudioSystem::AttachOutput() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_OutputAttached = true;
}

void AudioSystem::DetachOutput() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_OutputAttached = false;
}

bool AudioSystem::outputAttached() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_OutputAttached;
}

void AudioSystem::SetPause(bool paused) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Paused = paused;
}

bool AudioSystem::paused() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Paused;
}

int AudioSystem::ActiveVoiceCount() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    int n = 0;
    for (const Voice& v : m_Voices) n += v.active ? 1 : 0;
    return n;
}

void AudioSystem::ComputeOwnerState(int slot, float& gain, double& step, bool& loop, bool& ignorePause) const {
    // Reads the owner table without a lock, so it must run on the game thread.
    const Owner& o = m_Owners[slot];
    AudioSource& src = *o.source;
    gain = src.EffectiveGain() * o.scale;
    // NaN counts as normal speed, and values outside 0..3 are clamped: -1 becomes 0 and 4 becomes
    // 3.
    const float pitch = std::clamp(std::isnan(src.pitch) ? 1.0f : src.pitch, 0.0f, AudioSource::k_MaxPitch);
    step = pitch;  // scaled by the clip's rate when applied
    // One-shots do not loop, even when their source does.
    loop = o.main && src.loop;
    ignorePause = src.ignoreListenerPause;
}

AudioSystem::VoiceHandle AudioSystem::Start(AudioSource& owner, std::shared_ptr<const AudioClipData> clip,
                                            float volumeScale, bool main, double delaySeconds) {
    if (!clip) return {};
    // Levels are read before locking: resolving a group may load the mixer.
    Owner owner0;
    owner0.source = &owner;
    owner0.scale = std::clamp(std::isnan(volumeScale) ? 1.0f : volumeScale, 0.0f, 1.0f);
    owner0.main = main;
    const float gain = owner.EffectiveGain() * owner0.scale;
    // Pitch and gain follow the same rules as ComputeOwnerState, whose results replace these at
    // the end of the frame.
    const float pitch = std::clamp(std::isnan(owner.pitch) ? 1.0f : owner.pitch, 0.0f, AudioSource::k_MaxPitch);
    const double rateRatio = static_cast<double>(clip->sampleRate) / k_SampleRate;
    const double delay = std::isfinite(delaySeconds) ? std::max(0.0, delaySeconds) : 0.0;

    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_ShutDown) return {};
    int slot = -1;
    for (int i = 0; i < k_MaxVoices && slot < 0; ++i)
        if (!m_Voices[i].active) slot = i;
    if (slot < 0) {
        // Cut the oldest one-shot: a new sound matters more than the tail of an old one.
        std::uint64_t oldest = ~std::uint64_t{0};
        for (int i = 0; i < k_MaxVoices; ++i) {
            const Owner& o = m_Owners[i];
            // With no free slot, each voice is active and has its owner entry, so the lowest start
            // order among the non-main entries is the oldest one-shot.
            if (o.source && !o.main && o.order < oldest) {
                oldest = o.order;
                slot = i;
            }
        }
    }
    if (slot < 0) {
        Log::Warning("[audio] All " + std::to_string(k_MaxVoices) + " voices are busy; a sound on \"" +
                     (owner.hasOwner() ? owner.name() : std::string("?")) + "\" was dropped.");
        return {};
    }
    Voice& v = m_Voices[slot];
    v.clip = std::move(clip);
    v.position = 0;
    // Converts between sample rates while applying pitch: a 24000 Hz clip at pitch 1 moves 0.5
    // clip frames per output frame, and at pitch 2 it moves 1.
    v.step = pitch * rateRatio;
    v.delay = static_cast<std::int64_t>(std::llround(delay * k_SampleRate));
    v.gain = gain;
    // The new generation makes handles to the slot's previous sound stale and stops a mix in
    // progress from writing old progress into this one. Counting starts at 1, so a default
    // handle's 0 does not match a newly started voice.
    v.generation = ++m_NextGeneration;
    v.active = true;
    v.held = true;
    v.loop = main && owner.loop;
    v.ignorePause = owner.ignoreListenerPause;
    owner0.generation = v.generation;
    owner0.order = ++m_NextOrder;
    m_Owners[slot] = owner0;
    return {slot, v.generation};
}

void AudioSystem::Stop(VoiceHandle h) {
    if (h.slot < 0 || h.slot >= k_MaxVoices) return;
    // Declared before the lock so that it is destroyed after it; a last reference then frees the
    // samples with the mutex released.
    std::shared_ptr<const AudioClipData> drop;  // released after unlocking
    std::lock_guard<std::mutex> lock(m_Mutex);
    Voice& v = m_Voices[h.slot];
    if (!v.active || v.generation != h.generation) return;
    v.active = false;
    drop = std::move(v.clip);
    m_Owners[h.slot] = {};
}

void AudioSystem::StopAll(const AudioSource& owner) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (int i = 0; i < k_MaxVoices; ++i) {
        // Compares only the address, so this also works from the source's destructor.
        if (m_Owners[i].source != &owner) continue;
        Voice& v = m_Voices[i];
        if (v.generation == m_Owners[i].generation) {
            v.active = false;
            v.clip.reset();
        }
        m_Owners[i] = {};
    }
}

bool AudioSystem::IsActive(VoiceHandle h) const {
    if (h.slot < 0 || h.slot >= k_MaxVoices) return false;
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Voice& v = m_Voices[h.slot];
    return v.active && v.generation == h.generation;
}

double AudioSystem::TimeOf(VoiceHandle h) const {
    if (h.slot < 0 || h.slot >= k_MaxVoices) return 0;
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Voice& v = m_Voices[h.slot];
    if (!v.active || v.generation != h.generation || !v.clip || v.delay > 0) return 0;
    // Divides by the clip's own rate, not the output rate: frame 22050 of a 44100 Hz clip is 0.5
    // seconds, whatever the pitch.
    return v.position / v.clip->sampleRate;
}

void AudioSystem::Seek(VoiceHandle h, double seconds) {
    if (h.slot < 0 || h.slot >= k_MaxVoices || !std::isfinite(seconds)) return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    Voice& v = m_Voices[h.slot];
    if (!v.active || v.generation != h.generation || !v.clip) return;
    const double frames = static_cast<double>(v.clip->frames);
    // Clamps to the last frame, so seeking past the end still leaves a valid position. The inner
    // max keeps the upper bound from going below 0 for an empty clip.
    v.position = std::clamp(seconds * v.clip->sampleRate, 0.0, std::max(0.0, frames - 1));
    v.delay = 0;
    ++v.seeks;
}

void AudioSystem::RefreshVoices() {
    // Owner state is computed before locking (it may resolve groups); per-frame
    // values live on the stack, so nothing is allocated.
    struct State {
        float gain;
        double step;
        bool loop, ignorePause;
    };
    // Entries for slots without an owner stay unset; the second loop skips those slots too.
    std::array<State, k_MaxVoices> state;
    for (int i = 0; i < k_MaxVoices; ++i)
        if (m_Owners[i].source)
            ComputeOwnerState(i, state[i].gain, state[i].step, state[i].loop, state[i].ignorePause);
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (int i = 0; i < k_MaxVoices; ++i) {
        Owner& o = m_Owners[i];
        if (!o.source) continue;
        Voice& v = m_Voices[i];
        // The mixing thread ends voices without touching owners, so finished sounds lose their
        // owner entry here.
        if (!v.active || v.generation != o.generation) {
            o = {};  // ended on the mixing thread
            continue;
        }
        v.gain = state[i].gain;
        v.step = state[i].step * (v.clip ? static_cast<double>(v.clip->sampleRate) / k_SampleRate : 1.0);
        v.loop = state[i].loop;
        v.ignorePause = state[i].ignorePause;
    }
}

void AudioSystem::ReleaseHeldVoices() {
    // One lock covers the whole table, so a mix sees either none or all of the frame's new sounds,
    // which keeps them aligned.
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (Voice& v : m_Voices) v.held = false;
}

void AudioSystem::OnStage(FrameStage stage) {
    if (stage != FrameStage::Destruction) return;
    // Headless: the frame's time passes for voices released in earlier frames,
    // then this frame's new sounds are released together.
    if (!outputAttached()) {
        // Carries the fraction to the next frame so headless time does not drift: 1/144 s is
        // 333.33 output frames, of which 333 are applied now and about 0.33 is kept.
        m_PendingFrames += static_cast<double>(Engine::Get().unscaledDeltaTime()) * k_SampleRate;
        const auto whole = static_cast<std::int64_t>(m_PendingFrames);
        m_PendingFrames -= static_cast<double>(whole);
        if (whole > 0) PullVoices(nullptr, static_cast<int>(std::min<std::int64_t>(whole, 1 << 30)));
    }
    // Must come before the release, so that a volume or pitch set after Play in the same frame is
    // in place before the sound is first mixed.
    RefreshVoices();
    ReleaseHeldVoices();
}

void AudioSystem::OnShutdown() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_ShutDown = true;
    for (int i = 0; i < k_MaxVoices; ++i) {
        // Clearing the flag keeps a source destroyed later from looking up the service.
        if (AudioSource* s = m_Owners[i].source) s->m_HasVoices = false;
        m_Owners[i] = {};
        m_Voices[i].active = false;
        m_Voices[i].clip.reset();
    }
}

}  // namespace platform
