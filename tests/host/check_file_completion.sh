#!/usr/bin/env bash
# bash completes file names for drive whole: one with a newline, a space or
# a leading dot is one word, where a command takes a file and after --module.
#   check_file_completion.sh COMPLETION
set -euo pipefail
completion=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
names=($'frame\nsecond line.png' 'frame one.png' 'frame.gif' '.frame-hidden')
for name in "${names[@]}"; do : >"$scratch/$name"; done
mkdir "$scratch/frames"

# What bash offers for the words typed so far, the last one being completed,
# one %q-quoted word a line (a newline shows as $'\n').
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _drive
    for word in "${COMPREPLY[@]}"; do printf "%q\n" "$word"; done' _ "$completion" "$@" | sort
}
quoted() { for name in "$@"; do printf '%q\n' "$scratch/$name"; done | sort; }

failures=0
check() {  # check EXPECTED_NAMES -- WORDS...
  local expected=() words
  while [ "$1" != -- ]; do expected+=("$1"); shift; done
  shift
  words="$*"
  if [ "$(complete_words "$@")" = "$(quoted "${expected[@]}")" ]; then
    echo "ok: '${words//$scratch/DIR}' completes to ${#expected[@]} whole names"
  else
    echo "FAIL: '${words//$scratch/DIR}' completes to:"; complete_words "$@"
    echo "expected:"; quoted "${expected[@]}"
    failures=$((failures + 1))
  fi
}
check $'frame\nsecond line.png' 'frame one.png' frame.gif frames -- drive png "$scratch/fr"
check $'frame\nsecond line.png' 'frame one.png' frame.gif frames -- drive gif "$scratch/frame"
check $'frame\nsecond line.png' -- drive html "$scratch/frame"$'\n'
check $'frame\nsecond line.png' 'frame one.png' frame.gif frames -- drive --module "$scratch/f"
check . .. .frame-hidden -- drive png "$scratch/."
check .. -- drive png "$scratch/.."
check -- drive png "$scratch/none"
[ "$failures" -eq 0 ]
