#!/usr/bin/env bash
# Installs what is missing, builds the library and installs it into out/prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure_packages.sh
ensure_packages "${native_packages[@]}"
cmake --preset native >/dev/null
cmake --build --preset native
cmake --install build/native --prefix out/prefix >/dev/null
echo "$(pwd)/out/prefix"
