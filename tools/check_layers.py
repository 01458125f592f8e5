#!/usr/bin/env python3
"""Checks every #include of src/ against the table of libraries in README's "Source tree".

Each folder of the table is one library; a file belongs to the library of the longest folder
that holds it. A file may include its own library's headers and those of the libraries its row
names, and what those may use in turn. The build enforces the same directions (each library sees
only the headers of what it may use); this check also names the file and line, reads relative
includes too, and finds a cycle in the table itself.

    python3 tools/check_layers.py [--root DIR]

Exit status 0 when every include keeps to the table, 1 (with one line per fault) otherwise.
"""

import argparse
import re
import sys
from pathlib import Path

ROW = re.compile(r"^\|\s*`([a-z/]+)`\s*\|([^|]*)\|")
NAME = re.compile(r"`([a-z/]+)`")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def read_table(readme):
    """The table's rows as {folder: [folders it may use]}, in the table's order."""
    text = readme.read_text(encoding="utf-8")
    start = text.find("\n## Source tree")
    if start < 0:
        raise ValueError(f"{readme}: no \"## Source tree\" section")
    section = text[start + 1 :]
    end = section.find("\n## ")
    if end >= 0:
        section = section[:end]
    table = {}
    for line in section.splitlines():
        m = ROW.match(line)
        if m:
            table[m.group(1)] = NAME.findall(m.group(2))
    if not table:
        raise ValueError(f"{readme}: the \"Source tree\" section has no table of libraries")
    return table


def table_faults(table):
    """Rows that name no library of the table, and cycles among the rows."""
    faults = []
    for folder, uses in table.items():
        for use in uses:
            if use not in table:
                faults.append(f"README.md: {folder} may use {use}, which is no library of the table")
            if use == folder:
                faults.append(f"README.md: {folder} names itself")
    state = {}  # folder -> "open" while its uses are walked, "done" after

    def walk(folder, path):
        state[folder] = "open"
        for use in table.get(folder, []):
            if use not in table or use == folder:
                continue
            if state.get(use) == "open":
                cycle = path[path.index(use) :] + [use]
                faults.append("README.md: the table goes round: " + " -> ".join(cycle))
            elif use not in state:
                walk(use, path + [use])
        state[folder] = "done"

    for folder in table:
        if folder not in state:
            walk(folder, [folder])
    return faults


def reachable(table):
    """For each library, every library it may use, directly or through others."""
    result = {}

    def collect(folder, seen):
        for use in table.get(folder, []):
            if use not in seen:
                seen.add(use)
                collect(use, seen)
        return seen

    for folder in table:
        result[folder] = collect(folder, set())
    return result


def library_of(relative, table):
    """The library of a path relative to src/: its longest folder in the table, or None."""
    best = None
    for folder in table:
        if relative == folder or relative.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def include_faults(src, table):
    allowed = reachable(table)
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCES or not path.is_file():
            continue
        relative = path.relative_to(src).as_posix()
        mine = library_of(relative, table)
        if mine is None:
            faults.append(f"src/{relative}: belongs to no library of README's table")
            continue
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = resolve(m.group(1), path, src)
            if target is None:
                if library_of(m.group(1), table) is not None:
                    # A header that moved or went, still named here.
                    faults.append(f"src/{relative}:{number}: includes {m.group(1)}, which is "
                                  f"no file of src/")
                continue  # a header of the system or of another project
            theirs = library_of(target, table)
            if theirs is None or theirs == mine or theirs in allowed[mine]:
                continue
            may = ", ".join(sorted(allowed[mine])) or "nothing"
            faults.append(
                f"src/{relative}:{number}: includes {m.group(1)} of {theirs}, which {mine} may "
                f"not use ({mine} may use: {may})"
            )
    return faults


def resolve(name, including, src):
    """The included file as a path relative to src/, or None when it is not in src/."""
    for base in (including.parent, src):
        candidate = (base / name).resolve()
        if candidate.is_file():
            try:
                return candidate.relative_to(src.resolve()).as_posix()
            except ValueError:
                return None
    return None


def check(root):
    table = read_table(root / "README.md")
    return table_faults(table) + include_faults(root / "src", table)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent,
                        help="the project folder (README.md and src/); default: this checkout")
    args = parser.parse_args(argv)
    try:
        faults = check(args.root)
    except (OSError, ValueError) as e:
        print(f"check_layers: {e}", file=sys.stderr)
        return 1
    for fault in faults:
        print(fault)
    if faults:
        print(f"check_layers: {len(faults)} fault(s) against README's table of libraries")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
