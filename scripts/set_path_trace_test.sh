#!/bin/sh
# set_path_trace_test.sh PROGRAM [ARGS...]
#
# Runs PROGRAM (a test that opens and saves SET folders between two marks,
# the failed look-ups of "set-path-trace-begin" and "set-path-trace-end",
# and of "set-path-trace-next" between one opening or save and the next;
# each mark may end in "-N") under strace, every file and descriptor call of
# every thread traced, and checks what a user's machine would see of it:
# between the marks no system call names a path below a ".SET" folder
# (every step there acts on a folder held open and one name), and from a
# mark ending in "-N" to the next, the SET folders themselves are named by
# a path at most N times (the look-ups of the path the user gave), and a
# folder that holds a SET at most once (where a save makes a new SET).
# Exits with PROGRAM's failure, 1 (saying which calls) where the trace shows
# such a path, 0 otherwise. STRACE names strace when it is not on the PATH.
set -u
me=set_path_trace_test.sh
if [ "$#" -lt 1 ]; then
  echo "usage: $me PROGRAM [ARGS...]" >&2
  exit 2
fi
strace=${STRACE:-strace}
if ! command -v "$strace" >/dev/null 2>&1; then
  echo "$me: strace not found (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/set-path-trace.XXXXXX") || {
  echo "$me: no temporary folder" >&2
  exit 1
}
trap 'rm -rf "$work"' EXIT

# Whole strings (-s), no paths of descriptors added (-y is off): only what
# the program itself passes as a path counts. The leak checker cannot run
# under a tracer; the other runs of the program check for leaks.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$strace" -f -qq -s 4096 -e trace=%file,%desc -o "$work/trace" "$@"
status=$?
if [ "$status" -ne 0 ]; then
  echo "$me: the program failed ($status)" >&2
  exit "$status"
fi
if ! grep -q 'set-path-trace-begin' "$work/trace" || ! grep -q 'set-path-trace-end' "$work/trace"
then
  echo "$me: the trace holds no marks: the test did not run" >&2
  exit 1
fi
# The calls between the marks, as the program passed them: the bytes that
# reads and writes carry are no paths (the desktop's list of recent files
# names other SETs), nor is what readlink answers. Each quoted path that
# goes on below a folder named "*.SET" (in any case) past its separators is
# one too many.
data='(read|pread64|readv|preadv2?|write|pwrite64|writev|pwritev2?|sendto|sendm?msg|recvfrom|recvm?msg)'
sed -n '/set-path-trace-begin/,/set-path-trace-end/p' "$work/trace" |
  grep -Ev "^[0-9]+ +($data\\(|<\\.\\.\\. $data resumed>)" |
  sed -E 's/^([0-9]+ +readlink(at)?\((([A-Z_]+|[0-9]+), )?"[^"]*").*/\1/' >"$work/between"
grep -E '"[^"]*\.[Ss][Ee][Tt]/+[^"/]' "$work/between" >"$work/below"
if [ -s "$work/below" ]; then
  echo "$me: system calls that name a path below a SET folder:" >&2
  sed 's/^/    /' "$work/below" >&2
  exit 1
fi
# From a mark "set-path-trace-begin-N" or "set-path-trace-next-N" to the
# next mark, the thread that made the marks (the window's) names SET folders
# by a path (a quoted path whose last part is "*.SET") at most N times, and
# the folders that hold them (as the trace names SETs anywhere) at most
# once; from a mark without a number, any number of times. The first pass
# collects those folders.
awk -v me="$me" '
  NR == FNR {
    line = tolower($0)
    while (match(line, /"[^"]*\/[^"\/]*\.set\/*"/)) {
      path = substr(line, RSTART + 1, RLENGTH - 2)
      line = substr(line, RSTART + RLENGTH)
      sub(/\/+$/, "", path)
      sub(/\/[^\/]*$/, "", path)
      if (path != "") holders["\"" path "\""] = holders["\"" path "/\""] = 1
    }
    next
  }
  /set-path-trace-(begin|next|end)/ {
    if (limit != "" && count > limit) {
      printf "%s: %d calls name a SET folder by its path where %d may:%s\n", me, count, limit, named > "/dev/stderr"
      failed = 1
    }
    if (limit != "" && held > 1) {
      printf "%s: %d calls name the folder holding a SET where one may:%s\n", me, held, heldNamed > "/dev/stderr"
      failed = 1
    }
    thread = $1; count = 0; named = ""; held = 0; heldNamed = ""
    limit = match($0, /set-path-trace-[a-z]+-[0-9]+/) ? substr($0, RSTART, RLENGTH) : ""
    sub(/.*-/, "", limit)
    next
  }
  $1 == thread && tolower($0) ~ /"[^"]*\/[^"\/]*\.set\/*"/ { count++; named = named "\n    " $0 }
  $1 == thread {
    line = tolower($0)
    for (holder in holders)
      if (index(line, holder)) { held++; heldNamed = heldNamed "\n    " $0; break }
  }
  END { exit failed }' "$work/between" "$work/between" || exit 1
echo "$me: $(wc -l <"$work/between") calls traced between the marks, none names a path below a SET, none a SET more often than it may"
exit 0
