/*
 * Turns a descriptor of voices into audio samples. Build does the work for OnLoaded, MakeSamples
 * and Render: it checks the fields, expands each voice into NoteEvents, works out the clip's
 * length and, when asked to render, has one VoiceRenderer per voice add its events into shared
 * buffers. The sum is scaled, clamped, interleaved if stereo and handed to Install. OnLoaded stops
 * after the checks, so bad values show up at load while synthesis waits for MakeSamples. When an
 * engine exists, a matching BakeCache entry replaces synthesis.
 */
#include "platform/audio/synth_clip.h"

#include <cstdint>
#include <cstring>

#include "platform/assets/bake_cache.h"
#include "platform/core/fields_fingerprint.h"
#include "platform/runtime/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "platform/core/log.h"

namespace platform {

RUNNER_REGISTER_TYPE(SynthClip)

void SynthVoice::DescribeFields(FieldList<SynthVoice>& f) {
    f.Add("wave", &SynthVoice::wave);
    f.Add("volume", &SynthVoice::volume).Range(0, 1);
    f.Add("pan", &SynthVoice::pan).Range(-1, 1);
    f.Add("freqStart", &SynthVoice::freqStart).Range(0, 24000);
    f.Add("freqEnd", &SynthVoice::freqEnd).Range(0, 24000);
    f.Add("sweepTime", &SynthVoice::sweepTime).Range(0, 60);
    f.Add("attack", &SynthVoice::attack).Range(0, 60);
    f.Add("decay", &SynthVoice::decay).Range(0, 60);
    f.Add("sustain", &SynthVoice::sustain).Range(0, 1);
    f.Add("release", &SynthVoice::release).Range(0, 60);
    f.Add("duty", &SynthVoice::duty).Range(0, 1);
    f.Add("lowPass", &SynthVoice::lowPass).Range(0, 24000);
    f.Add("lowPassEnd", &SynthVoice::lowPassEnd).Range(0, 24000);
    f.Add("highPass", &SynthVoice::highPass).Range(0, 24000);
    f.Add("vibratoRate", &SynthVoice::vibratoRate).Range(0, 100);
    f.Add("vibratoDepth", &SynthVoice::vibratoDepth).Range(0, 24);
    f.Add("arpeggio", &SynthVoice::arpeggio).Range(-48, 48);
    f.Add("arpeggioRate", &SynthVoice::arpeggioRate).Range(0, 1000);
    f.Add("start", &SynthVoice::start).Range(0, 60);
    f.Add("length", &SynthVoice::length).Range(0, 60);
    f.Add("notes", &SynthVoice::notes);
    f.Add("repeat", &SynthVoice::repeat).Range(1, 256);
    f.Add("transpose", &SynthVoice::transpose).Range(-48, 48);
    f.Add("gate", &SynthVoice::gate).Range(0, 1);
    f.Add("seed", &SynthVoice::seed).Range(INT32_MIN, INT32_MAX);
}

void SynthClip::DescribeFields(FieldList<SynthClip>& f) {
    f.Add("duration", &SynthClip::duration).Range(0, SynthClip::k_MaxDuration);
    // The field is declared in AudioClip, so this expression is a pointer to a member of
    // AudioClip; naming int explicitly lets it convert to a member of SynthClip.
    f.Add<int>("sampleRate", &SynthClip::sampleRate).Range(AudioClip::k_MinSampleRate, AudioClip::k_MaxSampleRate);
    f.Add("bpm", &SynthClip::bpm).Range(0, 1000);
    f.Add("stepsPerBeat", &SynthClip::stepsPerBeat).Range(1, 64);
    f.Add("volume", &SynthClip::volume).Range(0, 16);
    f.Add("loopable", &SynthClip::loopable);
    f.Add("voices", &SynthClip::voices);
}

namespace {

// Part of the key of rendered clips kept between starts: bump it whenever this
// file would render different samples from the same descriptor.
constexpr std::uint64_t k_SynthesisVersion = 1;

constexpr double k_TwoPi = 6.283185307179586;
constexpr float k_MinRelease = 0.002f;  // seconds; keeps held notes from ending in a click

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Matches the exact lower-case name and leaves `out` untouched when there is none.
bool ParseWave(const std::string& name, Wave& out) {
    static const struct {
        const char* name;
        Wave wave;
    } k_Waves[] = {{"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle},
                   {"saw", Wave::Saw}, {"noise", Wave::Noise}};
    for (const auto& w : k_Waves)
        if (name == w.name) {
            out = w.wave;
            return true;
        }
    return false;
}

// One sound of a voice: a single sound, a note (or chord tone) or a hit.
struct NoteEvent {
    double start = 0;     // seconds into the clip
    // 0 marks a single sound without a length, until Build replaces it with the time left in the
    // clip.
    double gate = 0;      // seconds held before the release
    float freqStart = 0;  // Hz
    float freqEnd = 0;    // Hz; equal to freqStart when not sweeping
    float level = 1;      // 0..1 on top of the voice's volume
};

// Band-limits the steps of square and saw waves (polynomial BLEP).
inline double PolyBlep(double t, double dt) {
    // t is the phase in 0..1 and dt the phase advance per sample; only the samples within one step
    // of the wrap are corrected. With dt 0.01, phase 0.005 gives -0.25 and phase 0.995 gives
    // +0.25. With dt 0 neither branch runs, so nothing is divided by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Renders the events of one voice by adding to buffers owned by Build, so it must not outlive
// them. noiseState carries on from one event to the next, so repeated noise hits differ, while
// phase and filters restart in each Play. Build fills it by position: keep the member order in
// step with that initialiser.
struct VoiceRenderer {
    const SynthVoice& voice;
    Wave wave;
    int rate;
    bool loopable;
    std::vector<float>& left;   // mono mix, or left channel
    std::vector<float>* right;  // null for mono
    std::uint32_t noiseState;

    // Level at t seconds into an event. With attack 0.01, decay 0.1 and sustain 0.5, t = 0.06
    // gives 1 - 0.5 * 0.05 / 0.1 = 0.75. The strict comparisons also mean that a zero attack or
    // decay is never used as a divisor.
    float Envelope(double t, double gate) const {
        const double a = voice.attack, d = voice.decay, s = voice.sustain;
        auto held = [&](double u) {
            if (u < a) return u / a;
            if (u < a + d) return 1.0 - (1.0 - s) * (u - a) / d;
            return s;
        };
        if (t < gate) return static_cast<float>(held(t));
        // The release fades from the level reached at the gate, not from the sustain level, so a
        // note cut off during its attack or decay does not jump. Play uses the same minimum to
        // size the event; the two must agree or the tail would be cut short.
        const double r = std::max<double>(voice.release, k_MinRelease);
        const double left = 1.0 - (t - gate) / r;
        return left <= 0 ? 0.0f : static_cast<float>(held(gate) * left);
    }

    void Add(int index, float value, float panL, float panR) {
        const int n = static_cast<int>(left.size());
        if (index >= n) {
            if (!loopable) return;
            // Modulo rather than one subtraction, because a tail may run round a short loop more
            // than once: in 1000 frames, index 2300 lands on 300.
            index %= n;
        }
        if (right) {
            left[index] += value * panL;
            (*right)[index] += value * panR;
        } else {
            // The pans can be ignored here: Build passes no right buffer only when each voice has
            // pan 0.
            left[index] += value;
        }
    }

    void Play(const NoteEvent& e) {
        const double release = std::max<double>(voice.release, k_MinRelease);
        const double total = e.gate + release;
        const int first = static_cast<int>(std::llround(e.start * rate));
        const int count = static_cast<int>(std::ceil(total * rate));
        const float gain = voice.volume * e.level;
        // Panning only turns down the far side: pan 0.5 gives left 0.5 and right 1, and the centre
        // leaves both at 1.
        const float panL = std::min(1.0f, 1.0f - voice.pan), panR = std::min(1.0f, 1.0f + voice.pan);
        const double sweepTime = voice.sweepTime > 0 ? voice.sweepTime : std::max(e.gate, 1e-6);
        const bool sweeping = e.freqEnd != e.freqStart;
        const double sweepRatio = sweeping && e.freqStart > 0 && e.freqEnd > 0 ? e.freqEnd / e.freqStart : 1.0;
        const float cutStart = voice.lowPass, cutEnd = voice.lowPassEnd > 0 ? voice.lowPassEnd : voice.lowPass;
        const double hpCoef = voice.highPass > 0 ? 1.0 - std::exp(-k_TwoPi * voice.highPass / rate) : 0.0;
        double lpCoef = 1.0, phase = 0.0, lp = 0.0, hpLow = 0.0;
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / rate;
            // Pitch: sweep (exponential when both ends are set), arpeggio, vibrato.
            double freq = e.freqStart;
            if (sweeping) {
                const double u = std::min(1.0, t / sweepTime);
                // Equal times cover equal musical intervals: 1200 to 1800 Hz passes about 1470 Hz
                // halfway, not 1500. The linear form covers a sweep with an end at 0, where no
                // ratio exists.
                freq = sweepRatio != 1.0 ? e.freqStart * std::pow(sweepRatio, u)
                                         : e.freqStart + (e.freqEnd - e.freqStart) * u;
            }
            if (!voice.arpeggio.empty()) {
                // With offsets {0, 4, 7} at 20 steps per second, t = 0.12 gives step 2, so the
                // pitch is raised by 7 semitones.
                const auto step = static_cast<std::size_t>(t * voice.arpeggioRate) % voice.arpeggio.size();
                freq *= std::exp2(voice.arpeggio[step] / 12.0);
            }
            if (voice.vibratoDepth != 0 && voice.vibratoRate > 0)
                freq *= std::exp2(voice.vibratoDepth * std::sin(k_TwoPi * voice.vibratoRate * t) / 12.0);
            // The upper limit is half the sample rate. It also keeps the phase below 1.5 after a
            // step, so the single subtraction further down is enough to bring it back under 1.
            const double dt = std::clamp(freq / rate, 0.0, 0.5);

            double x = 0;
            switch (wave) {
                case Wave::Sine: x = std::sin(k_TwoPi * phase); break;
                case Wave::Triangle: x = 1.0 - 4.0 * std::fabs(phase - 0.5); break;
                case Wave::Saw: x = 2.0 * phase - 1.0 - PolyBlep(phase, dt); break;
                case Wave::Square: {
                    const double duty = voice.duty;
                    // The first correction smooths the rising edge at phase 0, the second the
                    // falling edge at `duty`, whose phase is shifted so that the edge falls on 0:
                    // with duty 0.25, phase 0.25 becomes 0.
                    x = (phase < duty ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
                    break;
                }
                case Wave::Noise:
                    // A linear congruential generator that relies on unsigned wrap-around. The low
                    // 8 bits, the least random ones, are dropped, and the remaining 24 are scaled
                    // to -1 up to just under 1. Pitch settings have no effect on this wave.
                    noiseState = noiseState * 1664525u + 1013904223u;
                    x = static_cast<double>(noiseState >> 8) / static_cast<double>(1u << 23) - 1.0;
                    break;
            }
            phase += dt;
            if (phase >= 1.0) phase -= 1.0;

            if (cutStart > 0) {
                if ((i & 15) == 0) {  // the cutoff sweeps slowly: refresh its coefficient every 16 samples
                    const double u = std::min(1.0, t / std::max(total, 1e-6));
                    // The sweep spans the whole event, release included. The cap keeps the cutoff
                    // below half the sample rate: 21600 Hz at 48000.
                    const double cut = std::min<double>(cutStart + (cutEnd - cutStart) * u, 0.45 * rate);
                    lpCoef = 1.0 - std::exp(-k_TwoPi * cut / rate);
                }
                lp += lpCoef * (x - lp);
                x = lp;
            }
            if (hpCoef > 0) {
                // The high-pass is a one-pole low-pass subtracted from its own input, so it works
                // on what the low-pass above has let through.
                hpLow += hpCoef * (x - hpLow);
                x -= hpLow;
            }
            const float env = Envelope(t, e.gate);
            Add(first + i, static_cast<float>(x) * env * gain, panL, panR);
        }
    }
};

// Splits a sequence into its step tokens (bar lines dropped).
std::vector<std::string> Tokens(const std::string& notes) {
    std::vector<std::string> out;
    std::istringstream in(notes);
    std::string tok;
    // Tokens are split at white space only, so a bar line must stand alone: "C4|D4" stays one
    // token, which Build rejects as a note.
    while (in >> tok)
        if (tok != "|") out.push_back(tok);
    return out;
}

bool Check(bool ok, const std::string& why, std::string& error) {
    if (!ok) error = why;
    return ok;
}

}  // namespace

bool SynthClip::NoteFrequency(const std::string& name, float& hz) {
    static const int k_Semitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name.size() > 3 || name[0] < 'A' || name[0] > 'G') return false;
    int semitone = k_Semitone[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    // The length test comes first, so "Bb", which has no octave, is refused before a digit is read
    // past its end.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return false;
    const int octave = name[i] - '0';
    const int midi = 12 * (octave + 1) + semitone;
    hz = static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
    return true;
}

// A dry run: the same checks as a render, up to the clip's length, but no samples.
bool SynthClip::OnLoaded(std::string& error) {
    if (!Build(error, false)) return false;
    MakeSamplesWhenAsked();
    return true;
}

// Returns nothing, so a failure can only be logged. Build works through the fields again because
// its waves and events are locals that do not survive the load.
void SynthClip::MakeSamples() {
    std::string error;
    // The fields passed at load; only a failure to install could come here.
    if (!Build(error, true)) Log::Error("[audio] Synthesised clip \"" + address() + "\": " + error + ".");
}

bool SynthClip::Build(std::string& error, bool render) {
    if (!Check(sampleRate >= k_MinSampleRate && sampleRate <= k_MaxSampleRate,
               "sampleRate " + std::to_string(sampleRate) + " is outside " + std::to_string(k_MinSampleRate) + ".." +
                   std::to_string(k_MaxSampleRate) + " Hz",
               error))
        return false;
    // Written as what is allowed, so a NaN, which fails such comparisons, is refused too. A bpm of
    // 0 would be a divisor below.
    if (!Check(bpm > 0 && bpm <= 1000, "bpm must be within 0..1000", error)) return false;
    if (!Check(stepsPerBeat >= 1 && stepsPerBeat <= 64, "stepsPerBeat must be within 1..64", error)) return false;
    if (!Check(duration >= 0 && duration <= k_MaxDuration, "duration must be within 0..60 seconds", error))
        return false;
    if (!Check(volume >= 0, "volume must not be negative", error)) return false;
    if (!Check(!voices.empty(), "a synthesised clip needs at least one voice", error)) return false;

    // 120 bpm with 4 steps per beat makes a step 0.125 s.
    const double stepSeconds = 60.0 / bpm / stepsPerBeat;
    std::vector<Wave> waves(voices.size());
    std::vector<std::vector<NoteEvent>> events(voices.size());
    double end = 0;           // when the last voice ends (tails included)
    bool open = false;        // some single sound lasts to the clip's end
    bool stereo = false;
    for (std::size_t vi = 0; vi < voices.size(); ++vi) {
        const SynthVoice& v = voices[vi];
        const std::string where = "voice " + std::to_string(vi) + ": ";
        if (!Check(ParseWave(v.wave, waves[vi]),
                   where + "unknown wave \"" + v.wave + "\" (sine, square, triangle, saw or noise)", error))
            return false;
        if (!Check(v.volume >= 0 && v.volume <= 1, where + "volume must be within 0..1", error)) return false;
        if (!Check(v.pan >= -1 && v.pan <= 1, where + "pan must be within -1..1", error)) return false;
        if (!Check(v.attack >= 0 && v.decay >= 0 && v.release >= 0 && v.start >= 0 && v.length >= 0 &&
                       v.sweepTime >= 0,
                   where + "times must not be negative", error))
            return false;
        if (!Check(v.sustain >= 0 && v.sustain <= 1, where + "sustain must be within 0..1", error)) return false;
        // At 0 or 1 a square wave would never change level.
        if (!Check(v.duty > 0 && v.duty < 1, where + "duty must be between 0 and 1", error)) return false;
        if (!Check(v.gate > 0 && v.gate <= 1, where + "gate must be within 0..1 (not 0)", error)) return false;
        if (!Check(v.freqEnd >= 0 && v.lowPass >= 0 && v.lowPassEnd >= 0 && v.highPass >= 0 && v.vibratoRate >= 0 &&
                       v.arpeggioRate >= 0,
                   where + "frequencies must not be negative", error))
            return false;
        if (!Check(waves[vi] == Wave::Noise || v.freqStart > 0, where + "freqStart must be above 0 Hz", error))
            return false;
        if (!Check(v.repeat >= 1 && v.repeat <= 256, where + "repeat must be within 1..256", error)) return false;
        // One panned voice makes the whole clip stereo; centred voices then go equally to both
        // sides.
        stereo = stereo || v.pan != 0;
        // Without a freqEnd the sweep ends where it starts, which Play takes as no sweep.
        const float sweepEnd = v.freqEnd > 0 ? v.freqEnd : v.freqStart;
        const double release = std::max<double>(v.release, k_MinRelease);

        if (v.notes.empty()) {
            NoteEvent e;
            e.start = v.start;
            e.gate = v.length;  // 0: fixed below, once the clip's length is known
            e.freqStart = v.freqStart;
            e.freqEnd = sweepEnd;
            events[vi].push_back(e);
            // A sound without a length adds nothing to `end`, as it takes its own length from the
            // finished clip.
            if (v.length > 0)
                end = std::max(end, v.start + v.length + release);
            else
                open = true;
            continue;
        }
        const std::vector<std::string> tokens = Tokens(v.notes);
        if (!Check(!tokens.empty(), where + "notes holds no steps", error)) return false;
        const double transpose = std::exp2(v.transpose / 12.0);
        for (int r = 0; r < v.repeat; ++r) {
            // Indices rather than pointers, since push_back may move the events. The list is new
            // for each pass, so a '-' that opens a repeat extends nothing.
            std::vector<std::size_t> open_;  // events of the sounding step, extended by '-'
            for (std::size_t ti = 0; ti < tokens.size(); ++ti) {
                const std::string& tok = tokens[ti];
                const double at = v.start + (static_cast<double>(r) * tokens.size() + ti) * stepSeconds;
                if (tok == "-") {
                    // Each held step adds its gated share: "C4 - -" at 0.125 s a step and gate 0.5
                    // is held for 3 * 0.0625 = 0.1875 s.
                    for (std::size_t k : open_) events[vi][k].gate += stepSeconds * v.gate;
                    continue;
                }
                // Cleared before the rest is handled, so a '-' after a '.' does not revive the
                // earlier note.
                open_.clear();
                if (tok == ".") continue;
                if (tok == "x" || tok == "o") {
                    // Hits use the voice's own frequencies; `transpose` applies to named notes
                    // only.
                    NoteEvent e{at, stepSeconds * v.gate, v.freqStart, sweepEnd, tok == "o" ? 0.5f : 1.0f};
                    open_.push_back(events[vi].size());
                    events[vi].push_back(e);
                    continue;
                }
                std::size_t from = 0;
                // The <= matters: "C4+" leaves an empty name after the plus, which must reach
                // NoteFrequency to be refused. Otherwise the loop ends because `from` becomes the
                // size plus one.
                while (from <= tok.size()) {
                    std::size_t plus = tok.find('+', from);
                    if (plus == std::string::npos) plus = tok.size();
                    float hz = 0;
                    const std::string name = tok.substr(from, plus - from);
                    if (!NoteFrequency(name, hz)) {
                        error = where + "step " + std::to_string(ti) + " \"" + tok +
                                "\" is not a note (C4, F#3, Bb2, chords C4+E4), x, o, - or .";
                        return false;
                    }
                    hz = static_cast<float>(hz * transpose);
                    NoteEvent e{at, stepSeconds * v.gate, hz, hz, 1.0f};
                    open_.push_back(events[vi].size());
                    events[vi].push_back(e);
                    from = plus + 1;
                }
            }
        }
        const double sequenceEnd = v.start + static_cast<double>(v.repeat) * tokens.size() * stepSeconds;
        // A loop lasts exactly as long as its sequences; its tails wrap onto the start.
        end = std::max(end, loopable ? sequenceEnd : sequenceEnd + release);
    }

    // A set duration overrides the computed end; sound running past it is dropped, or wrapped in a
    // loopable clip.
    double length = duration > 0 ? duration : end;
    if (!Check(length > 0 && !(open && duration <= 0 && end <= 0),
               "set \"duration\", or give the voices a \"length\" or \"notes\"", error))
        return false;
    if (!Check(length <= k_MaxDuration, "the clip would be longer than 60 seconds", error)) return false;
    if (!render) return true;

    const int frames = std::max(1, static_cast<int>(std::llround(length * sampleRate)));
    // Rendering is the slow part of a start: a clip rendered at an earlier start is read back.
    const int channels = stereo ? 2 : 1;
    const std::size_t sampleCount = static_cast<std::size_t>(frames) * channels;
    BakeCache* cache = Engine::Exists() ? &BakeCache::Get() : nullptr;
    const std::uint64_t key = FieldsFingerprint(*this, k_SynthesisVersion);
    std::vector<std::uint8_t> baked;
    // An entry of another size than this clip needs is ignored and the voices are rendered.
    if (cache && cache->Find("sound", key, baked) && baked.size() == sampleCount * sizeof(float)) {
        std::vector<float> samples(sampleCount);
        std::memcpy(samples.data(), baked.data(), baked.size());
        return Install(channels, sampleRate, std::move(samples), error);
    }
    std::vector<float> left(static_cast<std::size_t>(frames), 0.0f), right;
    if (stereo) right.assign(left.size(), 0.0f);
    for (std::size_t vi = 0; vi < voices.size(); ++vi) {
        // A zero seed is replaced by one derived from the voice's index, so noise voices left at
        // the default do not all play the same sequence. Counting from 1 keeps the first voice's
        // seed from being 0.
        VoiceRenderer r{voices[vi], waves[vi], sampleRate, loopable, left, stereo ? &right : nullptr,
                   static_cast<std::uint32_t>(voices[vi].seed != 0 ? voices[vi].seed : 0x9E3779B9u * (vi + 1))};
        for (NoteEvent& e : events[vi]) {
            // In a loopable clip a late event is still played, since Add wraps it round to the
            // start.
            if (e.start >= length && !loopable) continue;
            if (e.gate <= 0) e.gate = std::max(0.0, length - e.start);  // open single sound: to the end
            r.Play(e);
        }
    }

    std::vector<float> out;
    if (stereo) {
        out.resize(left.size() * 2);
        for (std::size_t i = 0; i < left.size(); ++i) {
            // Clamped only after all voices are summed and scaled, so voices may exceed full level
            // on the way if `volume` brings them back.
            out[2 * i] = std::clamp(left[i] * volume, -1.0f, 1.0f);
            out[2 * i + 1] = std::clamp(right[i] * volume, -1.0f, 1.0f);
        }
    } else {
        for (float& s : left) s = std::clamp(s * volume, -1.0f, 1.0f);
        out = std::move(left);
    }
    // Without a cache folder the copy into bytes is skipped as well.
    if (cache && !cache->folder().empty()) {
        baked.resize(out.size() * sizeof(float));
        std::memcpy(baked.data(), out.data(), baked.size());
        cache->Keep("sound", key, baked);
    }
    return Install(channels, sampleRate, std::move(out), error);
}

// Checks and renders in one call, so a clip filled in by code does not need OnLoaded first.
bool SynthClip::Render() {
    std::string error;
    if (Build(error, true)) return true;
    Log::Error("[audio] Synthesised clip \"" + address() + "\": " + error + ".");
    return false;
}

}  // namespace platform
