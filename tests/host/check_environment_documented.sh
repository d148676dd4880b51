#!/usr/bin/env bash
# The manual page's ENVIRONMENT section, drive --help and what drive reads
# agree: every variable the host's code reads (getenv, SDL_getenv, an SDL
# hint) has an entry in both, and every entry names a variable the drive
# program holds.
#   check_environment_documented.sh DRIVE MANUAL_PAGE SOURCE_DIR
set -euo pipefail
drive=$1 manual=$2 source_dir=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The tags of the ENVIRONMENT section's entries.
documented=$(awk '/^\.SH / { on = ($2 == "ENVIRONMENT"); next }
  on && tag { gsub(/\\-/, "-"); print } { tag = ($1 == ".TP") }' "$manual" | grep -oE '\b[A-Z][A-Z0-9_]{2,}\b' | sort -u)
[ -n "$documented" ] || fail "the manual page has no ENVIRONMENT entries"
read_by_code=$( { grep -rhoE '(SDL_)?getenv\("[A-Z_]+"\)' "$source_dir/host" "$source_dir/players" |
    sed -E 's/.*"([A-Z_]+)".*/\1/'
  grep -rhoE 'SDL_GetHint\(SDL_HINT_[A-Z_]+' "$source_dir/host" | sed 's/^.*SDL_HINT_/SDL_/'; } | sort -u)
help=$("$drive" --help | sed -n '/^Environment:/,/^$/p')
for variable in $read_by_code; do
  grep -qx "$variable" <<<"$documented" || fail "drive reads $variable, which ENVIRONMENT does not describe"
  grep -qw "$variable" <<<"$help" || fail "drive reads $variable, which drive --help does not name"
done
# As a substring: the linker keeps TERM as the tail of COLORTERM.
held=$(strings "$drive")
for variable in $documented; do
  grep -q "$variable" <<<"$held" || fail "ENVIRONMENT describes $variable, which drive does not read"
done
[ "$failures" -eq 0 ] || exit 1
echo "ok: ENVIRONMENT describes what drive reads: $(echo $read_by_code)"
