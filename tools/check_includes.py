#!/usr/bin/env python3
"""Checks the layering of src/: the engine (src/platform) includes no header
of the game, the engine's base (src/platform/core) includes no other part of
the engine, and each game folder includes only the folders that
tools/include_rules.txt allows it. The rules themselves must go one way:
a loop between game folders (a two-way link, or a longer ring) is refused.
Prints every forbidden include as file:line and exits 1 when there is one
(2 when the rules cannot be read or form a loop).

    tools/check_includes.py [--root DIR] [--rules FILE]
"""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = ('.h', '.hpp', '.cpp', '.cc', '.inl')


def read_rules(path):
    """{folder: set of folders it may include}; raises ValueError on a bad line."""
    rules = {}
    for number, line in enumerate(path.read_text().splitlines(), 1):
        line = line.split('#', 1)[0].strip()
        if not line:
            continue
        folder, sep, allowed = line.partition(':')
        folder = folder.strip()
        if not sep or not re.fullmatch(r'[a-z_0-9]+', folder):
            raise ValueError(f'{path}:{number}: expected "folder: other folders", got "{line}"')
        if folder in rules:
            raise ValueError(f'{path}:{number}: "{folder}" is listed twice')
        rules[folder] = set(allowed.split())
    if 'platform' not in rules:
        raise ValueError(f'{path}: the engine (platform) is not listed')
    if rules['platform']:
        raise ValueError(f'{path}: the engine (platform) may include no game folder')
    for folder, allowed in rules.items():
        for other in sorted(allowed - rules.keys()):
            raise ValueError(f'{path}: "{folder}" may include "{other}", which is not listed')
    loop = find_loop(rules)
    if loop:
        raise ValueError(f'{path}: the folders include each other in a loop: {" -> ".join(loop)}')
    return rules


def find_loop(rules):
    """A list of folders that include each other in a ring (first == last), or None."""
    state = {}  # folder -> 'open' while on the path being walked, 'done' once cleared
    path = []

    def walk(folder):
        state[folder] = 'open'
        path.append(folder)
        for other in sorted(rules[folder]):
            if state.get(other) == 'open':
                return path[path.index(other):] + [other]
            if other not in state:
                ring = walk(other)
                if ring:
                    return ring
        path.pop()
        state[folder] = 'done'
        return None

    for folder in sorted(rules):
        if folder not in state:
            ring = walk(folder)
            if ring:
                return ring
    return None


def check(src, rules):
    """Lines describing every forbidden include under `src`."""
    problems = []
    for folder in sorted(p.name for p in src.iterdir() if p.is_dir()):
        if folder not in rules:
            problems.append(f'src/{folder}/: folder not listed in the include rules')
    for path in sorted(src.rglob('*')):
        if path.suffix not in SOURCES or not path.is_file():
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in rules:
            continue
        allowed = rules[folder] | {folder, 'platform'}
        in_core = path.relative_to(src).parts[:2] == ('platform', 'core')
        for number, line in enumerate(path.read_text(errors='replace').splitlines(), 1):
            m = INCLUDE.match(line)
            if not m or '/' not in m.group(1):
                continue  # a header beside the file, in the same folder
            parts = m.group(1).split('/')
            if in_core and parts[0] == 'platform' and len(parts) > 2 and parts[1] != 'core':
                problems.append(f'{path.relative_to(src.parent)}:{number}: the engine\'s base platform/core/ '
                                f'may include only itself ("{m.group(1)}")')
                continue
            target = parts[0]
            if target not in rules or target in allowed:
                continue  # not a folder of src/ (a library's header)
            where = f'{path.relative_to(src.parent)}:{number}'
            if folder == 'platform':
                problems.append(f'{where}: the engine includes the game header "{m.group(1)}"')
            else:
                problems.append(f'{where}: {folder}/ may not include {target}/ ("{m.group(1)}"); '
                                f'see tools/include_rules.txt')
    return problems


def main(argv):
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--root', type=pathlib.Path, default=here.parent, help='the repository (holds src/)')
    parser.add_argument('--rules', type=pathlib.Path, default=here / 'include_rules.txt')
    args = parser.parse_args(argv)
    try:
        rules = read_rules(args.rules)
    except (OSError, ValueError) as e:
        print(f'check_includes: {e}', file=sys.stderr)
        return 2
    src = args.root / 'src'
    if not src.is_dir():
        print(f'check_includes: {src} is not a folder', file=sys.stderr)
        return 2
    problems = check(src, rules)
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f'check_includes: {len(problems)} forbidden include(s)', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
