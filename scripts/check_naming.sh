#!/bin/sh
# Checks the names of data members against the .clang-tidy file of each
# library folder (readability-identifier-naming; docs/NAMING.md gives the rule
# of each library). Lists every name that breaks its library's rule and fails.
#
# Usage: scripts/check_naming.sh [--all] [build-dir]
# The build directory (default build/test) must be configured with Ninja:
# clang-tidy takes each source's flags from its compile_commands.json. JOBS sets
# the number of parallel clang-tidy runs (default 2).
#
# By default the check reads the fewest sources that together include every
# project header the build has seen (from Ninja's dependency log, so the tree
# must have been built once), and every library source that defines a class or
# struct of its own; test and benchmark sources are left out (their shared
# headers are checked). --all checks every source the build compiles, at about
# six times the cost. Without a dependency log, every source is checked.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
all=0
if [ "${1:-}" = "--all" ]; then
    all=1
    shift
fi
build=$(cd "${1:-$root/build/test}" && pwd)
jobs=${JOBS:-2}
tidy=${CLANG_TIDY:-clang-tidy-14}
folders='platform|mididata|songdb|app|dialogs|performance|Libs|wxControls|tests|benchmarks'

# Without the tool every check would be silently empty.
if ! command -v "$tidy" >/dev/null 2>&1; then
    echo "check_naming: $tidy not found (scripts/install-deps.sh installs clang-tidy-14)" >&2
    exit 2
fi

if [ ! -f "$build/compile_commands.json" ]; then
    echo "check_naming: no $build/compile_commands.json (configure the build first)" >&2
    exit 2
fi

deps=$(ninja -C "$build" -t deps 2>/dev/null || true)

# The sources to check (generated ones are left out).
sources=$(printf '%s' "$deps" | python3 -c '
import json, os, re, sys
db, build, root, folders, every = sys.argv[1:]
own = re.compile(re.escape(root) + "/(" + folders + ")/")
compiled = {os.path.normpath(e["file"]) for e in json.load(open(db))}
sources = sorted(f for f in compiled if own.match(f))
# Ninja lists each object, then the files it read: its source first among
# them (clang names the sanitizer ignore lists before it).
included = {}
current = None
for line in sys.stdin:
    if not line.startswith(" "):
        current = None
        continue
    path = os.path.normpath(os.path.join(build, line.strip()))
    if current is None:
        if path in compiled:
            current = path
            included[current] = set()
    elif own.match(path):
        included[current].add(path)
if every == "1" or not included:
    print("\n".join(sources))
    sys.exit(0)
defines = re.compile(r"^\s*(class|struct)\s+\w+[^;]*$", re.M)
chosen = set()
for f in sources:
    if not re.match(re.escape(root) + "/(tests|benchmarks)/", f):
        if defines.search(open(f, errors="replace").read()):
            chosen.add(f)
# Greedy cover of the headers: the source that adds most unseen headers, the
# one that reads fewer project files first among equals.
seen = set().union(*(included.get(f, set()) for f in chosen))
wanted = set().union(*included.values())
candidates = [f for f in sources if f in included]
while wanted - seen:
    best = max(candidates, key=lambda f: (len(included[f] - seen), -len(included[f])))
    if not included[best] - seen:
        break
    chosen.add(best)
    seen |= included[best]
print("\n".join(sorted(chosen)))
' "$build/compile_commands.json" "$build" "$root" "$folders" "$all")

# The build may be a gcc one: warnings about flags clang does not know, and any
# other compiler warning, are not errors here; only the naming check fails.
status=0
printf '%s\n' "$sources" | xargs -P "$jobs" -n 8 "$tidy" -p "$build" --quiet \
    --header-filter="^$root/($folders)/" \
    --extra-arg=-Wno-error --extra-arg=-Wno-unknown-warning-option \
    2>/dev/null | grep -E '(warning|error): .*\[readability-identifier-naming' | sort -u \
    > "${TMPDIR:-/tmp}/check_naming.$$" || true
if [ -s "${TMPDIR:-/tmp}/check_naming.$$" ]; then
    cat "${TMPDIR:-/tmp}/check_naming.$$"
    status=1
fi
rm -f "${TMPDIR:-/tmp}/check_naming.$$"
exit $status
