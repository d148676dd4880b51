#!/usr/bin/env bash
# The renderer library must export DrawFrame and nothing else, and must need
# nothing from outside itself (no C library, no memset/memcpy).
set -euo pipefail
library=$1
exported=$(nm -D --defined-only "$library" | awk '{print $3}' | sort)
if [ "$exported" != "DrawFrame" ]; then
  echo "FAIL: exported symbols are: $(echo $exported)"; exit 1
fi
undefined=$(nm -D --undefined-only "$library" | awk '$1 != "w" {print $2}')
if [ -n "$undefined" ]; then
  echo "FAIL: needs symbols from outside: $(echo $undefined)"; exit 1
fi
needed=$(readelf -d "$library" | grep NEEDED || true)
if [ -n "$needed" ]; then
  echo "FAIL: depends on other libraries: $needed"; exit 1
fi
echo "ok: exports DrawFrame only, imports nothing"
