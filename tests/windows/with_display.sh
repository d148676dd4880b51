#!/usr/bin/env bash
# Runs a Windows program under Wine on a virtual X display of its own:
#   with_display.sh WINEPREFIX PROGRAM [ARGUMENTS...]
# xvfb-run picks a free display number and stops its Xvfb when the command
# ends; every Wine process of the prefix is ended first, so none outlives it.
set -euo pipefail
export WINEPREFIX=$1 WINEDEBUG=-all
# No offer to install Wine's .NET and HTML engines into a new prefix: on a
# display it would wait for a click.
export WINEDLLOVERRIDES="mscoree,mshtml="
shift
exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp" \
  bash -c 'status=0; /usr/lib/wine/wine64 "$@" || status=$?; /usr/lib/wine/wineserver -k 2>/dev/null || true; /usr/lib/wine/wineserver -w; exit $status' \
  with_display "$@"
