#!/usr/bin/env bash
# Takes docs/drive-windows.png: the Windows viewer, drive.exe, playing under
# Wine on a virtual X display, inside a Wine desktop (which draws the window's
# frame as Windows does).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure_packages.sh
ensure_packages "${windows_packages[@]}" "${docs_packages[@]}"
cmake --preset windows >/dev/null
cmake --build --preset windows
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp build/windows/bin/drive.exe build/windows/bin/scene.exe build/windows/bin/xgameruntime.dll "$scratch/"
# A Wine prefix of its own, so that it can run beside the tests.
export WINEPREFIX=$scratch/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
/usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
# The top of the sky as decimal red, green and blue, as ppmhist prints them.
sky_top_hex=$(/usr/bin/python3 tests/golden/first_pixel.py tests/golden/fresh-frame-0.png)
sky_top=($((16#${sky_top_hex:0:2})) $((16#${sky_top_hex:2:2})) $((16#${sky_top_hex:4:2})))
xvfb-run --auto-servernum --server-args="-screen 0 720x460x24 -nolisten tcp" bash -c '
  /usr/lib/wine/wine64 explorer /desktop=drive,720x460 "Z:${1//\//\\}" &
  # Ready when the screen shows the scene (the top of the sky, as the golden
  # frame 0 has it): waited for, within a minute, never guessed.
  for try in $(seq 600); do
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmdepth 255 >"$3/screen.pnm"
    ppmhist -noheader <"$3/screen.pnm" 2>/dev/null | grep -q "^ *$4 *$5 *$6[[:space:]]" && break
    sleep 0.1
  done
  [ "$try" -lt 600 ] || { echo "the viewer did not show the scene within a minute" >&2; exit 1; }
  pnmtopng <"$3/screen.pnm" >"$2.partial"
  /usr/lib/wine/wineserver -k
  /usr/lib/wine/wineserver -w
  mv "$2.partial" "$2"' screenshot "$scratch/drive.exe" "$PWD/docs/drive-windows.png" "$scratch" "${sky_top[@]}"
echo "$PWD/docs/drive-windows.png"
