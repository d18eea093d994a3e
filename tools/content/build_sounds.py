"""Synthesised sounds of the characters and obstacles (SynthClip descriptors,
rendered by the engine when they load)."""

from content import data_asset, write


def synth(address, voices, duration=0.0, volume=1.0, loopable=False, bpm=None):
    fields = {"voices": voices, "volume": volume}
    if duration:
        fields["duration"] = duration
    if loopable:
        fields["loopable"] = True
    if bpm:
        fields["bpm"] = bpm
    return data_asset(address, "SynthClip", fields)


def voice(wave, **kw):
    v = {"wave": wave}
    v.update(kw)
    return v


def character_sounds(prefix, pitch):
    """Jump, hit and death sounds; `pitch` scales the voice of the character."""
    return [
        # A quick rising whoosh with a chirp on top.
        synth(prefix + "Jump", [
            voice("noise", volume=0.25, attack=0.01, decay=0.18, lowPass=900, lowPassEnd=4000, highPass=300),
            voice("square", volume=0.18, duty=0.3, freqStart=320 * pitch, freqEnd=760 * pitch, attack=0.005,
                  decay=0.14, lowPass=3000),
        ], duration=0.2),
        # A dull thump and a short "oof".
        synth(prefix + "Hit", [
            voice("sine", volume=0.7, freqStart=160, freqEnd=55, attack=0.002, decay=0.22),
            voice("noise", volume=0.35, attack=0.001, decay=0.08, lowPass=1800),
            voice("triangle", volume=0.3, freqStart=420 * pitch, freqEnd=260 * pitch, start=0.04, attack=0.01,
                  decay=0.16, vibratoRate=18, vibratoDepth=0.6),
        ], duration=0.32),
        # A falling wail over a crash.
        synth(prefix + "Death", [
            voice("noise", volume=0.4, attack=0.001, decay=0.35, lowPass=2500, lowPassEnd=400),
            voice("sine", volume=0.6, freqStart=140, freqEnd=40, attack=0.002, decay=0.4),
            voice("saw", volume=0.22, freqStart=620 * pitch, freqEnd=150 * pitch, start=0.08, attack=0.02,
                  decay=0.6, sustain=0.2, release=0.2, length=0.6, lowPass=2200, vibratoRate=7, vibratoDepth=0.8),
        ], duration=0.95),
    ]


def obstacle_sounds():
    return [
        # Barriers: a clattering crash of wood and metal.
        synth("ObstacleHitSound", [
            voice("noise", volume=0.5, attack=0.001, decay=0.25, lowPass=5000, lowPassEnd=900),
            voice("square", volume=0.15, duty=0.2, freqStart=190, freqEnd=120, attack=0.001, decay=0.12),
            voice("triangle", volume=0.2, freqStart=880, freqEnd=840, start=0.03, attack=0.001, decay=0.3),
        ], duration=0.4),
        # The critter's scuttle: soft ticks with a little chatter, looping.
        synth("CritterScuttle", [
            voice("noise", volume=0.25, notes="x . o . x . o . x . o . x . o .", freqStart=4000, freqEnd=2000,
                  attack=0.001, decay=0.03, highPass=1500),
            voice("square", volume=0.08, duty=0.25, notes="E6 . . . G6 . . . E6 . . . . . . .", attack=0.002,
                  decay=0.05, lowPass=5000),
        ], loopable=True, bpm=150),
        synth("CritterSquash", [
            voice("square", volume=0.3, duty=0.3, freqStart=1400, freqEnd=300, attack=0.001, decay=0.2),
            voice("noise", volume=0.2, attack=0.001, decay=0.06, lowPass=2000),
        ], duration=0.25),
        # The missile: a rushing engine with a whine, looping without a seam.
        synth("MissileEngine", [
            voice("noise", volume=0.35, attack=0.05, decay=0.1, sustain=1.0, lowPass=1400, highPass=120),
            voice("saw", volume=0.12, freqStart=220, attack=0.05, decay=0.1, sustain=1.0, lowPass=900,
                  vibratoRate=9, vibratoDepth=0.3),
        ], duration=1.0, loopable=True),
        synth("MissileBoomSound", [
            voice("noise", volume=0.7, attack=0.001, decay=0.6, lowPass=3000, lowPassEnd=200),
            voice("sine", volume=0.8, freqStart=90, freqEnd=30, attack=0.002, decay=0.5),
        ], duration=0.7),
    ]


def rig_sounds():
    """Sounds of the rig shared by every character: slide, power-up use and pickups."""
    return [
        # Sneakers skidding on tarmac: filtered noise falling away.
        synth("SlideSound", [
            voice("noise", volume=0.35, attack=0.01, decay=0.3, lowPass=2600, lowPassEnd=700, highPass=200),
            voice("triangle", volume=0.1, freqStart=180, freqEnd=120, attack=0.01, decay=0.25),
        ], duration=0.35),
        # A lane change: a short airy swish, quieter than a jump so quick weaving does not tire.
        synth("LaneSound", [
            voice("noise", volume=0.22, attack=0.015, decay=0.11, lowPass=1800, lowPassEnd=5200, highPass=600),
        ], duration=0.14),
        # A bright rising arpeggio when a power-up is used or picked up.
        synth("PowerUpUseSound", [
            voice("square", volume=0.22, duty=0.25, freqStart=523, arpeggio=[0, 4, 7, 12], arpeggioRate=22,
                  attack=0.003, decay=0.3, lowPass=6000),
            voice("sine", volume=0.2, freqStart=1046, freqEnd=1568, attack=0.01, decay=0.3),
        ], duration=0.35),
        # A coin: two quick bell tones.
        synth("CoinSound", [
            voice("square", volume=0.2, duty=0.5, freqStart=988, arpeggio=[0, 5], arpeggioRate=16, attack=0.002,
                  decay=0.2, lowPass=7000),
            voice("sine", volume=0.12, freqStart=1976, arpeggio=[0, 5], arpeggioRate=16, attack=0.002, decay=0.14),
        ], duration=0.22),
        # A premium gem: a glassy sparkle.
        synth("PremiumSound", [
            voice("sine", volume=0.3, freqStart=1318, arpeggio=[0, 7, 12, 19], arpeggioRate=18, attack=0.002,
                  decay=0.45, vibratoRate=9, vibratoDepth=0.15),
            voice("triangle", volume=0.15, freqStart=2637, attack=0.002, decay=0.3),
        ], duration=0.5),
    ]


