#!/bin/sh
# run-window-tests.sh PROGRAM [ARGS...]
#
# Runs a window test program on a display of its own: a virtual X server
# (Xvfb, 1280x1024) with a window manager (openbox), as the editor runs on a
# desktop, so that the tests see framed windows placed by a window manager.
# Exits with the program's status; whatever goes wrong around it (the X
# server or the window manager not starting or going away, the program
# ending with a failure or a signal) is said on stderr with the server's and
# the window manager's own output. XVFB, OPENBOX and XPROP name the tools
# when they are not on the PATH (CTest passes the ones it found).
# TD_WINDOW_SCREEN gives another screen as Xvfb takes it (1600x1000x24).
# TD_WINDOW_A11Y=1 turns the accessibility bus on, as a desktop with a
# screen reader has it: a session bus of the run's own, the bus launcher of
# at-spi2-core and its registry (started by the bus when first asked), so
# that the toolkit's accessibility bridge serves the program's objects and
# the tests can ask about them as a screen reader does.
# TD_WINDOW_TEST_SECONDS, when set, is the time the program may run: then it
# is stopped (SIGTERM; the window tests name the test they were in) and the
# run fails saying so, before a caller's own time-out would kill it unheard.
set -u
me=run-window-tests.sh
if [ "$#" -lt 1 ]; then
  echo "usage: $me PROGRAM [ARGS...]" >&2
  exit 2
fi

# How long the X server and the window manager may take to start, in
# twentieths of a second: far more than either takes on a loaded machine.
start_ticks=1200

