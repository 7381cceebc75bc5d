#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every catalogue of a text domain compiles (msgfmt --check: syntax, header and printf formats that
# match their message) and translates every message of the template the build made from the code;
# a message without a translation (or only a fuzzy one) would show in English, and the test names
# each such message with its language. scripts/update-translations brings new messages into the
# .po files.
#
#   catalogue_test.sh TEMPLATE.pot PO_DIR
set -uo pipefail
pot=$1 dir=$2
status=0
while read -r language; do
  po="$dir/$language.po"
  if [ ! -f "$po" ]; then
    echo "FAIL: $language is in LINGUAS but $po does not exist"
    status=1
    continue
  fi
  if ! problems=$(msgfmt --check --output-file=/dev/null "$po" 2>&1) || [ -n "$problems" ]; then
    echo "FAIL: $po does not compile cleanly:"
    echo "$problems"
    status=1
  fi
  # The template's messages as the catalogue has them: those without a translation, or with a
  # fuzzy one only, are what a user of this language would read in English.
  merged=$(msgmerge --quiet --no-fuzzy-matching "$po" "$pot") || {
    echo "FAIL: $po cannot be merged with $(basename "$pot")"
    status=1
    continue
  }
  missing=$( (msgattrib --no-obsolete --untranslated <<<"$merged"
    msgattrib --no-obsolete --only-fuzzy <<<"$merged") |
    msgcat --no-wrap --no-location --use-first - 2>/dev/null |
    awk '/^msgid /{on=1; id=substr($0,8,length($0)-8); next}
         /^"/ && on{id=id substr($0,2,length($0)-2); next}
         /^msgstr/{if (on && id!="") print "\"" id "\""; on=0}')
  if [ -n "$missing" ]; then
    echo "FAIL: $language does not translate these messages of $(basename "$pot") (they show in English):"
    sed 's/^/  /' <<<"$missing"
    status=1
  fi
done < <(grep -v '^#' "$dir/LINGUAS" | tr ' ' '\n' | grep -v '^$')
[ $status -eq 0 ] && echo "ok: every catalogue in $dir compiles and covers $(basename "$pot")"
exit $status
