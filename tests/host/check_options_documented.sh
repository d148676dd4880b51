#!/usr/bin/env bash
# Every command and option drive accepts, as its --help lists them, appears
# in its manual page, and bash completes exactly those: the three cannot
# drift apart.
#   check_options_documented.sh DRIVE MANUAL_PAGE COMPLETION
set -euo pipefail
drive=$1 manual=$2 completion=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# What bash offers for the words typed so far, the last one being completed.
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _drive; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$completion" "$@" | sort | xargs
}
# The long options in the Options section of a help text, and -h.
options_of() {
  "$drive" "$@" --help | awk '/^Options:/ { on = 1; next } /^[^ ]/ { on = 0 }
    on && /^  -/ { n = split($1, names, ","); for (i = 1; i <= n; i++) print names[i] }' | sort | xargs
}

# The words of the manual page's item tags (the line after each .TP), where
# commands and options are described: \-\-frames becomes --frames.
tagged=" $(awk 'tag && /^\.B/ { gsub(/\\-/, "-"); gsub(/"/, " "); print } { tag = ($1 == ".TP") }' "$manual" | xargs) "

commands=$("$drive" --help | awk '/^Commands:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF { print $1 }' | sort | xargs)
[ -n "$commands" ] || fail "drive --help lists no commands"
[ "$(complete_words drive '')" = "$commands" ] ||
  fail "bash completes the commands as '$(complete_words drive '')', drive has '$commands'"
for command in $commands; do
  [[ "$tagged" == *" $command "* ]] || fail "the manual page has no entry for the command $command"
done

for command in "" $commands; do
  # shellcheck disable=SC2086
  options=$(options_of $command)
  [ -n "$options" ] || fail "drive $command --help lists no options"
  for option in $options; do
    [[ "$tagged" == *" $option "* ]] || fail "drive $command $option has no entry in the manual page"
  done
  long=$(tr ' ' '\n' <<<"$options" | grep -- '^--' | xargs)
  # shellcheck disable=SC2086
  offered=$(complete_words drive $command --)
  [ "$offered" = "$long" ] || fail "bash completes 'drive $command --' with '$offered', drive accepts '$long'"
done

# The installed help shows what works where it is installed: no path of a build.
for command in "" $commands; do
  # shellcheck disable=SC2086
  ! "$drive" $command --help | grep -n 'build/' || fail "drive $command --help names a path in a build folder"
done

[ "$failures" -eq 0 ] || exit 1
echo "ok: drive's commands ($commands) and every option are in the manual page and the completion"
