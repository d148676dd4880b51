#!/usr/bin/env bash
# The cases of where drive writes are the same, in the same order, in the
# three places that list them: docs/output-targets.md, drive(1) and the
# comment at the top of host/output/output_file.h.
#   check_output_targets_documented.sh PAGE MANUAL_PAGE HEADER
set -euo pipefail
page=$1 manual=$2 header=$3

# The first cell of each row of the page's table, past its two header rows.
in_page=$(awk -F' *[|] *' '/^[|]/ && ++row > 2 { print $2 }' "$page")
# The tags (the line after each .TP) of the manual page's OUTPUT FILES.
in_manual=$(awk '/^\.SH/ { on = ($2 == "OUTPUT") } on && tag && /^\.B / { sub(/^\.B /, ""); print }
  { tag = ($1 == ".TP") }' "$manual")
# The names before the colon of the comment's items ("//   name: ...").
in_header=$(awk '/^#pragma/ { exit } /^\/\/   [^ ]/ { sub(/^\/\/   /, ""); sub(/:.*/, ""); print }' "$header")

[ -n "$in_page" ] || { echo "FAIL: no cases found in $page"; exit 1; }
status=0
for other in manual header; do
  listed=in_$other
  if [ "${!listed}" != "$in_page" ]; then
    echo "FAIL: the $other lists other cases than $page:"
    diff <(echo "$in_page") <(echo "${!listed}") || true
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "ok: $(wc -l <<<"$in_page") cases, the same in all three"
exit "$status"
