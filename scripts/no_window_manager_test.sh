#!/bin/sh
# no_window_manager_test.sh PROGRAM [ARGS...]
#
# Checks that the window test program refuses to run on a display without a
# window manager: on a virtual X server (Xvfb) of its own and nothing else,
# PROGRAM must fail at its start, say that no window manager runs, and run
# no test. Exits 0 when it does so, 1 (saying why) otherwise. XVFB names the
# X server when it is not on the PATH.
set -u
me=no_window_manager_test.sh
if [ "$#" -lt 1 ]; then
  echo "usage: $me PROGRAM [ARGS...]" >&2
  exit 2
fi

# How long the X server may take to start, in twentieths of a second.
start_ticks=1200

work=$(mktemp -d "${TMPDIR:-/tmp}/no-window-manager.XXXXXX") || {
  echo "$me: no temporary folder" >&2
  exit 1
}
xvfb_pid=
stop() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "$me: $1" >&2
  for log in xvfb out err; do
    if [ -s "$work/$log.log" ]; then
      echo "$me: $log.log holds:" >&2
      sed 's/^/    /' "$work/$log.log" >&2
    fi
  done
  exit 1
}

"${XVFB:-Xvfb}" -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
ticks=0
until grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; do
  kill -0 "$xvfb_pid" 2>/dev/null || fail "the X server ended before it took a display"
  ticks=$((ticks + 1))
  [ "$ticks" -lt "$start_ticks" ] || fail "the X server took no display within $((start_ticks / 20)) s"
  sleep 0.05
done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
export GSETTINGS_BACKEND=memory

"$@" >"$work/out.log" 2>"$work/err.log" </dev/null
status=$?
[ "$status" -ne 0 ] || fail "$1 ended with status 0 on $DISPLAY, which has no window manager"
grep -q "no window manager runs" "$work/err.log" ||
  fail "$1 failed (status $status) without saying that no window manager runs"
if grep -q '^\[ RUN' "$work/out.log"; then
  fail "$1 ran tests before it failed"
fi
exit 0
