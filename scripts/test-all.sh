#!/usr/bin/env bash
# Installs what is missing, then configures, builds and runs every test suite:
# the optimised build, the sanitizer build, the Windows image under Wine, and
# a short fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure_packages.sh
ensure_packages "${native_packages[@]}" "${windows_packages[@]}"

for preset in native asan windows fuzz; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
