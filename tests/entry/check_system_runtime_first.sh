#!/usr/bin/env bash
# The scene program laid out as installed, with its stand-in runtime in its
# folder under the library folder: it ends with the stand-in's answer, and,
# once a runtime is installed in a system library folder and known to
# ldconfig, with that runtime's answer instead. The system runtime is
# installed only inside a mount namespace of this test's own: a scratch
# folder over /usr/local/lib and a copy of /etc for ldconfig's cache.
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
mkdir -p "$scratch/usr/bin" "$scratch/usr/$stand_in_dir" "$scratch/system-lib" "$scratch/etc"
cp "$program" "$scratch/usr/bin/scene"
cp "$stand_in" "$scratch/usr/$stand_in_dir/"
cp "$system_runtime" "$scratch/system-lib/"
cp -a /etc/ld.so.conf /etc/ld.so.conf.d "$scratch/etc/"

# Runs the program as installed, in a namespace where a runtime is installed
# system-wide when the first argument is yes; prints "status stderr".
run_scene() {
  unshare --mount sh -ec '
    if [ "$1" = yes ]; then
      mount --bind "$0/system-lib" /usr/local/lib
      mount --bind "$0/etc" /etc
      ldconfig
    fi
    status=0
    "$0/usr/bin/scene" >"$0/stdout" 2>"$0/stderr" || status=$?
    echo "$status $(cat "$0/stdout" "$0/stderr")"' "$scratch" "$1"
}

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
[ "$failures" -eq 0 ]
