#!/usr/bin/env bash
# Edits that the fast rows cannot draw must stop the build with one error that
# names the broken assumption and where, not a cascade; edits they can draw
# must build. Each case copies the renderer, makes one such edit, then does
# what the build does: writes the bands' colour-source table (which checks
# the bands), then compiles every file of the rows (which checks the car),
# each after the one before fails or not, as a build with -k would.
#   check_plan_errors.sh COMPILER SOURCE_DIR
set -euo pipefail
compiler=$1 source_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# Each edit becomes the first line of a function of the definition, found by
# its name, so that no colour or shape of today's picture is named here.
# name | file to edit | function | line to put first in it | expected in the one error, or "builds"
cases=(
  "a sky of many colours|sky_band.h|SkyColor|    if (row < 20) return 0x010203u * static_cast<Rgb>(column);|BandsHaveAtMost64Colours fails at row 0, column 64 of SkyBand"
  "a third car colour|car.h|CarPaint|    if (row >= 79 \&\& row <= 81 \&\& dx >= 3 \&\& dx <= 4) return 0x00FF00;|CarRowsHaveAtMostTwoColours, 79"
  "a ground on a 32-frame cycle|ground_band.h|GroundColor|    if ((frame \& 16u) != 0 \&\& column == 0) return 0x123456;|BandsRepeatAfterTheirFramePhases fails at row 40, column 0 of GroundBand"
  "one pixel of a car row on a 32-frame cycle|ground_band.h|GroundColor|    if ((frame \& 16u) != 0 \&\& column == 1 \&\& row == 80) return 0x123456;|BandsRepeatAfterTheirFramePhases fails at row 80, column 1 of GroundBand"
  "a striped verge|ground_band.h|GroundColor|    if (row > 90 \&\& column % 2 == 0) return 0x111111;|builds"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name file function insert expected <<<"$case"
  rm -rf "$scratch/scene" && cp -r "$source_dir/scene" "$scratch/"
  start="^constexpr Rgb $function(.*{\$"
  grep -q "$start" "$scratch/scene/$file" || { echo "FAIL $name: no function $function in $file"; failures=$((failures + 1)); continue; }
  sed -i "/$start/a\\
${insert}" "$scratch/scene/$file"
  rm -rf "$scratch/tables" && mkdir -p "$scratch/tables/scene/rows"
  built=true
  if "$compiler" -std=c++20 -O1 -I"$scratch" "$scratch/scene/rows/source_tables/write_source_tables.cpp" \
       -o "$scratch/write_source_tables" 2>"$scratch/errors" &&
     "$scratch/write_source_tables" "$scratch/tables/scene/rows/colour_source_tables.h" 2>"$scratch/errors"; then
    for source in "$scratch"/scene/rows/*.cpp; do
      "$compiler" -std=c++20 -O1 -I"$scratch" -I"$scratch/tables" -c "$source" -o "$scratch/out.o" \
        2>>"$scratch/errors" || built=false
    done
  else
    built=false
  fi
  if $built; then
    if [ "$expected" = builds ]; then echo "ok   $name: builds"; else echo "FAIL $name: compiled"; failures=$((failures + 1)); fi
    continue
  fi
  if [ "$expected" = builds ]; then
    echo "FAIL $name: did not build; first lines:"; head -5 "$scratch/errors"; failures=$((failures + 1)); continue
  fi
  error_count=$(grep -c 'error:' "$scratch/errors" || true)
  if [ "$error_count" -ne 1 ] || ! grep -qF "$expected" "$scratch/errors"; then
    echo "FAIL $name: $error_count errors, expected one naming '$expected'; first lines:"; head -5 "$scratch/errors"
    failures=$((failures + 1)); continue
  fi
  echo "ok   $name: one error, $(wc -l <"$scratch/errors") lines"
done
exit $((failures > 0))
