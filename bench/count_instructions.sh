#!/usr/bin/env bash
# Instructions per DrawFrame call, counted by callgrind (exact, unlike timings
# on a shared machine): everything executed inside DrawFrame, over 100 calls.
#   bench/count_instructions.sh [BUILD_DIR]   (default build/native)
set -euo pipefail
build=${1:-build/native}
frames=100
out=$(mktemp)
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect=DrawFrame \
  "$build/bench/draw_frames" "$frames" >/dev/null 2>&1
total=$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
echo "instructions per frame: $((total / frames)) ($total for $frames calls of DrawFrame)"
