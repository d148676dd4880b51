#!/usr/bin/env bash
# Edits that the fast rows cannot draw must stop the build with one error that
# names the broken assumption and where, not a cascade. Each case copies the
# renderer, makes one such edit, compiles the file it breaks and reads the
# compiler's answer.
#   check_plan_errors.sh COMPILER SOURCE_DIR
set -euo pipefail
compiler=$1 source_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# name | file to edit | line to find | line to put before it | file to compile | expected in the error
cases=(
  "a sky of many colours|sky_band.h|    if (InSkyline(row, column)) return SkylineColor;|    if (row < 20) return 0x010203u * static_cast<Rgb>(column);|rows/sky_rows.cpp|BandsHaveAtMost64Colours, 0, 64"
  "a third car colour|car.h|    return 0xDE524E;                              // body|    if (row >= 79 \&\& row <= 81 \&\& dx >= 3 \&\& dx <= 4) return 0x00FF00;|rows/car_rows.cpp|CarRowsHaveAtMostTwoColours, 79"
  "a striped verge|ground_band.h|    if (dx <= KerbHalfWidth(row)) return KerbColor(light);|    if (row > 90 \&\& column % 2 == 0) return 0x111111;|rows/ground_rows.cpp|RowsHaveAtMost32Runs, 91, -1"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name file find insert compile expected <<<"$case"
  rm -rf "$scratch/scene" && cp -r "$source_dir/scene" "$scratch/"
  grep -qF "$find" "$scratch/scene/$file" || { echo "FAIL $name: the line to edit is gone from $file"; failures=$((failures + 1)); continue; }
  sed -i "s|^${find//\\/\\\\}\$|${insert}\n&|" "$scratch/scene/$file"
  if "$compiler" -std=c++20 -O1 -I"$scratch" -c "$scratch/scene/$compile" -o "$scratch/out.o" 2>"$scratch/errors"; then
    echo "FAIL $name: compiled"; failures=$((failures + 1)); continue
  fi
  error_count=$(grep -c 'error:' "$scratch/errors" || true)
  if [ "$error_count" -ne 1 ] || ! grep -qF "$expected" "$scratch/errors"; then
    echo "FAIL $name: $error_count errors, expected one naming '$expected'; first lines:"; head -5 "$scratch/errors"
    failures=$((failures + 1)); continue
  fi
  echo "ok   $name: one error, $(wc -l <"$scratch/errors") lines"
done
exit $((failures > 0))
