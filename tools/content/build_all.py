#!/usr/bin/env python3
"""Regenerates the game's content files under assets/ from the builders in
this folder. Run it after changing a builder and commit the output:

    python3 tools/content/build_all.py
"""

import build_animations
import build_characters
import build_powerups
import build_sounds
import build_track
import content

# Engine services the content may use (components and asset types they read).
HAS_ANIMATION = True
HAS_AUDIO = True


def main():
    if HAS_ANIMATION:
        build_animations.build()
        build_track.ANIMS.update(build_animations.TRACK)
        build_characters.ANIMS.update(build_animations.CHARACTERS)
        build_powerups.ANIMS.update(build_animations.POWERUPS)
    if HAS_AUDIO:
        build_sounds.build()
        build_track.SOUNDS.update(build_sounds.TRACK)
        build_characters.SOUNDS["names"] = build_sounds.character
        build_characters.RIG_SOUNDS.update(build_sounds.RIG)
        build_powerups.SOUNDS.update(build_sounds.POWERUPS)
    build_track.build()
    build_characters.build()
    build_powerups.build()
    for path in content.written:
        print("wrote assets/" + path)


if __name__ == "__main__":
    main()
