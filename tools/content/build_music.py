"""The music of the themes that bring their own: for each, a run lead and four
layers for the music player's stems (pad, bass, drums, hats; each stem fades
in from its own speed). Every set keeps the menu music's tempo, loop length
and chords (A minor, F, C, G; 120 beats a minute, four bars of sixteen
steps), so the menu and game-over leads, which replace only stem 0, always
sit in tune over whatever layers the last run left playing."""

from content import data_asset, write

BARS = 4


def stem(address, voices, volume=0.9):
    return data_asset(address, "SynthClip", {"bpm": 120, "stepsPerBeat": 4, "duration": 8, "loopable": True,
                                              "sampleRate": 32000, "volume": volume, "voices": voices})


def bars(*patterns):
    """Four bars of sixteen steps, written as one string a bar."""
    assert len(patterns) == BARS
    return " | ".join(patterns)


def chord_bars(a, f, c, g, hold=16):
    """A chord a bar, held `hold` steps, in the progression's order."""
    def one(ch):
        return " ".join([ch] + ["-"] * (hold - 1) + ["."] * (16 - hold))
    return bars(one(a), one(f), one(c), one(g))


def canyon():
    # A twangy plucked lead over a loping bass, tom beats and a shaker.
    lead = stem("music_canyon_lead", [
        {"wave": "saw", "volume": 0.22, "lowPass": 2600, "attack": 0.003, "decay": 0.25, "sustain": 0.3, "release": 0.1,
         "vibratoRate": 6, "vibratoDepth": 0.15,
         "notes": bars("A4 . C5 D5 E5 - - . G5 - E5 . D5 - C5 .", "A4 . C5 . F5 - - . E5 - C5 . A4 - - .",
                       "G4 . C5 D5 E5 - - . G5 - A5 . G5 - E5 .", "D5 - - . B4 . G4 . B4 - D5 . G5 - - .")}])
    pad = stem("music_canyon_pad", [
        {"wave": "triangle", "volume": 0.16, "attack": 0.3, "decay": 0.5, "sustain": 0.7, "release": 0.5, "pan": -0.2,
         "notes": chord_bars("A3+E4", "F3+C4", "C4+G4", "G3+D4")}])
    bass = stem("music_canyon_bass", [
        {"wave": "triangle", "volume": 0.45, "attack": 0.005, "decay": 0.2, "sustain": 0.3, "release": 0.05, "gate": 0.7,
         "notes": bars("A2 . . . E2 . . . A2 . . . E2 . C3 .", "F2 . . . C2 . . . F2 . . . C2 . A2 .",
                       "C3 . . . G2 . . . C3 . . . G2 . E2 .", "G2 . . . D2 . . . G2 . . . D2 . B2 .")}])
    drums = stem("music_canyon_drums", [
        {"wave": "sine", "freqStart": 220, "freqEnd": 90, "sweepTime": 0.15, "attack": 0, "decay": 0.3, "volume": 0.55,
         "repeat": 4, "notes": "x . . x . . x . x . . . x . . ."},
        {"wave": "noise", "highPass": 1500, "lowPass": 5000, "attack": 0, "decay": 0.05, "volume": 0.22,
         "repeat": 4, "notes": ". . . . x . . . . . . . x . . ."}])
    hats = stem("music_canyon_hats", [
        {"wave": "noise", "highPass": 5000, "attack": 0.01, "decay": 0.06, "volume": 0.12,
         "repeat": 8, "notes": "o x o x o x o x"},
        {"wave": "sine", "volume": 0.08, "attack": 0.05, "decay": 0.3, "sustain": 0.5, "release": 0.3, "transpose": 12,
         "vibratoRate": 5, "vibratoDepth": 0.3,
         "notes": bars("E5 - - - - - - - . . . . . . . .", "C5 - - - - - - - . . . . . . . .",
                       "G5 - - - - - - - . . . . . . . .", "D5 - - - - - - - . . . . . . . .")}])
    return [lead, pad, bass, drums, hats]


