#!/usr/bin/env bash
# Installs what is missing, builds what the demo needs (the library, drive and
# the page drive carries; no tests, no benchmarks), records a drive along the
# weaving road as an animated GIF, writes the page that drives it in a browser
# as one HTML file; prints where they are.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure_packages.sh
ensure_packages "${native_packages[@]}"
cmake --preset native >/dev/null
cmake --build --preset native --target drive  # drive brings the library and the page
mkdir -p out
build/native/bin/drive gif out/drive.gif --frames 120 --steer weave --scale 4
build/native/bin/drive html out/drive.html
echo "$(pwd)/out/drive.gif"
echo "$(pwd)/out/drive.html"
