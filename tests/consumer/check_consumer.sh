#!/usr/bin/env bash
# The project as others configure it, in a scratch folder under BUILD_DIR, with
# the optional parts' packages made unfindable:
#   fetchcontent  a host takes the renderer in with FetchContent, with no build
#                 type and with Debug: it gets the library alone (no tests, no
#                 other part), optimised (.text at most twice REFERENCE's),
#                 links scene::scene and draws the first bytes of the picture;
#   top-level     a plain configure of this tree (with make, CMake's own
#                 default here) says what it skips (the libretro core too,
#                 without libretro.h), also when configured again, and builds
#                 the library;
#   asked-for     asking for drive without SDL2 stops, naming the package;
#   build-tree    a host finds the package in BUILD_DIR itself (scene_DIR),
#                 links scene::scene and draws the first bytes.
#   check_consumer.sh CASE SOURCE_DIR BUILD_DIR [REFERENCE_LIBRARY]   (KEEP=1 keeps the scratch folder)
set -euo pipefail
case=$1
source_dir=$(cd "$2" && pwd)
scratch=$(mktemp -d "$3/consumer-$case.XXXXXX")
reference_library=${4:-}
trap '[ -n "${KEEP:-}" ] || rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
unfindable=()
for package in GTest SDL2 PNG GIF CLI11; do
  unfindable+=("-DCMAKE_DISABLE_FIND_PACKAGE_$package=ON")
done
# libretro.h is a header, not a CMake package: its folder is named, empty.
unfindable+=("-DSCENE_LIBRETRO_INCLUDE_DIR=$scratch/no-libretro-header")

# configure LOG ARGUMENTS...: runs cmake with $generator (Ninja unless set),
# keeping what it says in LOG.
configure() {
  local log=$1
  shift
  cmake -G "${generator:-Ninja}" "$@" >"$log" 2>&1 || { cat "$log"; return 1; }
}

# The size of a library's machine code.
text_bytes() { size -A "$1" | awk '$1 == ".text" { print $2 }'; }

# What a host prints for a fresh module's frame 0.
golden_first_pixel=$(/usr/bin/python3 "$source_dir/tests/golden/first_pixel.py" "$source_dir/tests/golden/fresh-frame-0.png")

