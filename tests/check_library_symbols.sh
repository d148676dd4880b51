#!/usr/bin/env bash
# The renderer library must export DrawFrame and nothing else, and must need
# nothing from outside itself (no C library, no memset/memcpy).
#   check_library_symbols.sh LIBRARY [NM [READELF]]   (the target's tools when cross-building)
set -euo pipefail
library=$1 nm=${2:-nm} readelf=${3:-readelf}
exported=$("$nm" -D --defined-only "$library" | awk '{print $3}' | sort)
if [ "$exported" != "DrawFrame" ]; then
  echo "FAIL: exported symbols are: $(echo $exported)"; exit 1
fi
undefined=$("$nm" -D --undefined-only "$library" | awk '$1 != "w" {print $2}')
if [ -n "$undefined" ]; then
  echo "FAIL: needs symbols from outside: $(echo $undefined)"; exit 1
fi
needed=$("$readelf" -d "$library" | grep NEEDED || true)
if [ -n "$needed" ]; then
  echo "FAIL: depends on other libraries: $needed"; exit 1
fi
echo "ok: exports DrawFrame only, imports nothing"