def powerup_sounds():
    """Looping sounds played on the rig's power-up emitter while a power-up acts."""
    return [
        # Magnet: a low electric hum with a slow wobble.
        synth("MagnetLoop", [
            voice("saw", volume=0.12, freqStart=110, attack=0.05, decay=0.1, sustain=1.0, lowPass=700,
                  vibratoRate=3, vibratoDepth=0.2),
            voice("sine", volume=0.12, freqStart=220, attack=0.05, decay=0.1, sustain=1.0, vibratoRate=5,
                  vibratoDepth=0.1),
        ], duration=2.0, loopable=True),
        # Score doubler: a bouncy two-note pulse.
        synth("MultiplierLoop", [
            voice("square", volume=0.1, duty=0.25, notes="C5 . G5 . C5 . G5 . E5 . G5 . E5 . C6 .", attack=0.002,
                  decay=0.08, lowPass=5000),
        ], loopable=True, bpm=140),
        # Invincibility: a shimmering chord with fast arpeggio.
        synth("InvincibilityLoop", [
            voice("triangle", volume=0.14, freqStart=440, arpeggio=[0, 4, 7, 12, 7, 4], arpeggioRate=16,
                  attack=0.02, decay=0.1, sustain=1.0),
            voice("sine", volume=0.08, freqStart=880, attack=0.05, decay=0.1, sustain=1.0, vibratoRate=6,
                  vibratoDepth=0.3),
        ], duration=1.5, loopable=True),
        # Extra life: a short warm chime (the power-up acts at once).
        synth("ExtraLifeChime", [
            voice("sine", volume=0.3, freqStart=659, arpeggio=[0, 4, 7], arpeggioRate=10, attack=0.005, decay=0.6),
            voice("triangle", volume=0.12, freqStart=1318, attack=0.005, decay=0.4),
        ], duration=0.7),
    ]


def reward_sounds():
    """What the menus' rewards sound like: a purchase, a claimed mission, a new best."""
    return [
        # A till's ring: two bright bells and a coin rattle.
        synth("PurchaseSound", [
            voice("square", volume=0.2, duty=0.25, freqStart=1318, arpeggio=[0, 7], arpeggioRate=12, attack=0.002,
                  decay=0.35, lowPass=7000),
            voice("sine", volume=0.22, freqStart=2637, start=0.08, attack=0.002, decay=0.3),
            voice("noise", volume=0.12, attack=0.001, decay=0.06, highPass=4000),
        ], duration=0.45),
        # A warm rising chime as the stars are banked.
        synth("ClaimSound", [
            voice("triangle", volume=0.3, freqStart=659, arpeggio=[0, 4, 7, 12], arpeggioRate=14, attack=0.004,
                  decay=0.5, vibratoRate=6, vibratoDepth=0.1),
            voice("sine", volume=0.18, freqStart=1318, arpeggio=[0, 4, 7, 12], arpeggioRate=14, attack=0.004,
                  decay=0.4),
        ], duration=0.6),
        # A short fanfare: a major arpeggio up to a held top note.
        synth("NewBestSound", [
            voice("square", volume=0.2, duty=0.35, freqStart=523, arpeggio=[0, 4, 7, 12, 16, 19, 24],
                  arpeggioRate=10, attack=0.004, decay=0.3, sustain=0.5, release=0.3, length=0.8, lowPass=5000),
            voice("saw", volume=0.1, freqStart=262, arpeggio=[0, 7, 12], arpeggioRate=5, attack=0.01, decay=0.4,
                  sustain=0.4, release=0.3, length=0.8, lowPass=1800),
        ], duration=1.1),
    ]


def build():
    sounds = character_sounds("Zudaza", 1.25) + character_sounds("Raccoon", 0.85)
    # The newer characters, each its own voice: a squeak, a honk, a buzz, a yip.
    for name, pitch in (("Hopper", 1.6), ("Waddles", 0.7), ("Bolt", 0.55), ("Ember", 1.4)):
        sounds += character_sounds(name, pitch)
    write("audio/characters.json", {"assets": sounds})
    write("audio/rig.json", {"assets": rig_sounds()})
    write("audio/powerups.json", {"assets": powerup_sounds()})
    write("audio/obstacles.json", {"assets": obstacle_sounds()})
    write("audio/rewards.json", {"assets": reward_sounds()})


TRACK = {"obstacle_hit": "ObstacleHitSound", "critter_walk": "CritterScuttle", "critter_hit": "CritterSquash",
         "missile_fly": "MissileEngine", "missile_hit": "MissileBoomSound"}


RIG = {"slide": "SlideSound", "lane": "LaneSound", "powerup_use": "PowerUpUseSound", "coin": "CoinSound", "premium": "PremiumSound"}
POWERUPS = {"magnet": "MagnetLoop", "multiplier": "MultiplierLoop", "invincibility": "InvincibilityLoop",
            "extra_life": "ExtraLifeChime"}


def character(name):
    return {"jump": name + "Jump", "hit": name + "Hit", "death": name + "Death"}
