"""The content generators refuse what they cannot place: a reference to a
node outside the scene, a call on a node without the component it names, two
objects of one name, a value JSON cannot hold, a header name for a widget no
scene holds, and a file written twice. A refused scene leaves the output
folder untouched."""
import contextlib
import io
import os
import sys
import tempfile
import unittest
from unittest import mock

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.dont_write_bytecode = True
sys.path[:0] = [os.path.join(ROOT, "tools"), os.path.join(ROOT, "tools", "content")]

import content  # noqa: E402
import make_scenes  # noqa: E402
from make_scenes import Node, SceneError, call, calls  # noqa: E402


def scene_with(build):
    """A one-canvas scene; `build(canvas, roots)` adds the case's objects."""
    roots = []
    canvas = Node("Canvas")
    canvas.add("Canvas")
    roots.append(canvas)
    build(canvas, roots)
    return make_scenes.scene_text(roots)


class SceneRefusals(unittest.TestCase):
    def test_what_cannot_be_placed_fails_naming_it(self):
        def outside_reference(canvas, roots):
            canvas.add("Leaderboard", entriesRoot=Node("Elsewhere"))

        def call_without_component(canvas, roots):
            b = Node("Close", canvas)
            b.add("Button", onClickCalls=calls(call(canvas, "MissionUI", "Close")))

        def unwritable_value(canvas, roots):
            canvas.add("Text", text={"a", "b"})

        def twin_roots(canvas, roots):
            roots.append(Node("Canvas"))

        cases = [(outside_reference, "/Canvas (Leaderboard).entriesRoot: refers to /Elsewhere"),
                 (call_without_component, "calls MissionUI.Close on /Canvas, which has no MissionUI"),
                 (unwritable_value, "/Canvas (Text).text: cannot write a set"),
                 (twin_roots, "two root objects named Canvas")]
        for build, message in cases:
            with self.subTest(build.__name__):
                with self.assertRaises(SceneError) as e:
                    scene_with(build)
                self.assertIn(message, str(e.exception))

    def test_twin_children_fail_when_made(self):
        parent = Node("Panel")
        Node("Title", parent)
        with self.assertRaisesRegex(SceneError, "two children named 'Title' under /Panel"):
            Node("Title", parent)

    def test_placed_references_and_calls_become_paths(self):
        def build(canvas, roots):
            close = Node("Close", canvas)
            canvas.add("MissionUI", closeButton=close)
            close.add("Button", onClickCalls=calls(call(canvas, "MissionUI", "Close")))
        text = scene_with(build)
        self.assertIn('"closeButton": "/Canvas/Close"', text)
        self.assertIn('"target": "/Canvas"', text)

    def test_a_refused_scene_writes_nothing(self):
        def broken():
            n = Node("Lonely")
            n.add("Leaderboard", entriesRoot=Node("Elsewhere"))
            return [n]
        with tempfile.TemporaryDirectory() as out, mock.patch.object(make_scenes, "main_scene", broken), \
                mock.patch.object(sys, "argv", ["make_scenes.py", "--out", out]), \
                contextlib.redirect_stderr(io.StringIO()) as err:
            self.assertEqual(make_scenes.main(), 1)
            self.assertEqual(os.listdir(out), [])
        self.assertIn("refers to /Elsewhere", err.getvalue())


class HeaderPaths(unittest.TestCase):
    """The C++ header names only widgets a scene holds, by their paths from its root."""

    def setUp(self):
        for name in ("SCREEN_PATHS", "WRITTEN"):
            patcher = mock.patch.object(make_scenes, name, [])
            patcher.start()
            self.addCleanup(patcher.stop)

    def test_a_named_widget_is_its_path_without_the_leading_slash(self):
        menu = Node("Menu")
        make_scenes.name_paths("menu", "A menu.", Close=Node("Close", Node("Panel", menu)))
        make_scenes.scene_text([menu])
        self.assertIn('namespace menu {\ninline constexpr const char* k_Close = "Menu/Panel/Close";\n}',
                      make_scenes.header_text())

    def test_a_widget_no_scene_holds_fails_naming_it(self):
        scene_with(lambda canvas, roots: make_scenes.name_paths("menu", "A menu.", Lost=Node("Lonely")))
        with self.assertRaisesRegex(SceneError, "scene_paths::menu::k_Lost: names /Lonely, which is not part of a"):
            make_scenes.header_text()
        with self.assertRaisesRegex(SceneError, "/Canvas has no Panel/Close"):
            scene_with(lambda canvas, roots: make_scenes.child(canvas, "Panel/Close"))


class ContentWrites(unittest.TestCase):
    def test_a_file_written_twice_fails(self):
        with tempfile.TemporaryDirectory() as out, mock.patch.object(content, "ASSETS", out), \
                mock.patch.object(content, "written", []):
            content.write("track/a.json", {"assets": []})
            with self.assertRaisesRegex(RuntimeError, "assets/track/a.json is written twice"):
                content.write("track/a.json", {"assets": []})


if __name__ == "__main__":
    unittest.main()
