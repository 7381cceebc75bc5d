#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/run's command line (scripts/lib/run-options.sh), as a table: the words given, then what
# the script makes of them: its own options and Tarvo's arguments.
#
#   run_options_test.sh SOURCE_DIR
set -uo pipefail
# shellcheck source=scripts/lib/run-options.sh
source "$1/scripts/lib/run-options.sh"

# words | keep wayland help tarvo_only | Tarvo's arguments, each in [ ]
cases=(
  "|false false false false|"
  "--keep|true false false false|"
  "--keep --replace|true false false false|[--replace]"
  "--replace --keep|true false false false|[--replace]"
  "--wayland --version|false true false true|[--version]"
  "--version --wayland|false true false true|[--version]"
  "--help|false false true false|"
  "--replace --help|false false true false|[--replace]"
  "-h|false false true false|"
  "-- --help|false false false true|[--help]"
  "-- --keep --wayland|false false false false|[--keep][--wayland]"
  "--keep -- --replace --keep|true false false false|[--replace][--keep]"
  "--display :3 --keep --replace|true false false false|[--display][:3][--replace]"
  "--display=:3 --wayland -- --|false true false false|[--display=:3][--]"
)
status=0
for c in "${cases[@]}"; do
  IFS='|' read -r words expected_flags expected_args <<<"$c"
  # shellcheck disable=SC2086  # the words are split as a shell would
  parse_run_options $words
  flags="$keep $wayland $help $tarvo_only"
  args=""
  for a in ${tarvo_args[@]+"${tarvo_args[@]}"}; do args+="[$a]"; done
  if [ "$flags" != "$expected_flags" ] || [ "$args" != "$expected_args" ]; then
    echo "FAIL: scripts/run $words: got '$flags' '$args', expected '$expected_flags' '$expected_args'"
    status=1
  fi
done
# The usage names every option of the script.
usage=$(run_usage)
for option in --keep --wayland --help; do
  grep -q -- "$option" <<<"$usage" || { echo "FAIL: the usage does not name $option"; status=1; }
done
[ $status -eq 0 ] && echo "${#cases[@]} command lines read as expected"
exit $status
