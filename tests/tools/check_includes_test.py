"""The layering check fails on an engine file that includes a game header, on
the engine's base (platform/core) including another part of the engine, and
on a game folder that includes a folder its rule does not list (however the
include is spelt), passes headers beside a file and library headers, and
refuses rules that let the engine include the game, name unknown folders or
let folders include each other in a loop (naming the loop)."""
import contextlib
import io
import os
import pathlib
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.dont_write_bytecode = True
sys.path[:0] = [os.path.join(ROOT, "tools")]

import check_includes  # noqa: E402

RULES = """
platform:
track: character   # the track drives the character
character:
menus: track
"""


class CheckIncludesTest(unittest.TestCase):
    def run_check(self, files, rules=RULES):
        """Exit code and error output of the check on a tree holding `files`."""
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            for name, text in files.items():
                path = root / "src" / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text)
            (root / "rules.txt").write_text(rules)
            err = io.StringIO()
            with contextlib.redirect_stderr(err):
                code = check_includes.main(["--root", str(root), "--rules", str(root / "rules.txt")])
            return code, err.getvalue()

    def test_allowed_includes_pass(self):
        code, err = self.run_check({
            "platform/scene/scene.h": '#include "platform/core/object.h"\n#include "transform.h"\n',
            "platform/core/reflect.h": '#include "platform/core/object.h"\n#include "math.h"\n',
            "track/track_manager.cpp": '#include <vector>\n#include "character/character.h"\n'
                                       '#include "platform/scene/scene.h"\n#include "track/coin.h"\n'
                                       '#include "nlohmann/json.hpp"\n',
            "character/character.h": '#include "platform/scene/scene.h"\n',
            "menus/shop.cpp": '#include "track/theme_data.h"\n',
        })
        self.assertEqual((code, err), (0, ""))

    def test_forbidden_includes_fail_naming_file_and_line(self):
        cases = [
            ("the engine includes the game", "platform/ui/button.cpp",
             '#include "platform/ui/button.h"\n#include "track/track_manager.h"\n',
             'src/platform/ui/button.cpp:2: the engine includes the game header "track/track_manager.h"'),
            ("a link the rules leave out", "character/collider.cpp",
             '// collisions\n#include "track/coin.h"\n',
             "src/character/collider.cpp:2: character/ may not include track/"),
            ("links do not carry over", "menus/shop.cpp",
             '#include "character/character.h"\n',
             "src/menus/shop.cpp:1: menus/ may not include character/"),
            ("spaces inside the directive", "character/a.h",
             '  #  include  "menus/shop.h"\n',
             "src/character/a.h:1: character/ may not include menus/"),
            ("the engine's base reaches up", "platform/core/engine.cpp",
             '#include "platform/core/log.h"\n#include "platform/scene/scene.h"\n',
             "src/platform/core/engine.cpp:2: the engine's base platform/core/ may include only itself"),
            ("a folder without a rule", "audio/music.cpp", '#include "track/coin.h"\n',
             "src/audio/: folder not listed"),
        ]
        for what, name, text, expected in cases:
            with self.subTest(what):
                code, err = self.run_check({name: text})
                self.assertEqual(code, 1)
                self.assertIn(expected, err)

    def test_bad_rules_are_refused(self):
        cases = [
            ("the engine may include the game", "platform: track\ntrack:\n"),
            ("the engine is not listed", "track:\n"),
            ("an unknown folder", "platform:\ntrack: tracks\n"),
            ("a folder twice", "platform:\ntrack:\ntrack: platform\n"),
            ("not a rule", "platform:\ntrack character\n"),
        ]
        for what, rules in cases:
            with self.subTest(what):
                code, err = self.run_check({"track/a.h": "\n"}, rules)
                self.assertEqual(code, 2)
                self.assertIn("check_includes:", err)

    def test_loops_between_folders_are_refused_naming_them(self):
        cases = [
            ("a two-way link", "platform:\ntrack: character\ncharacter: track\n",
             "character -> track -> character"),
            ("a longer ring", "platform:\nmenus: track\ntrack: character\ncharacter: menus\naudio: menus\n",
             "menus -> track -> character -> menus"),
            ("a folder including itself", "platform:\ntrack: track\n", "track -> track"),
        ]
        for what, rules, ring in cases:
            with self.subTest(what):
                code, err = self.run_check({"track/a.h": "\n"}, rules)
                self.assertEqual(code, 2)
                self.assertIn("loop: " + ring, err)
        # One way, however long, is fine.
        code, err = self.run_check({"track/a.h": "\n"}, "platform:\ncharacter:\ntrack: character\n"
                                   "progress: track character\nmenus: progress track character\n")
        self.assertEqual((code, err), (0, ""))


if __name__ == "__main__":
    unittest.main()
