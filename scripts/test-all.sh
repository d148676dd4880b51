#!/usr/bin/env bash
# Installs what is missing, then configures, builds and runs every test suite:
# the optimised build, the sanitizer build, and the Windows image under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure_packages.sh
ensure_packages "${native_packages[@]}" "${windows_packages[@]}"

for preset in native asan windows; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