case $case in
fetchcontent)
  # The README's block that holds FetchContent_Declare, exactly as written there.
  awk '/^```cmake$/ { block = ""; inside = 1; next }
       /^```$/ && inside { if (block ~ /FetchContent_Declare/) { printf "%s", block; found = 1; exit } inside = 0 }
       inside { block = block $0 "\n" }
       END { exit !found }' "$source_dir/README.md" >"$scratch/readme-lines.cmake" ||
    fail "the README has no cmake block with FetchContent_Declare"
  reference_text=$(text_bytes "$reference_library")
  # No build type and Debug: the two a host is most likely to have.
  for build_type in "" Debug; do
    host="$scratch/host${build_type:+-$build_type}"
    configure "$scratch/configure.log" -S "$source_dir/tests/consumer" -B "$host" \
      -DCMAKE_BUILD_TYPE="$build_type" -DSCENE_README_LINES="$scratch/readme-lines.cmake" \
      -DFETCHCONTENT_SOURCE_DIR_SCENE="$source_dir" "${unfindable[@]}" || fail "the host did not configure"
    ! grep -n "Skipping" "$scratch/configure.log" || fail "a part not asked for was looked at"
    grep -q "^-- scene: the renderer is compiled with -O2" "$scratch/configure.log" ||
      fail "configure (build type '${build_type}') did not say how the renderer is compiled"
    cmake --build "$host" >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log"; fail "the host did not build"; }
    # Everything the renderer's folder would build, by output name: the
    # library, and the colour-source table its rows are compiled from.
    built=$(ninja -C "$host" -t targets all | sed -n 's|^_deps/scene-build/\([^:]*\):.*|\1|p')
    others=$(grep -Ev -e '^scene/(scene_objects$|CMakeFiles/scene_objects\.dir/)' -e '^bin/libscene\.so' \
      -e '^scene/(scene_source_tables$|CMakeFiles/scene_source_tables$|source_tables/)' \
      -e '(^|/)CMakeFiles/.*\.util$' -e '^(scene/)?(all|edit_cache|rebuild_cache|list_install_components|install.*)$' \
      <<<"$built" || true)
    [ -z "$others" ] || fail "the host's build holds more of this project than the library: $(echo $others)"
    tests=$(ctest --test-dir "$host/_deps/scene-build" -N | sed -n 's/^Total Tests: //p')
    [ "$tests" = 0 ] || fail "the host's build holds $tests of this project's tests"
    first_bytes=$("$host/my_host") || fail "the host did not run"
    [ "$first_bytes" = "$golden_first_pixel" ] || fail "the host drew $first_bytes, not the golden $golden_first_pixel"
    # Unoptimised rows are some twenty times the code of optimised ones.
    text=$(text_bytes "$host/_deps/scene-build/bin/libscene.so")
    [ "$text" -le $((2 * reference_text)) ] ||
      fail "with build type '${build_type}' the host's library has $text bytes of .text, more than twice the $reference_text of this build's"
    echo "build type '${build_type}': $text bytes of .text (this build's library: $reference_text)"
  done
  echo "ok: a FetchContent host, with no build type and with Debug, builds the library alone and optimised, links scene::scene and draws $first_bytes"
  ;;
top-level)
  generator="Unix Makefiles"
  for run in first again; do
    configure "$scratch/$run.log" -S "$source_dir" -B "$scratch/build" "${unfindable[@]}" ||
      fail "the $run configure failed"
    grep -q "^-- Skipping the tests: .*GTest" "$scratch/$run.log" || fail "the $run configure did not say it skips the tests"
    for package in PNG GIF CLI11 SDL2; do
      grep -q "^-- Skipping drive: .*$package" "$scratch/$run.log" ||
        fail "the $run configure did not say it skips drive for lack of $package"
    done
    grep -q "^-- Skipping the libretro core: .*libretro.h (Debian package retroarch-dev)" "$scratch/$run.log" ||
      fail "the $run configure did not say it skips the libretro core for lack of libretro.h"
  done
  grep "^-- Skipping" "$scratch/again.log"
  cmake --build "$scratch/build" >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log"; fail "the build failed"; }
  [ -f "$scratch/build/bin/libscene.so.1" ] || fail "no library was built"
  [ ! -e "$scratch/build/bin/drive" ] || fail "drive was built without its packages"
  [ ! -e "$scratch/build/bin/scene_libretro.so" ] || fail "the libretro core was built without its header"
  echo "ok: a top-level configure without the optional packages says what it skips and builds the library"
  ;;
asked-for)
  status=0
  cmake -G Ninja -S "$source_dir" -B "$scratch/build" -DSCENE_BUILD_HOST=ON -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON \
    >"$scratch/configure.log" 2>&1 || status=$?
  [ "$status" -ne 0 ] || fail "configure went on without SDL2, though drive was asked for"
  # The error as one line: CMake wraps its messages.
  error=$(sed -n '/^CMake Error/,/^Call Stack/p' "$scratch/configure.log" | tr -s ' \n' ' ')
  echo "$error"
  [[ "$error" == *"CMake package SDL2"* && "$error" == *libsdl2-dev* ]] ||
    { cat "$scratch/configure.log"; fail "the error does not name SDL2 and libsdl2-dev"; }
  echo "ok: asking for drive without SDL2 stops configure, naming the package"
  ;;
build-tree)
  configure "$scratch/configure.log" -S "$source_dir/tests/embed" -B "$scratch/host" -Dscene_DIR="$(cd "$3" && pwd)" ||
    fail "the host did not find the package in the build folder"
  cmake --build "$scratch/host" >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log"; fail "the host did not build"; }
  first_bytes=$("$scratch/host/embed_scene") || fail "the host did not run"
  [ "$first_bytes" = "$golden_first_pixel" ] || fail "the host drew $first_bytes, not the golden $golden_first_pixel"
  echo "ok: a host finds scene::scene in the build folder and draws $first_bytes"
  ;;
*)
  fail "unknown case $case"
  ;;
esac
