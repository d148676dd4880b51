#!/usr/bin/env bash
# The scene program laid out as installed, with its stand-in runtime in its
# folder under the library folder: it ends with the stand-in's answer, and,
# once a runtime is installed in a system library folder and known to
# ldconfig, with that runtime's answer instead. The system runtime is
# installed only inside a mount namespace of this test's own: a scratch
# folder over /usr/local/lib and a cache of ldconfig's own over
# /etc/ld.so.cache. ldconfig is told to leave every library's links alone
# (-X): the other library folders are the machine's own, shared with the
# namespace, and are never changed.
#   check_system_runtime_first.sh PROGRAM STAND_IN_RUNTIME STAND_IN_DIR SYSTEM_RUNTIME SYSTEM_STATUS
# STAND_IN_DIR is the stand-in's folder relative to the prefix; the stand-in
# answers 1, and SYSTEM_RUNTIME answers SYSTEM_STATUS (the low byte).
# Exits 77 (skipped) where it cannot act as root in a namespace of its own.
set -uo pipefail
program=$1 stand_in=$2 stand_in_dir=$3 system_runtime=$4 system_status=$5
[ "$(id -u)" -eq 0 ] || { echo "skipped: installing a system runtime needs root"; exit 77; }
unshare --mount true 2>/dev/null || { echo "skipped: unshare --mount is not allowed here"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/usr/bin" "$scratch/usr/$stand_in_dir" "$scratch/system-lib"
cp "$program" "$scratch/usr/bin/scene"
cp "$stand_in" "$scratch/usr/$stand_in_dir/"
cp "$system_runtime" "$scratch/system-lib/"

# Runs the program as installed, in a namespace where a runtime is installed
# system-wide when the first argument is yes; prints "status stderr".
run_scene() {
  unshare --mount sh -ec '
    if [ "$1" = yes ]; then
      mount --bind "$0/system-lib" /usr/local/lib
      ldconfig -X -C "$0/ld.so.cache"
      mount --bind "$0/ld.so.cache" /etc/ld.so.cache
    fi
    status=0
    "$0/usr/bin/scene" >"$0/stdout" 2>"$0/stderr" || status=$?
    echo "$status $(cat "$0/stdout" "$0/stderr")"' "$scratch" "$1"
}

# The machine's library links, to show afterwards that nothing changed them.
library_links() { find /lib/ /usr/lib/ /usr/local/lib/ -maxdepth 2 -type l -printf '%p -> %l\n' 2>/dev/null | sort; }
library_links >"$scratch/links-before"

failures=0
check() {  # check WHAT EXPECTED_STATUS SYSTEM_RUNTIME_INSTALLED
  local got
  got=$(run_scene "$3")
  if [ "$got" = "$2 " ]; then
    echo "ok: $1: exit status $2, nothing printed"
  else
    echo "FAIL: $1: expected exit status $2 and nothing printed, got: $got"
    failures=$((failures + 1))
  fi
}
check "only the stand-in" 1 no
check "a runtime installed system-wide" "$system_status" yes
library_links >"$scratch/links-after"
if ! diff "$scratch/links-before" "$scratch/links-after" >"$scratch/links-changed"; then
  echo "FAIL: the machine's library links changed:"
  cat "$scratch/links-changed"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
