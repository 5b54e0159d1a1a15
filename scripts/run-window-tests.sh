#!/bin/sh
# run-window-tests.sh PROGRAM [ARGS...]
#
# Runs a window test program on a display of its own: a virtual X server
# (Xvfb, 1280x1024) with a window manager (openbox), as the editor runs on a
# desktop, so that the tests see framed windows placed by a window manager.
# Exits with the program's status. XVFB_RUN, OPENBOX and XPROP name the
# tools when they are not on the PATH (CTest passes the ones it found);
# TD_WINDOW_SCREEN gives another screen as Xvfb takes it (1600x1000x24).
set -eu
if [ "$#" -lt 1 ]; then
  echo "usage: run-window-tests.sh PROGRAM [ARGS...]" >&2
  exit 2
fi
if [ -z "${TD_WINDOW_TEST_INNER:-}" ]; then
  TD_WINDOW_TEST_INNER=1 exec "${XVFB_RUN:-xvfb-run}" -a -s "-screen 0 ${TD_WINDOW_SCREEN:-1280x1024x24}" sh "$0" "$@"
fi

# Inside the virtual display: start the window manager, wait until it has
# taken the screen (it sets _NET_SUPPORTING_WM_CHECK on the root window),
# run the program, then stop the window manager.
# GTK keeps its settings in memory: there is no session bus to reach dconf.
export GSETTINGS_BACKEND=memory
"${OPENBOX:-openbox}" --sm-disable >/dev/null 2>&1 &
wm=$!
# The tests expect a window manager: without one (it did not start within
# 20 s, even on a loaded machine) they are not run.
i=0
until "${XPROP:-xprop}" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  i=$((i + 1))
  if [ "$i" -ge 400 ]; then
    echo "run-window-tests.sh: the window manager did not start" >&2
    kill "$wm" 2>/dev/null || true
    exit 1
  fi
  sleep 0.05
done
status=0
"$@" || status=$?
kill "$wm" 2>/dev/null || true
wait "$wm" 2>/dev/null || true
exit "$status"
