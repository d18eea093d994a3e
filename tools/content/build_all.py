#!/usr/bin/env python3
"""Regenerates the game's content files from the builders in this folder into
the assets folder (assets/ by default, or the folder given with --out). Run it
after changing a builder and commit the output:

    python3 tools/content/build_all.py [--out DIR]
"""

import argparse

import build_animations
import build_characters
import build_music
import build_powerups
import build_sounds
import build_track
import content
import prices


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=content.ASSETS,
                        help="assets folder to write into (default: the repository's assets/)")
    parser.add_argument("--quiet", action="store_true", help="do not list the files written")
    args = parser.parse_args()
    content.ASSETS = args.out
    build_animations.build()
    build_sounds.build()
    build_music.build()
    build_track.build()
    build_characters.build()
    build_powerups.build()
    prices.check_all_used()
    if not args.quiet:
        for path in content.written:
            print("wrote " + path)


if __name__ == "__main__":
    main()
