#!/usr/bin/env bash
# Installs what is missing, then configures, builds and runs every test suite:
# the optimised build (GCC and clang), the sanitizer build, the small
# renderer, the arm64 build under qemu, the library on the other Debian
# architectures under qemu (i386, armhf, s390x, riscv64, ppc64el), the Windows
# images under Wine, a short fuzzing run, and scene.wasm and the page in node
# and headless Chromium.
#
#   scripts/test-all.sh             every preset
#   scripts/test-all.sh web asan    only these, in this order
#
# Every preset runs even when one before it fails; ctest's own output stays in
# the log. A table at the end gives each preset's tests, passes, failures,
# minutes and CPU minutes (user + system, of the processes waited for), and
# the exit status is 1 if anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure_packages.sh
ensure_packages "${native_packages[@]}" "${cross_packages[@]}" "${windows_packages[@]}" "${web_packages[@]}" || exit 1
command -v npm >/dev/null || ensure_packages npm || exit 1
npm ci --no-audit --no-fund || exit 1  # puppeteer-core, as locked in package-lock.json

all_presets=(native asan clang pixels arm64 i386 armhf s390x riscv64 ppc64el windows web fuzz)
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=("${all_presets[@]}")
for preset in "${presets[@]}"; do
  if [[ ! " ${all_presets[*]} " =~ " $preset " ]]; then
    echo "test-all: unknown preset '$preset'; the presets are: ${all_presets[*]}" >&2
    exit 2
  fi
done

# CPU seconds (user + system) used so far by the processes this script waited
# for: the children's times of this shell (fields 16 and 17 of its stat).
clock_ticks=$(getconf CLK_TCK)
children_cpu_seconds() {
  awk -v ticks="$clock_ticks" '{ printf "%.0f", ($16 + $17) / ticks }' "/proc/$$/stat"
}

summary=()
failed_any=0
for preset in "${presets[@]}"; do
  echo "=== $preset ==="
  started=$(date +%s) started_cpu=$(children_cpu_seconds)
  tests="-" passed="-" failed="-" outcome=""
  ctest_log=$(mktemp)
  if ! cmake --preset "$preset" >/dev/null; then
    outcome="configure failed"
  elif ! cmake --build --preset "$preset"; then
    outcome="build failed"
  else
    ctest --preset "$preset" 2>&1 | tee "$ctest_log"
    ctest_status=${PIPESTATUS[0]}
    # ctest's closing line: "N% tests passed, F tests failed out of T"
    if read -r failed tests < <(sed -n 's/.* tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$ctest_log" | tail -n 1); then
      passed=$((tests - failed))
    fi
    [ "$ctest_status" -eq 0 ] || outcome="tests failed"
    [ "$tests" != "-" ] || outcome="${outcome:-no ctest summary}"
  fi
  rm -f "$ctest_log"
  [ -z "$outcome" ] || failed_any=1
  minutes=$(awk -v s=$(( $(date +%s) - started )) 'BEGIN { printf "%.1f", s / 60 }')
  cpu_minutes=$(awk -v s=$(( $(children_cpu_seconds) - started_cpu )) 'BEGIN { printf "%.1f", s / 60 }')
  summary+=("$(printf '%-15s %6s %7s %7s %8s %8s  %s' "$preset" "$tests" "$passed" "$failed" "$minutes" "$cpu_minutes" \
    "${outcome:-ok}")")
done

echo
echo "=== summary ==="
printf '%-15s %6s %7s %7s %8s %8s  %s\n' preset tests passed failed minutes "CPU min" outcome
printf '%s\n' "${summary[@]}"
exit "$failed_any"