def winter():
    # Bells over a soft string pad, a round bass, a brushed beat and sleigh bells.
    lead = stem("music_winter_lead", [
        {"wave": "sine", "volume": 0.4, "attack": 0.002, "decay": 0.5, "sustain": 0.2, "release": 0.4,
         "notes": bars("E5 . A5 . C6 . B5 . A5 . E5 . C5 . E5 .", "F5 . A5 . C6 . A5 . F5 . C5 . A4 . C5 .",
                       "G5 . C6 . E6 . D6 . C6 . G5 . E5 . G5 .", "D5 . G5 . B5 . A5 . G5 . D5 . B4 . D5 .")},
        {"wave": "triangle", "volume": 0.14, "attack": 0.002, "decay": 0.3, "sustain": 0.0, "release": 0.2, "transpose": 12,
         "notes": bars("E5 . . . . . . . A5 . . . . . . .", "F5 . . . . . . . C6 . . . . . . .",
                       "G5 . . . . . . . E6 . . . . . . .", "D5 . . . . . . . B5 . . . . . . .")}])
    pad = stem("music_winter_pad", [
        {"wave": "saw", "volume": 0.09, "lowPass": 900, "attack": 0.8, "decay": 0.5, "sustain": 0.9, "release": 0.8,
         "pan": 0.25, "notes": chord_bars("A3+C4+E4", "F3+A3+C4", "G3+C4+E4", "G3+B3+D4")}])
    bass = stem("music_winter_bass", [
        {"wave": "sine", "volume": 0.55, "attack": 0.01, "decay": 0.4, "sustain": 0.5, "release": 0.2, "gate": 0.9,
         "notes": bars("A2 - - - - - - - A2 - - - E2 - - -", "F2 - - - - - - - F2 - - - C3 - - -",
                       "C3 - - - - - - - C3 - - - G2 - - -", "G2 - - - - - - - G2 - - - B2 - - -")}])
    drums = stem("music_winter_drums", [
        {"wave": "sine", "freqStart": 120, "freqEnd": 45, "sweepTime": 0.1, "attack": 0, "decay": 0.25, "volume": 0.5,
         "repeat": 4, "notes": "x . . . . . . . x . x . . . . ."},
        {"wave": "noise", "highPass": 600, "lowPass": 3000, "attack": 0.01, "decay": 0.18, "volume": 0.18,
         "repeat": 4, "notes": ". . . . x . . . . . . . x . . ."}])
    hats = stem("music_winter_hats", [
        {"wave": "noise", "highPass": 8000, "attack": 0, "decay": 0.03, "volume": 0.13,
         "repeat": 4, "notes": "x o x o x o x o x o x o x o x o"}])
    return [lead, pad, bass, drums, hats]


def candy():
    # A bubbly chip-tune: square-wave arpeggios, an octave-jumping bass, a snappy beat.
    lead = stem("music_candy_lead", [
        {"wave": "square", "duty": 0.5, "volume": 0.2, "lowPass": 5000, "attack": 0.002, "decay": 0.12, "sustain": 0.5,
         "release": 0.04, "gate": 0.6,
         "notes": bars("A5 E5 C5 E5 A5 . C6 . B5 . A5 . E5 . . .", "A5 F5 C5 F5 A5 . C6 . A5 . F5 . C5 . . .",
                       "G5 E5 C5 E5 G5 . C6 . D6 . C6 . G5 . . .", "G5 D5 B4 D5 G5 . B5 . A5 . G5 . D5 . . .")}])
    pad = stem("music_candy_pad", [
        {"wave": "square", "duty": 0.125, "volume": 0.07, "lowPass": 2500, "attack": 0.05, "decay": 0.3, "sustain": 0.6,
         "release": 0.2, "notes": chord_bars("A4+C5+E5", "F4+A4+C5", "E4+G4+C5", "D4+G4+B4", hold=12)}])
    bass = stem("music_candy_bass", [
        {"wave": "square", "duty": 0.5, "volume": 0.3, "lowPass": 1200, "attack": 0.003, "decay": 0.1, "sustain": 0.4,
         "release": 0.03, "gate": 0.5,
         "notes": bars("A2 A3 A2 A3 A2 A3 A2 A3 A2 A3 A2 A3 E2 E3 E2 E3", "F2 F3 F2 F3 F2 F3 F2 F3 F2 F3 F2 F3 C3 C4 C3 C4",
                       "C3 C4 C3 C4 C3 C4 C3 C4 C3 C4 C3 C4 G2 G3 G2 G3", "G2 G3 G2 G3 G2 G3 G2 G3 G2 G3 G2 G3 B2 B3 B2 B3")}])
    drums = stem("music_candy_drums", [
        {"wave": "sine", "freqStart": 180, "freqEnd": 50, "sweepTime": 0.08, "attack": 0, "decay": 0.18, "volume": 0.6,
         "repeat": 4, "notes": "x . . . x . . x x . . . x . . ."},
        {"wave": "noise", "highPass": 2000, "lowPass": 9000, "attack": 0, "decay": 0.08, "volume": 0.24,
         "repeat": 4, "notes": ". . . . x . . . . . . . x . x ."}])
    hats = stem("music_candy_hats", [
        {"wave": "noise", "highPass": 7000, "attack": 0, "decay": 0.02, "volume": 0.1,
         "repeat": 8, "notes": "x x o x x x o x"},
        {"wave": "triangle", "volume": 0.1, "arpeggio": [0, 4, 7, 12], "arpeggioRate": 24, "attack": 0.01, "decay": 0.2,
         "sustain": 0.4, "release": 0.1, "transpose": 12,
         "notes": bars("A4 - - - - - - - . . . . . . . .", "F4 - - - - - - - . . . . . . . .",
                       "C5 - - - - - - - . . . . . . . .", "G4 - - - - - - - . . . . . . . .")}])
    return [lead, pad, bass, drums, hats]


# The stems of the themes' music, by theme, in the music player's stem order.
# The first themes play the scene's own stems (written by hand in
# audio/music_stems.json) with the run's lead.
SHARED = ["music_run_lead", "music_pad", "music_bass", "music_drums", "music_hats"]
THEMES = {"Canyon": canyon, "Winter": winter, "Candy": candy}


def stems(theme):
    """Addresses of a theme's stems."""
    if theme not in THEMES:
        return list(SHARED)
    return [a["address"] for a in THEMES[theme]()]


def build():
    assets = []
    for make in THEMES.values():
        assets += make()
    write("audio/theme_music.json", {"assets": assets})
