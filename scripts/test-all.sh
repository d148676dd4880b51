#!/usr/bin/env bash
# Installs what is missing, then configures, builds and runs every test suite:
# the optimised build (GCC and clang), the sanitizer build, the small
# renderer, the arm64 build under qemu, the library on the other Debian
# architectures under qemu (i386, armhf, s390x, riscv64, ppc64el), the Windows
# images under Wine, a short fuzzing run, and scene.wasm and the page in node
# and headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure_packages.sh
ensure_packages "${native_packages[@]}" "${cross_packages[@]}" "${windows_packages[@]}" "${web_packages[@]}"
command -v npm >/dev/null || ensure_packages npm
npm ci --no-audit --no-fund  # puppeteer-core, as locked in package-lock.json

for preset in native asan clang pixels arm64 i386 armhf s390x riscv64 ppc64el windows windows-pixels web fuzz; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
