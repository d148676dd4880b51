#!/usr/bin/env bash
# Makes what the library draws now the golden pictures (tests/golden/*.png),
# after an intended change to the picture: builds the native library and its
# tests, runs the golden comparison, and turns every picture it left as
# <golden>-actual.png into the new, compressed tests/golden/<golden>.png.
# Review the changed pictures in the commit.
set -euo pipefail
cd "$(dirname "$0")/.."
results=build/native/golden-pictures
cmake --preset native >/dev/null
cmake --build --preset native --target scene_tests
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
