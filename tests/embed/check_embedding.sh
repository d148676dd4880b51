#!/usr/bin/env bash
# Installs the built library into a scratch prefix and builds a C host against
# it twice: through the CMake package and through pkg-config.
set -euo pipefail
build_dir=$1
source_dir=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# What a fresh module draws first: the first pixel of the golden frame 0.
expected=$(/usr/bin/python3 "$source_dir/../golden/first_pixel.py" "$source_dir/../golden/fresh-frame-0.png")
check_host() {
  local printed
  printed=$("$@")
  [ "$printed" = "$expected" ] || { echo "a host printed '$printed', not the golden first pixel '$expected'" >&2; exit 1; }
}

cmake --install "$build_dir" --prefix "$scratch/prefix" >/dev/null
# The library folder, which may be a multiarch one such as lib/x86_64-linux-gnu.
libdir=$(dirname "$(find "$scratch/prefix" -name scene.pc -printf '%h')")
cmake -S "$source_dir" -B "$scratch/cmake-host" -G Ninja -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null
cmake --build "$scratch/cmake-host" >/dev/null
check_host env LD_LIBRARY_PATH="$libdir" "$scratch/cmake-host/embed_scene"

# The .pc file holds the configured prefix; a tree installed elsewhere gives its own.
flags=$(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --define-variable=prefix="$scratch/prefix" --cflags --libs scene)
cc "$source_dir/main.c" $flags -o "$scratch/pkg-config-host"
check_host env LD_LIBRARY_PATH="$libdir" "$scratch/pkg-config-host"
echo "ok: embedded through find_package and pkg-config"
