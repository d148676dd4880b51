#!/usr/bin/env bash
# The core's dynamic symbol table holds the retro_* entry points and nothing
# else, and it needs no renderer library: the renderer is linked in, so that
# two loaded copies keep two cars.
#   check_core_symbols.sh CORE [NM [READELF]]   (the target's tools when cross-building)
set -euo pipefail
core=$1 nm=${2:-nm} readelf=${3:-readelf}
exported=$("$nm" -D --defined-only "$core" | awk '{print $3}' | sort)
others=$(grep -v '^retro_' <<<"$exported" || true)
[ -z "$others" ] || { echo "FAIL: exports besides retro_*: $(echo $others)"; exit 1; }
for entry in retro_api_version retro_run retro_load_game retro_serialize retro_unserialize; do
  grep -qx "$entry" <<<"$exported" || { echo "FAIL: does not export $entry"; exit 1; }
done
needed=$("$readelf" -d "$core" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
if grep -q '^libscene' <<<"$needed"; then
  echo "FAIL: needs a renderer library: $(echo $needed)"; exit 1
fi
echo "ok: exports $(wc -l <<<"$exported") retro_* functions only; needs $(echo $needed)"
