// SynthClip: a sound clip rendered, when it loads, from a compact descriptor,
// so every sound and music loop of the game is made by our own code.
//
//   {"address": "coin_pickup", "asset": {"type": "SynthClip", "duration": 0.12,
//     "voices": [{"wave": "square", "freqStart": 1200, "freqEnd": 1800,
//                 "attack": 0.005, "decay": 0.1, "volume": 0.5}]}}
//
// The clip is the sum of its voices. A voice is one oscillator (sine, square,
// triangle, saw or noise) with an ADSR envelope, optional pitch sweep,
// vibrato, arpeggio, one-pole low-pass (with a cutoff sweep) and high-pass,
// and a pan. A voice without `notes` plays one sound from `start` for
// `length` seconds (to the clip's end when 0), its pitch sweeping from
// `freqStart` to `freqEnd`. A voice with `notes` plays a step sequence at the
// clip's tempo (`bpm`, `stepsPerBeat` steps to a beat), one token a step:
//
//   C4  F#3  Bb2    a note (A4 = 440 Hz); "C4+E4+G4" is a chord
//   x   o           a hit at freqStart sweeping to freqEnd (drums); o is soft
//   -               holds the previous note one more step
//   .               a rest;   |  a bar line (ignored, not a step)
//
// e.g. "notes": "C4 - E4 G4 | C5 - . G4". `repeat` plays the sequence again,
// `transpose` shifts it by semitones, `gate` shortens each note (0..1 of its
// steps). Without `duration` the clip lasts until its last voice ends. A
// `loopable` clip (music stems) wraps the tails that run past its end onto its
// start, so it loops without a seam. Bad values fail the load with the voice
// and the reason; misspelt fields are reported by the loader.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

// One oscillator layer of a SynthClip (all times in seconds, frequencies in Hz).
struct SynthVoice {
    std::string wave = "sine";     // sine | square | triangle | saw | noise
    float volume = 0.5f;           // 0..1
    float pan = 0.0f;              // -1 left .. 1 right
    float freqStart = 440.0f;      // pitch at the start of a sound (and of every hit)
    float freqEnd = 0.0f;          // pitch at the end of the sweep; 0: no sweep
    float sweepTime = 0.0f;        // length of the sweep; 0: the whole sound
    float attack = 0.005f;         // rise to full level
    float decay = 0.1f;            // fall to the sustain level
    float sustain = 0.0f;          // level held until the note ends, 0..1
    float release = 0.0f;          // fade after the note ends
    float duty = 0.5f;             // square: fraction of the period that is high
    float lowPass = 0.0f;          // cutoff at the start; 0: off
    float lowPassEnd = 0.0f;       // cutoff at the end of the sound; 0: as lowPass
    float highPass = 0.0f;         // cutoff; 0: off
    float vibratoRate = 0.0f;      // Hz
    float vibratoDepth = 0.0f;     // semitones
    std::vector<int> arpeggio;     // semitone offsets cycled through while a sound plays
    float arpeggioRate = 20.0f;    // arpeggio steps per second
    float start = 0.0f;            // when the voice begins
    float length = 0.0f;           // single sound: how long it is held; 0: to the clip's end
    std::string notes;             // step sequence (see above); empty: a single sound
    int repeat = 1;                // times the sequence plays
    int transpose = 0;             // semitones added to every note
    float gate = 1.0f;             // fraction of a note's steps it is held
    int seed = 0;                  // noise: variation; 0 picks one from the voice's index

    static void DescribeFields(FieldList<SynthVoice>& f);
};

class SynthClip final : public AudioClip {
public:
    static constexpr float k_MaxDuration = 60.0f;  // seconds

    float duration = 0.0f;       // seconds; 0: until the last voice ends
    float bpm = 120.0f;          // beats per minute of note sequences
    int stepsPerBeat = 4;        // sequence steps per beat (4: sixteenth notes)
    float volume = 1.0f;         // gain on the sum of the voices
    bool loopable = false;       // wrap tails past the end onto the start
    std::vector<SynthVoice> voices;
    // (sampleRate, from AudioClip: rate of the rendered samples, 48000 by default)

    SynthClip() = default;

    // Checks the fields, failing with the reason on bad values; the voices are
    // rendered into the clip's samples when they are first asked for (most
    // clips are not played on the first screens, and rendering is slow).
    bool OnLoaded(std::string& error) override;
    // Code-made clip: renders now and logs the error with the clip's address; false on failure.
    bool Render();
    static void DescribeFields(FieldList<SynthClip>& f);

    // Frequency in Hz of a note name ("A4" = 440, "C#5", "Bb2"); false when it is not one.
    static bool NoteFrequency(const std::string& name, float& hz);

protected:
    void MakeSamples() override;

private:
    // Checks the fields and, with `render`, renders (or reads back) and installs the samples.
    bool Build(std::string& error, bool render);
};

}  // namespace platform
