#!/usr/bin/env bash
# Takes docs/drive-windows.png: the Windows viewer, drive.exe, playing under
# Wine on a virtual X display, inside a Wine desktop (which draws the window's
# frame as Windows does).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure_packages.sh
ensure_packages "${windows_packages[@]}" x11-apps netpbm
cmake --preset windows >/dev/null
cmake --build --preset windows
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp build/windows/bin/drive.exe build/windows/bin/scene.exe build/windows/bin/xgameruntime.dll "$scratch/"
# A Wine prefix of its own, so that it can run beside the tests.
export WINEPREFIX=$scratch/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
/usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
xvfb-run --auto-servernum --server-args="-screen 0 720x460x24 -nolisten tcp" bash -c '
  /usr/lib/wine/wine64 explorer /desktop=drive,720x460 "Z:${1//\//\\}" &
  sleep 10
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$2.partial"
  /usr/lib/wine/wineserver -k
  /usr/lib/wine/wineserver -w
  mv "$2.partial" "$2"' screenshot "$scratch/drive.exe" "$PWD/docs/drive-windows.png"
echo "$PWD/docs/drive-windows.png"
