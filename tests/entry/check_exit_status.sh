#!/usr/bin/env bash
# Runs the entry program beside a given runtime library (or none) in a scratch
# folder and checks its exit status and that it printed nothing.
#   check_exit_status.sh PROGRAM RUNTIME_LIBRARY|none EXPECTED_STATUS [EMULATOR...]
set -uo pipefail
program=$1 runtime=$2 expected=$3
shift 3  # what is left runs the program on another architecture
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$program" "$scratch/"
[ "$runtime" = none ] || cp "$runtime" "$scratch/"
"$@" "$scratch/$(basename "$program")" >"$scratch/stdout" 2>"$scratch/stderr"
status=$?
if [ "$runtime" = none ]; then
  # Without a runtime the program does not start: one line naming it, status 127.
  if [ "$status" -eq 127 ] && [ "$(wc -l <"$scratch/stderr")" -eq 1 ] && grep -q 'libxgameruntime.so' "$scratch/stderr"; then
    echo "ok: without the runtime the program does not start: $(cat "$scratch/stderr")"
    exit 0
  fi
  echo "FAIL: expected the program not to start, with one line, got status $status"; cat "$scratch/stderr"; exit 1
fi
if [ "$status" -ne "$expected" ]; then echo "FAIL: exit status $status, expected $expected"; exit 1; fi
if [ -s "$scratch/stdout" ] || [ -s "$scratch/stderr" ]; then echo "FAIL: the program printed something"; exit 1; fi
echo "ok: exit status $status, nothing printed"
