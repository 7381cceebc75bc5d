#!/bin/sh
# SPDX-License-Identifier: MIT
# The linker options with which a program keeps and exports what its backend modules take from
# it: every symbol that a module leaves undefined and a host library defines is kept in the
# program (--undefined) and exported (--export-dynamic-symbol); so is every shared object that a
# module and a host library both define (an inline function's static, a template's member), so
# that the program and the module share one.
#
#   backend-symbols.sh NM OUTPUT MODULE... -- HOST_LIBRARY...
set -eu
nm=$1 output=$2
shift 2
modules=""
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  modules="$modules $1"
  shift
done
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Symbol names with their nm type letters (U undefined; u, V and lower-case v shared objects).
# shellcheck disable=SC2086
"$nm" -D --format=posix $modules | awk 'NF >= 2 && $1 !~ /:$/ { print $1, $2 }' >"$work/module"
"$nm" -g --defined-only --format=posix "$@" | awk 'NF >= 2 && $1 !~ /:$/ { print $1 }' |
  sort -u >"$work/host"
awk '$2 == "U" { print $1 }' "$work/module" | sort -u >"$work/taken"
awk '$2 == "u" || $2 == "V" || $2 == "v" { print $1 }' "$work/module" | sort -u >"$work/shared"
{
  comm -12 "$work/taken" "$work/host" | sed 's/.*/--undefined=&\n--export-dynamic-symbol=&/'
  comm -12 "$work/shared" "$work/host" | sed 's/^/--export-dynamic-symbol=/'
} >"$work/options"
# Rewritten only when it changes, so that the program is linked again only then.
cmp -s "$work/options" "$output" 2>/dev/null || cp "$work/options" "$output"