work=$(mktemp -d "${TMPDIR:-/tmp}/window-tests.XXXXXX") || {
  echo "$me: no temporary folder" >&2
  exit 1
}
xvfb_pid=
wm_pid=
program_pid=
bus_pid=
a11y_pid=
stop() {
  if [ -n "$program_pid" ]; then
    kill "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
  fi
  if [ -n "$a11y_pid" ]; then
    kill "$a11y_pid" 2>/dev/null
    wait "$a11y_pid" 2>/dev/null
  fi
  if [ -n "$bus_pid" ]; then
    kill "$bus_pid" 2>/dev/null
    wait "$bus_pid" 2>/dev/null
  fi
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Prints a log file of the tools, indented, when it holds anything.
show_log() {
  if [ -s "$2" ]; then
    echo "$me: $1 said:" >&2
    sed 's/^/    /' "$2" >&2
  else
    echo "$me: $1 said nothing" >&2
  fi
}
fail() {
  echo "$me: $1" >&2
  show_log "the X server" "$work/xvfb.log"
  [ -n "$wm_pid" ] && show_log "the window manager" "$work/wm.log"
  exit 1
}

# The X server chooses a free display number itself (it takes the number's
# lock file, or moves on to the next) and writes it to descriptor 3 once it
# accepts connections: two runs at the same time never share a display. It
# must not reset when its last client leaves (as it does by default): a
# client connecting during the reset is refused, and the window manager
# started right after the first check below would be.
"${XVFB:-Xvfb}" -displayfd 3 -noreset -screen 0 "${TD_WINDOW_SCREEN:-1280x1024x24}" -nolisten tcp \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
ticks=0
until grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; do
  kill -0 "$xvfb_pid" 2>/dev/null || {
    wait "$xvfb_pid"
    fail "the X server ended (status $?) before it took a display"
  }
  ticks=$((ticks + 1))
  [ "$ticks" -lt "$start_ticks" ] || fail "the X server took no display within $((start_ticks / 20)) s"
  sleep 0.05
done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
# The window manager needs a display that answers: wait until a client of
# its own connects and reads the root window.
ticks=0
until "${XPROP:-xprop}" -root _NET_SUPPORTING_WM_CHECK >"$work/xprop.log" 2>&1; do
  kill -0 "$xvfb_pid" 2>/dev/null || fail "the X server ended before $DISPLAY answered"
  ticks=$((ticks + 1))
  if [ "$ticks" -ge "$start_ticks" ]; then
    show_log "xprop" "$work/xprop.log"
    fail "the X server on $DISPLAY did not answer within $((start_ticks / 20)) s"
  fi
  sleep 0.05
done
# GTK keeps its settings in memory: there is no session bus to reach dconf.
export GSETTINGS_BACKEND=memory

# The tests expect a window manager that has taken the screen (it sets
# _NET_SUPPORTING_WM_CHECK on the root window); without one they are not run.
"${OPENBOX:-openbox}" --sm-disable >"$work/wm.log" 2>&1 &
wm_pid=$!
ticks=0
until "${XPROP:-xprop}" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  kill -0 "$wm_pid" 2>/dev/null || {
    wait "$wm_pid"
    status=$?
    wm_pid=
    show_log "the window manager" "$work/wm.log"
    kill -0 "$xvfb_pid" 2>/dev/null || echo "$me: the X server had gone" >&2
    fail "the window manager ended (status $status) before it took the screen $DISPLAY"
  }
  ticks=$((ticks + 1))
  [ "$ticks" -lt "$start_ticks" ] ||
    fail "the window manager did not take the screen $DISPLAY within $((start_ticks / 20)) s"
  sleep 0.05
done

if [ "${TD_WINDOW_A11Y:-0}" = 1 ]; then
  launcher=${AT_SPI_BUS_LAUNCHER:-/usr/libexec/at-spi-bus-launcher}
  [ -x "$launcher" ] || fail "the accessibility bus was asked for, but $launcher is not installed (at-spi2-core)"
  # A session bus of this run's own: the launcher registers there, and
  # the accessibility bus it starts is found through it.
  "${DBUS_DAEMON:-dbus-daemon}" --session --nofork --nopidfile --print-address=3 \
    3>"$work/bus" >"$work/bus.log" 2>&1 &
  bus_pid=$!
  ticks=0
  until grep -q '^unix:' "$work/bus" 2>/dev/null; do
    kill -0 "$bus_pid" 2>/dev/null || { show_log "the session bus" "$work/bus.log"; fail "the session bus ended before it took an address"; }
    ticks=$((ticks + 1))
    [ "$ticks" -lt "$start_ticks" ] || fail "the session bus took no address within $((start_ticks / 20)) s"
    sleep 0.05
  done
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
  export DBUS_SESSION_BUS_ADDRESS
  "$launcher" --launch-immediately --a11y=1 >"$work/a11y.log" 2>&1 &
  a11y_pid=$!
  # The launcher puts the accessibility bus's address on the root window
  # once that bus runs; the toolkit reads it there.
  ticks=0
  until "${XPROP:-xprop}" -root AT_SPI_BUS 2>/dev/null | grep -q 'unix:'; do
    kill -0 "$a11y_pid" 2>/dev/null || { show_log "the bus launcher" "$work/a11y.log"; fail "the accessibility bus launcher ended before its bus ran"; }
    ticks=$((ticks + 1))
    [ "$ticks" -lt "$start_ticks" ] || { show_log "the bus launcher" "$work/a11y.log"; fail "the accessibility bus did not run within $((start_ticks / 20)) s"; }
    sleep 0.05
  done
  export TD_WINDOW_A11Y
fi

# In the background, so that a signal to this script (its caller giving up)
# is handled at once and stops the program too.
if [ -n "${TD_WINDOW_TEST_SECONDS:-}" ]; then
  timeout -s TERM -k 10 "$TD_WINDOW_TEST_SECONDS" "$@" <&0 &
else
  "$@" <&0 &
fi
program_pid=$!
wait "$program_pid"
status=$?
program_pid=
if [ "$status" -ne 0 ]; then
  if [ -n "${TD_WINDOW_TEST_SECONDS:-}" ] && { [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; }; then
    why="did not end within $TD_WINDOW_TEST_SECONDS s and was stopped"
  elif [ "$status" -gt 128 ]; then
    why="was ended by signal $((status - 128)) ($(kill -l "$((status - 128))" 2>/dev/null || echo ?))"
  else
    why="failed with status $status"
  fi
  echo "$me: $1 $why on the display $DISPLAY" >&2
  kill -0 "$xvfb_pid" 2>/dev/null || echo "$me: the X server had gone" >&2
  kill -0 "$wm_pid" 2>/dev/null || echo "$me: the window manager had gone" >&2
  show_log "the X server" "$work/xvfb.log"
  show_log "the window manager" "$work/wm.log"
fi
exit "$status"
