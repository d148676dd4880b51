#!/usr/bin/env bash
# One virtual X display and one Wine session for the viewer's tests, shared by
# every case as a ctest fixture:
#   display.sh start STATE_DIR WINEPREFIX   start Xvfb and a Wine session on it
#   display.sh run STATE_DIR WINEPREFIX PROGRAM [ARGUMENTS...]
#   display.sh stop STATE_DIR WINEPREFIX    end both and wait until they are gone
# A watchdog started with them ends them when ctest itself ends, should the
# stop test never run (ctest interrupted), so nothing outlives ctest.
set -euo pipefail
action=$1 state=$2
export WINEPREFIX=$3 WINEDEBUG=-all
# No offer to install Wine's .NET and HTML engines into a new prefix: on a
# display it would wait for a click.
export WINEDLLOVERRIDES="mscoree,mshtml="
shift 3
wine=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver

stop() {
  if [ -f "$state/display" ]; then
    DISPLAY=$(cat "$state/display") "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
  fi
  if [ -f "$state/xvfb.pid" ]; then
    local xvfb
    xvfb=$(cat "$state/xvfb.pid")
    kill "$xvfb" 2>/dev/null || true
    while kill -0 "$xvfb" 2>/dev/null; do sleep 0.1; done
  fi
  rm -f "$state/display" "$state/xvfb.pid"
}

case $action in
  start)
    mkdir -p "$state"
    stop
    trap stop EXIT  # a start that fails half-way leaves nothing running
    : >"$state/display-number"
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
      3>"$state/display-number" </dev/null >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    for _ in $(seq 100); do
      [ -s "$state/display-number" ] && break
      sleep 0.1
    done
    if [ ! -s "$state/display-number" ]; then
      echo "display.sh: Xvfb did not start; its log: $state/xvfb.log" >&2
      exit 1
    fi
    echo ":$(tr -d '\n' <"$state/display-number")" >"$state/display"
    export DISPLAY=$(cat "$state/display")
    # The session stays up between the cases and comes up on this display.
    mkdir -p "$WINEPREFIX"
    "$wineserver" -p </dev/null >/dev/null 2>&1
    "$wine" wineboot.exe </dev/null >/dev/null 2>&1
    # ctest is this script's parent: when it is gone, so is the display.
    ctest_pid=$PPID
    setsid bash -c 'while kill -0 "$1" 2>/dev/null && [ -f "$3/display" ]; do sleep 1; done
                    [ ! -f "$3/display" ] || exec "$2" stop "$3" "$4"' \
      watchdog "$ctest_pid" "$0" "$state" "$WINEPREFIX" </dev/null >/dev/null 2>&1 &
    trap - EXIT
    echo "display $DISPLAY, Wine session up"
    ;;
  run)
    if [ ! -f "$state/display" ]; then
      echo "display.sh: no display: the test windows_display_start has not run" >&2
      exit 1
    fi
    export DISPLAY=$(cat "$state/display")
    exec "$wine" "$@"
    ;;
  stop)
    stop
    ;;
  *)
    echo "display.sh: unknown action '$action' (start, run or stop)" >&2
    exit 2
    ;;
esac
