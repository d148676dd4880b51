#!/usr/bin/env bash
# Makes the .deb and the .tar.gz from a native build with CPack, extracts each
# into a scratch folder (no installation), and uses them as a user would:
#   - the two hold the same tree;
#   - the .deb's dependencies were computed and cover every library its
#     programs and libraries need from outside the package;
#   - the extracted drive records without being told where the library is,
#     and draws what the build's drive draws;
#   - the extracted scene program runs on the stand-in runtime (status 1);
#   - a C host builds against the extracted header and library, through
#     find_package and through pkg-config.
#   check_linux_packages.sh BUILD_DIR
set -euo pipefail
build_dir=$(cd "$1" && pwd)
embed_dir=$(cd "$(dirname "$0")/../embed" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build_dir/CPackConfig.cmake" -B "$scratch/packages" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
deb=$(echo "$scratch"/packages/*.deb)
tgz=$(echo "$scratch"/packages/*.tar.gz)
echo "packages: $(basename "$deb") $(stat -c %s "$deb") bytes, $(basename "$tgz") $(stat -c %s "$tgz") bytes"

dpkg-deb -x "$deb" "$scratch/deb"
mkdir "$scratch/tgz"
tar -xzf "$tgz" -C "$scratch/tgz"
tgz_root=$(echo "$scratch"/tgz/*)
diff <(cd "$scratch/deb/usr" && find . | sort) <(cd "$tgz_root" && find . | sort) ||
  fail "the .deb and the .tar.gz hold different trees"
echo "ok: the .deb and the .tar.gz hold the same tree"

# Every library needed from outside the package must come from a package the
# .deb depends on; dpkg-shlibdeps worked that list out.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
depended_on=" $(sed 's/([^)]*)//g; s/[,|]/ /g' <<<"$depends" | tr -s ' ') "
while read -r elf; do
  for needed in $(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    [ -n "$(find "$scratch/deb" -name "$needed")" ] && continue
    # awk reads to the end: stopping early would fail ldconfig on a closed pipe.
    path=$(ldconfig -p | awk -v lib="$needed" '$1 == lib && /x86-64/ && !found { print $NF; found = 1 }')
    [ -n "$path" ] || fail "$needed, needed by ${elf#"$scratch"/deb}, is on no library path"
    owner=$(dpkg-query -S "$(readlink -f "$path")" 2>/dev/null | awk -F: 'NR == 1 { print $1 }') ||
      owner=$(dpkg-query -S "$path" | awk -F: 'NR == 1 { print $1 }')
    [[ "$depended_on" == *" $owner "* ]] ||
      fail "$needed (package $owner), needed by ${elf#"$scratch"/deb}, is not among the dependencies"
  done
done < <(find "$scratch/deb" -type f -exec sh -c 'head -c4 "$1" | grep -q ELF' _ {} \; -print)
echo "ok: the dependencies cover every library needed from outside the package"

"$build_dir/bin/drive" raw --frames 20 --steer weave >"$scratch/expected.rgb"
for name in deb tgz; do
  root=$scratch/deb/usr
  [ "$name" = deb ] || root=$tgz_root
  # From another folder, with no library path: the library is found from
  # where drive itself lies.
  (cd "$scratch" && env -u LD_LIBRARY_PATH "$root/bin/drive" raw --frames 20 --steer weave >"$scratch/drawn.rgb") ||
    fail "$name: drive did not record"
  cmp -s "$scratch/expected.rgb" "$scratch/drawn.rgb" || fail "$name: drive recorded other frames than the build's"
  (cd "$scratch" && "$root/bin/drive" png "$scratch/frame.png") || fail "$name: drive png failed"
  status=0
  "$root/bin/scene" || status=$?
  [ "$status" -eq 1 ] || fail "$name: the scene program ended with $status, not the stand-in's 1"
  echo "ok: $name: drive records without being told where the library is; scene ends with 1"

  libdir=$(dirname "$(find "$root" -name scene.pc -printf '%h')")
  cmake -S "$embed_dir" -B "$scratch/$name-cmake-host" -G Ninja -DCMAKE_PREFIX_PATH="$root" >/dev/null
  cmake --build "$scratch/$name-cmake-host" >/dev/null
  LD_LIBRARY_PATH="$libdir" "$scratch/$name-cmake-host/embed_scene" >/dev/null || fail "$name: find_package host failed"
  # shellcheck disable=SC2046
  cc "$embed_dir/main.c" $(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs scene) -o "$scratch/$name-host"
  LD_LIBRARY_PATH="$libdir" "$scratch/$name-host" >/dev/null || fail "$name: pkg-config host failed"
  echo "ok: $name: a host builds and runs through find_package and through pkg-config"
done
