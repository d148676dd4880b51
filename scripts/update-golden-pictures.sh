#!/usr/bin/env bash
# After an edit to the picture's definition in scene/, the one other step:
# makes what the library draws now the golden pictures (tests/golden/*.png)
# and remakes the pictures in docs/. It builds the native library, its tests
# and drive, runs the golden comparison, and turns every picture it left as
# <golden>-actual.png into the new, compressed tests/golden/<golden>.png; the
# checksum of the shared call sequence follows the definition by itself.
# docs/scene.png and docs/drive.gif are made by drive (scripts/docs_pictures.sh),
# and so is drive.exe's icon (scripts/make_icon.py); docs/page.png where
# Chromium and node are here, docs/drive-windows.png where Wine is. Review the changed pictures in the commit.
set -euo pipefail
cd "$(dirname "$0")/.."
results=build/native/golden-pictures
cmake --preset native >/dev/null
cmake --build --preset native --target scene_tests scene_drive
rm -f "$results"/*-actual.png "$results"/*-diff.png
build/native/tests/scene_tests --gtest_filter='GoldenPictures.*' >/dev/null || true
shopt -s nullglob
updated=0
for actual in "$results"/*-actual.png; do
  name=$(basename "$actual" -actual.png)
  /usr/bin/python3 -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).convert("RGB").save(sys.argv[2], optimize=True)' \
    "$actual" "tests/golden/$name.png"
  echo "updated tests/golden/$name.png"
  updated=$((updated + 1))
done
[ "$updated" -gt 0 ] || echo "every golden picture already matches"

# The docs' pictures, made in a scratch folder and moved in whole.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
scripts/docs_pictures.sh build/native/bin/drive "$scratch"
for made in "$scratch"/*; do
  name=$(basename "$made")
  if cmp -s "$made" "docs/$name"; then
    echo "docs/$name already matches"
  else
    mv "$made" "docs/$name" && echo "updated docs/$name"
  fi
done

# drive.exe's icon: the middle of frame 0.
build/native/bin/drive raw --frames 1 | /usr/bin/python3 scripts/make_icon.py "$scratch/drive.ico"
if cmp -s "$scratch/drive.ico" viewer/drive.ico; then
  echo "viewer/drive.ico already matches"
else
  mv "$scratch/drive.ico" viewer/drive.ico && echo "updated viewer/drive.ico"
fi

if [ -x /usr/bin/chromium ] && command -v node >/dev/null && [ -d node_modules/puppeteer-core ]; then
  build/native/bin/drive html "$scratch/drive.html"
  node scripts/page_screenshot.mjs "$scratch/drive.html" docs/page.png && echo "updated docs/page.png"
else
  echo "left docs/page.png alone: it needs /usr/bin/chromium, node and npm ci (puppeteer-core)"
fi
if [ -x /usr/lib/wine/wine64 ] && command -v xvfb-run >/dev/null; then
  scripts/screenshot-viewer.sh >/dev/null && echo "updated docs/drive-windows.png"
else
  echo "left docs/drive-windows.png alone: it needs Wine (wine64) and xvfb-run"
fi
