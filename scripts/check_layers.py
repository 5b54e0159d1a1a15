#!/usr/bin/env python3
"""Checks that no source includes a header of a layer above its own.

  check_layers.py [--root DIR] [--table FILE] [--exclude DIR]...

Reads the table of layers (default: cmake/layers.txt under the root), walks
every C and C++ source and header below the root and lists each #include
that the table does not allow, as "file:line: text: reason". Also lists
sources in folders that no layer owns. Exits with 1 when it found any, with
2 when the table itself is wrong, with 0 otherwise.

An include is resolved as the compiler would: a quoted name first relative
to the including file, then (like an angle-bracket name) relative to the
source root, which every target has on its include path. Names that lead to
no layer's folder (system and third-party headers) are not checked.
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp", ".c", ".cc", ".cpp", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


class TableError(Exception):
    pass


class Layers:
    """The layers of the table and, for each, the set of layers it may include.

    A layer owns a folder, or the files whose root-relative path begins with
    its entry where that does not end in "/"."""

    def __init__(self, rows):
        # rows: (line number, folder, name, [uses])
        self.folder_of = {}
        uses_of = {}
        for number, folder, name, uses in rows:
            if name in uses_of:
                raise TableError(f"line {number}: layer {name} appears twice")
            if folder in self.folder_of.values():
                raise TableError(f"line {number}: folder {folder} appears twice")
            self.folder_of[name] = folder
            uses_of[name] = uses
        for name, uses in uses_of.items():
            for used in uses:
                if used != "*" and used not in uses_of:
                    raise TableError(f"layer {name} uses unknown layer {used}")
        self.uses_of = uses_of
        self.allowed = {name: self._closure(name) for name in uses_of}
        # Longest folder first, so nested layers win over their parents.
        self.by_folder = sorted(((f, n) for n, f in self.folder_of.items()),
                                key=lambda item: len(item[0]), reverse=True)

    def _closure(self, name):
        seen = {name}
        todo = [name]
        while todo:
            for used in self.uses_of[todo.pop()]:
                if used == "*":
                    return set(self.uses_of)
                if used not in seen:
                    seen.add(used)
                    todo.append(used)
        return seen

    def layer_of(self, path):
        """The layer owning a root-relative path (with / separators), or None."""
        for folder, name in self.by_folder:
            if path.startswith(folder):
                return name
        return None

    def describe_uses(self, name):
        others = sorted(self.allowed[name] - {name})
        return ", ".join(others) if others else "nothing"


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            if len(fields) < 3:
                raise TableError(f"{path}:{number}: expected 'folder layer uses...'")
            # A folder ends in "/"; without it, the files whose path begins
            # so (a header and its source by their name without extension).
            folder = fields[0].lstrip("/")
            folder = folder if not folder.endswith("/") else folder.rstrip("/") + "/"
            uses = [] if fields[2:] == ["-"] else fields[2:]
            rows.append((number, folder, fields[1], uses))
    if not rows:
        raise TableError(f"{path}: no layers")
    return Layers(rows)


# Comments, and the string and character literals that may hold "//" or "/*".
# A literal stops at its line end, so a stray quote (a digit separator)
# never runs on.
TOKENS = re.compile(r'//[^\n]*|/\*.*?(?:\*/|\Z)|"(?:\\.|[^"\\\n])*"?|\'(?:\\.|[^\'\\\n])*\'?',
                    re.DOTALL)


def without_comments(text):
    """The text with its comments blanked out; lines and literals stay."""
    def blank(match):
        token = match.group(0)
        if token.startswith("/"):
            return " " + "\n" * token.count("\n")
        return token
    return TOKENS.sub(blank, text)


def include_lines(text):
    """(line number, bracket, name) of each #include outside comments."""
    for number, line in enumerate(without_comments(text).splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1), match.group(2)


def resolve(root, source_dir, bracket, name):
    """Root-relative path (/ separators) of an included name, or None outside the root."""
    candidates = []
    if bracket == '"':
        candidates.append(os.path.join(source_dir, name))
    candidates.append(os.path.join(root, name))
    for candidate in candidates:
        if os.path.isfile(candidate):
            relative = os.path.relpath(os.path.realpath(candidate), os.path.realpath(root))
            if relative.startswith(".."):
                return None
            return relative.replace(os.sep, "/")
    # Not found: judge by the name as written relative to the root.
    relative = os.path.normpath(name).replace(os.sep, "/")
    return None if relative.startswith("..") else relative


def sources(root, excluded):
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs
                         if not d.startswith(".")
                         and not (folder == root and (d == "build" or d.startswith("build-")))
                         and os.path.realpath(os.path.join(folder, d)) not in excluded)
        for file in sorted(files):
            if file.endswith(SOURCE_SUFFIXES):
                yield os.path.join(folder, file)


def check(root, layers, excluded=()):
    """Lines describing every include the table does not allow."""
    root = os.path.abspath(root)
    excluded = {os.path.realpath(e) for e in excluded}
    problems = []
    unowned = set()
    for path in sources(root, excluded):
        relative = os.path.relpath(path, root).replace(os.sep, "/")
        layer = layers.layer_of(relative)
        if layer is None:
            unowned.add((os.path.dirname(relative) or ".") + "/")
            continue
        with open(path, encoding="utf-8", errors="replace") as source:
            text = source.read()
        for number, bracket, name in include_lines(text):
            target = resolve(root, os.path.dirname(path), bracket, name)
            target_layer = layers.layer_of(target) if target else None
            if target_layer is None or target_layer in layers.allowed[layer]:
                continue
            shown = f'"{name}"' if bracket == '"' else f"<{name}>"
            problems.append(f"{relative}:{number}: #include {shown}: {layer} may not include "
                            f"{target_layer} ({layer} may include: {layers.describe_uses(layer)})")
    for folder in sorted(unowned):
        problems.append(f"{folder}: sources in a folder that no layer owns")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--table", help="table of layers (default: ROOT/cmake/layers.txt)")
    parser.add_argument("--exclude", action="append", default=[],
                        help="folder to leave out (a build tree inside the root)")
    args = parser.parse_args()
    table = args.table or os.path.join(args.root, "cmake", "layers.txt")
    try:
        layers = read_table(table)
    except (OSError, TableError) as error:
        print(f"check_layers: {error}", file=sys.stderr)
        return 2
    problems = check(args.root, layers, args.exclude)
    for line in problems:
        print(line)
    if problems:
        print(f"check_layers: {len(problems)} include(s) break the layering; "
              f"the allowed uses are in {os.path.relpath(table, args.root)}", file=sys.stderr)
        return 1
    print("check_layers: every include respects the layering")
    return 0


if __name__ == "__main__":
    sys.exit(main())
