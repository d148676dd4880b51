#!/usr/bin/env bash
# Makes the Windows zip from a windows build with CPack and checks it as a
# Windows user gets it, extracted into a scratch folder:
#   - its files, and that every image needs only Windows and the zip;
#   - the zip's scene.exe, with the zip's stand-in runtime beside it, under
#     Wine: its structure, and the image tests (draws exactly, exit status);
#   - the zip's drive.exe plays, steers, saves and quits on a virtual display.
#   check_windows_zip.sh BUILD_DIR IMAGE_TEST COUNTING_RUNTIME VIEWER_TEST LOAD_RECORDER STUB_PAD
set -euo pipefail
build_dir=$(cd "$1" && pwd)
image_test=$2 counting_runtime=$3 viewer_test=$4 load_recorder=$5 stub_pad=$6
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build_dir/CPackConfig.cmake" -B "$scratch/packages" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
zip=$(echo "$scratch"/packages/*.zip)
echo "package: $(basename "$zip") $(stat -c %s "$zip") bytes"
/usr/bin/python3 "$here/check_zip_contents.py" "$zip"

/usr/bin/python3 -m zipfile -e "$zip" "$scratch/extracted"
root=$(echo "$scratch"/extracted/*)
# As its README says: the stand-in goes beside scene.exe where the runtime is missing.
cp "$root/stand-in-runtime/xgameruntime.dll" "$root/bin/"

/usr/bin/python3 "$here/../windows/check_image_structure.py" "$root/bin/scene.exe"
wine=(env WINEPREFIX="$build_dir/wineprefix" WINEDEBUG=-all /usr/lib/wine/wine64)
"${wine[@]}" "$image_test" "$root/bin/scene.exe" "$root/bin/xgameruntime.dll" "$counting_runtime" \
  "1=$root/bin/xgameruntime.dll"
# On the display and Wine session the viewer's tests share (their ctest fixture).
"$here/../windows/display.sh" run "$build_dir/tests/windows/display" "$build_dir/wineprefix-display" \
  "$viewer_test" "$root/bin/drive.exe" "$root/bin/scene.exe" "$root/bin/xgameruntime.dll" "$load_recorder" "$stub_pad"
