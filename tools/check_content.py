#!/usr/bin/env python3
"""Checks that assets/ holds exactly what its generators write plus the files
assets/README.md lists as written by hand.

Both generators (tools/content/build_all.py and tools/make_scenes.py) run
into a temporary folder; the check fails, naming the files, when

  - a generated file differs from the committed one, or is not committed
    (also the files a generator writes outside assets/: the C++ header of
    the scenes' paths);
  - a committed file is neither generated nor listed as written by hand;
  - assets/README.md lists a file under the wrong generator, or lists one
    that does not exist.

    python3 tools/check_content.py

After changing a generator, run it (see assets/README.md) and commit what it wrote.
"""
import difflib
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
README = os.path.join(ASSETS, "README.md")
HAND_WRITTEN = "Written by hand"
# The generators, by the name their section of assets/README.md carries.
GENERATORS = {
    "tools/content/build_all.py": ["tools/content/build_all.py", "--quiet"],
    "tools/make_scenes.py": ["tools/make_scenes.py"],
}
# Files a generator writes outside assets/, by the option that points it elsewhere.
OUTSIDE_ASSETS = {
    "tools/make_scenes.py": {"--header": "src/autopilot/scene_paths.h"},
}
DIFF_LINES = 20  # lines of diff shown per differing file


def files_under(folder):
    out = set()
    for base, _, names in os.walk(folder):
        for n in names:
            out.add(os.path.relpath(os.path.join(base, n), folder).replace(os.sep, "/"))
    return out


def readme_sections():
    """The files assets/README.md lists, by section: "- `path`" lines under a heading."""
    sections, current = {}, None
    with open(README, encoding="utf-8") as f:
        for line in f:
            heading = re.match(r"#+\s+`?([^`]+?)`?\s*$", line)
            if heading:
                current = heading.group(1)
                continue
            item = re.match(r"-\s+`([^`]+)`", line)
            if item and current is not None:
                sections.setdefault(current, set()).add(item.group(1))
    return sections


def generate(folder, problems):
    """Runs every generator into its own subfolder, what it writes outside assets/
    into another; returns {generator: (assets folder, files, other folder)}."""
    made = {}
    for name, command in GENERATORS.items():
        out = os.path.join(folder, name.replace("/", "_"))
        outside = out + ".outside"
        options = ["--out", out]
        for option, path in OUTSIDE_ASSETS.get(name, {}).items():
            options += [option, os.path.join(outside, path)]
        # No bytecode next to the generators: the check leaves the source tree as it found it.
        run = subprocess.run([sys.executable] + command + options, cwd=ROOT, capture_output=True,
                             text=True, env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))
        if run.returncode != 0:
            problems.append("%s failed:\n%s" % (name, (run.stderr or run.stdout).rstrip()))
            made[name] = (out, set(), None)
        else:
            made[name] = (out, files_under(out), outside)
    return made


def check_outside_assets(name, outside, problems):
    """The files `name` wrote into `outside` against the committed ones at the same paths."""
    for path in OUTSIDE_ASSETS.get(name, {}).values():
        generated, committed = os.path.join(outside, path), os.path.join(ROOT, path)
        if not os.path.exists(generated):
            problems.append("%s did not write %s" % (name, path))
        elif not os.path.exists(committed):
            problems.append("%s writes %s, which is not committed" % (name, path))
        else:
            with open(generated, "rb") as a, open(committed, "rb") as b:
                if a.read() != b.read():
                    problems.append("%s writes %s differently:\n%s"
                                    % (name, path, diff(generated, committed, path, path)))


def diff(generated, committed, path, shown=None):
    """The first lines of a diff from the committed file to the generated one."""
    shown = shown or "assets/" + path
    with open(generated, encoding="utf-8") as a, open(committed, encoding="utf-8") as b:
        lines = list(difflib.unified_diff(b.read().splitlines(), a.read().splitlines(), shown,
                                          "generated/" + path, lineterm=""))
    more = len(lines) - DIFF_LINES
    return "\n".join(lines[:DIFF_LINES]) + ("\n... (%d more lines)" % more if more > 0 else "")


def main():
    problems = []
    committed = files_under(ASSETS) - {"README.md"}
    sections = readme_sections()
    listed_by_hand = sections.get(HAND_WRITTEN, set())
    with tempfile.TemporaryDirectory(prefix="runner-content-") as folder:
        made = generate(folder, problems)
        generated_anywhere = set()
        for name, (out, files, outside) in made.items():
            if outside is not None:
                check_outside_assets(name, outside, problems)
            for path in sorted(files & generated_anywhere):
                problems.append("%s: assets/%s is also written by another generator" % (name, path))
            generated_anywhere |= files
            for path in sorted(files):
                if path not in committed:
                    problems.append("%s writes assets/%s, which is not committed" % (name, path))
                else:
                    with open(os.path.join(out, path), "rb") as a, open(os.path.join(ASSETS, path), "rb") as b:
                        if a.read() != b.read():
                            problems.append("%s writes assets/%s differently:\n%s"
                                            % (name, path, diff(os.path.join(out, path), os.path.join(ASSETS, path),
                                                                path)))
            listed = sections.get(name, set())
            if files:
                for path in sorted(files - listed):
                    problems.append("assets/README.md does not list assets/%s under %s" % (path, name))
                for path in sorted(listed - files):
                    problems.append("assets/README.md lists assets/%s under %s, which does not write it"
                                    % (path, name))
        for path in sorted(committed - generated_anywhere - listed_by_hand):
            problems.append("assets/%s is not generated and not listed under \"%s\" in assets/README.md"
                            % (path, HAND_WRITTEN))
        for path in sorted(listed_by_hand & generated_anywhere):
            problems.append("assets/README.md lists the generated assets/%s as written by hand" % path)
        for path in sorted(listed_by_hand - committed):
            problems.append("assets/README.md lists assets/%s as written by hand, but there is no such file" % path)
    if problems:
        for p in problems:
            print("check_content: " + p, file=sys.stderr)
        print("check_content: regenerate with the commands in assets/README.md and commit what they write",
              file=sys.stderr)
        return 1
    outside = sum(len(paths) for paths in OUTSIDE_ASSETS.values())
    print("check_content: assets/ matches its generators (%d generated, %d written by hand; %d generated outside)"
          % (len(generated_anywhere), len(listed_by_hand), outside))
    return 0


if __name__ == "__main__":
    sys.exit(main())
