#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tarvo in each language of languages.txt, as a user of that locale meets it: the first line of
# --help, the line for an unknown option (status 2) and the line without any display (status 1),
# which joins a toolkit text and Tarvo's own. Under the C locale the same lines stay English.
#
#   language_test.sh TARVO_BINARY
set -uo pipefail
tarvo=$1
table="$(dirname "$0")/languages.txt"
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

# Runs tarvo in locale $1 with the remaining arguments, without any display, and sets `out` (its
# standard output and error) and `code` (its exit status).
run() {
  local locale=$1
  shift
  out=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LC_CTYPE -u DISPLAY -u WAYLAND_DISPLAY \
    -u OS_DISPLAY_BACKEND LANG="$locale" "$tarvo" "$@" 2>&1)
  code=$?
}

check() {
  local locale=$1 usage=$2 unknown=$3 nodisplay=$4
  # The C library says so when it cannot set the locale.
  if [ -n "$(LC_ALL=$locale locale 2>&1 >/dev/null)" ]; then
    fail "$locale is not installed (scripts/install-deps test installs locales-all, which has it)"
    return
  fi
  run "$locale" --help
  [ "$code" -eq 0 ] || fail "$locale: --help exits with $code"
  [ "$(head -n1 <<<"$out")" = "$usage" ] || fail "$locale: --help begins '$(head -n1 <<<"$out")', not '$usage'"
  run "$locale" --bogus
  [ "$code" -eq 2 ] || fail "$locale: an unknown option exits with $code"
  [ "$out" = "$unknown" ] || fail "$locale: an unknown option prints '$out', not '$unknown'"
  run "$locale"
  [ "$code" -eq 1 ] || fail "$locale: without a display tarvo exits with $code"
  [ "$out" = "$nodisplay" ] || fail "$locale: without a display tarvo prints '$out', not '$nodisplay'"
}

while IFS='|' read -r locale usage unknown nodisplay; do
  check "$locale" "$usage" "$unknown" "$nodisplay"
done < <(grep -v '^#' "$table")
check C.UTF-8 "Usage: tarvo [OPTION]..." \
  "tarvo: unknown option '--bogus'; 'tarvo --help' lists the options" \
  "tarvo: no display: neither WAYLAND_DISPLAY nor DISPLAY is set; scripts/run starts a virtual demo desktop"
[ $status -eq 0 ] && echo "ok: tarvo speaks every language of $(basename "$table")"
exit $status
