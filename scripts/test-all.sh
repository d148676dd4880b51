#!/usr/bin/env bash
# Installs what is missing, then configures, builds and runs every test suite:
# the optimised build, the sanitizer build, the Windows image under Wine, a
# short fuzzing run, and scene.wasm and the page in node and headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure_packages.sh
ensure_packages "${native_packages[@]}" "${windows_packages[@]}" "${web_packages[@]}"
command -v npm >/dev/null || ensure_packages npm
npm ci --no-audit --no-fund  # puppeteer-core, as locked in package-lock.json

for preset in native asan windows fuzz web; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
