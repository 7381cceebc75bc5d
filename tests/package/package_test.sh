#!/usr/bin/env bash
# Tarvo installed from a build, as users get it:
#   install  `cmake --install` puts exactly the expected files under the DESTDIR and the prefix
#            asked for (the catalogues among them); the manual page renders without warnings; the
#            desktop entry is valid, translated and names the icon, which is there in every size;
#            the AppStream metadata validates; the copyright file carries LICENSE's terms; the
#            installed program runs, loads each display system's backend module from its own tree
#            and speaks German from its own catalogues.
#   package  scripts/package makes tarvo_<version>_<arch>.deb with dpkg-buildpackage from a clean
#            copy of the source (lintian finds no errors or warnings), holding the same files; as root it installs with dpkg -i and removes with dpkg -r, otherwise
#            it is unpacked with dpkg-deb -x; the packaged program runs, keeps its resources and
#            loads its backend modules.
#
#   package_test.sh install|package BUILD_DIR SOURCE_DIR VERSION MODULE_DIR
#
# MODULE_DIR is where the build installs the display backends' modules, below the prefix.
set -euo pipefail
mode=$1 build=$2 source=$3 version=$4 module_dir=$5

scratch=$(mktemp -d /tmp/tarvo-package-test-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Every file an installed Tarvo has, below its prefix, with its backend modules in MODULES. The
# package compresses the manual page, the changelog and the README, as debhelper does.
#   expected_files MODULES [.gz]
expected_files() {
  local modules=$1 gz=${2:-} language
  {
    printf '%s\n' "$modules/display-x11.so" "$modules/display-wayland.so"
    printf '%s\n' bin/tarvo share/applications/tarvo.desktop "share/doc/tarvo/README.md$gz" \
      "share/doc/tarvo/changelog$gz" share/doc/tarvo/copyright "share/man/man1/tarvo.1$gz" \
      share/icons/hicolor/scalable/apps/tarvo.svg share/metainfo/org.example.tarvo.metainfo.xml
    for size in $ICON_SIZES; do echo "share/icons/hicolor/${size}x$size/apps/tarvo.png"; done
    # Tarvo's catalogues and the toolkit's, in every language of their LINGUAS.
    for language in $(grep -v '^#' "$source/po/LINGUAS"); do
      echo "share/locale/$language/LC_MESSAGES/tarvo.mo"
    done
    for language in $(grep -v '^#' "$source/toolkit/po/LINGUAS"); do
      echo "share/locale/$language/LC_MESSAGES/os-toolkit.mo"
    done
  } | sort
}
# The pixel sizes of the application icon besides its scalable drawing.
ICON_SIZES="16 24 32 48 64 128 256"
# The width and height of a PNG image, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'; }
# The files (and links) below a folder, relative to it, sorted.
files_below() { (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | sort); }

check_runs() {
  local out
  out=$("$1" --version) || fail "$1 --version failed"
  [ "$out" = "tarvo $version" ] || fail "$1 --version printed '$out'"
  # Each backend's own line about a server that is not there shows that its module came up.
  out=$(env -u WAYLAND_DISPLAY -u LANGUAGE LC_ALL=C DISPLAY=:59999 "$1" 2>&1) || true
  [[ "$out" == "tarvo: cannot open X display ':59999': "* ]] ||
    fail "$1 did not load its X11 backend: '$out'"
  out=$(env -u DISPLAY -u LANGUAGE LC_ALL=C XDG_RUNTIME_DIR="$scratch" WAYLAND_DISPLAY=nowhere \
    "$1" 2>&1) || true
  [[ "$out" == "tarvo: cannot connect to Wayland display 'nowhere': "* ]] ||
    fail "$1 did not load its Wayland backend: '$out'"
}

check_install() {
  local prefix dest
  for prefix in /usr /opt/tarvo-test; do
    dest="$scratch/dest-${prefix//\//_}"
    DESTDIR="$dest" cmake --install "$build" --prefix "$prefix" >/dev/null
    diff <(expected_files "$module_dir") <(files_below "$dest$prefix") ||
      fail "cmake --install to DESTDIR with prefix $prefix installs other files (see the diff)"
    [ "$(files_below "$dest" | grep -vc "^${prefix#/}/")" -eq 0 ] ||
      fail "cmake --install with prefix $prefix writes outside the prefix"
    check_runs "$dest$prefix/bin/tarvo"
  done

  dest="$scratch/dest-_usr/usr"
  local page="$dest/share/man/man1/tarvo.1" rendered warnings
  rendered=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings=all -l "$page" 2>"$scratch/man.err") ||
    fail "man -l failed: $(cat "$scratch/man.err")"
  warnings=$(cat "$scratch/man.err")
  [ -z "$warnings" ] || fail "man -l warns: $warnings"
  local section
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "EXIT STATUS" FILES; do
    grep -qx "$section" <<<"$rendered" || fail "the manual page has no $section section"
  done
  grep -q -- "--replace" <<<"$rendered" || fail "the manual page leaves out --replace"
  grep -q "tarvo $version" <<<"$rendered" || fail "the manual page does not name version $version"

  desktop-file-validate "$dest/share/applications/tarvo.desktop" ||
    fail "desktop-file-validate rejects the desktop entry"
  grep -qx 'GenericName\[de\]=Taskleiste' "$dest/share/applications/tarvo.desktop" ||
    fail "the desktop entry has no German name"
  # KWin grants its window management to the program that an entry asking for it names.
  grep -qx 'Exec=/usr/bin/tarvo' "$dest/share/applications/tarvo.desktop" ||
    fail "the desktop entry's Exec= is not the installed program's absolute path"
  grep -qx 'X-KDE-Wayland-Interfaces=org_kde_plasma_window_management' \
    "$dest/share/applications/tarvo.desktop" || fail "the desktop entry asks KWin for nothing"
  grep -qx 'Icon=tarvo' "$dest/share/applications/tarvo.desktop" || fail "the desktop entry names no icon"
  local size
  for size in $ICON_SIZES; do
    [ "$(png_size "$dest/share/icons/hicolor/${size}x$size/apps/tarvo.png")" = "${size}x$size" ] ||
      fail "the ${size}x$size icon is not $size pixels square"
  done
  appstreamcli validate --no-net --pedantic "$dest/share/metainfo/org.example.tarvo.metainfo.xml" \
    >"$scratch/appstream.log" 2>&1 || fail "appstreamcli rejects the metainfo: $(cat "$scratch/appstream.log")"
  # The terms from "Permission ..." on, as LICENSE has them and as the copyright file indents them.
  diff <(sed -n '/^Permission/,$p' "$source/LICENSE") <(sed -n '/^ Permission/,$p' \
    "$dest/share/doc/tarvo/copyright" | sed 's/^ //; s/^\.$//') >/dev/null ||
    fail "share/doc/tarvo/copyright does not carry the licence of LICENSE"
  # The installed program finds the installed catalogues, Tarvo's and the toolkit's.
  local german
  german=$(env -u LANGUAGE -u LC_ALL -u DISPLAY -u WAYLAND_DISPLAY LANG=de_DE.UTF-8 \
    "$dest/bin/tarvo" 2>&1) || true
  [ "$german" = "tarvo: kein Display: weder WAYLAND_DISPLAY noch DISPLAY ist gesetzt; scripts/run startet einen virtuellen Vorführ-Schreibtisch" ] ||
    fail "the installed tarvo speaks no German: '$german'"
}

check_package() {
  # The package's version is the project's with the Debian revision of debian/changelog.
  local debian_version
  debian_version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
  [ "${debian_version%-*}" = "$version" ] ||
    fail "debian/changelog is at $debian_version, the project at $version"
  local deb="$scratch/out/tarvo_${debian_version}_$(dpkg --print-architecture).deb"
  # The suite has run the tests already: the package build here skips them.
  DEB_BUILD_OPTIONS="nocheck parallel=${PACKAGE_BUILD_JOBS:-$(nproc)}" \
    "$source/scripts/package" --output "$scratch/out" >/dev/null || fail "scripts/package failed (dpkg-buildpackage or lintian)"
  [ -f "$deb" ] || fail "scripts/package made no $(basename "$deb")"

  # What cmake --install puts, and what debhelper adds: Debian's changelog and lintian's note.
  diff <({
    expected_files "lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/tarvo" .gz | sed 's|^|usr/|'
    printf '%s\n' usr/share/doc/tarvo/changelog.Debian.gz usr/share/lintian/overrides/tarvo
  } | sort) <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort) ||
    fail "the package holds other files than cmake --install puts"
  dpkg-deb -f "$deb" Depends | grep -q "libxcb1" || fail "Depends names no libxcb1"
  # What the backend modules link counts too.
  dpkg-deb -f "$deb" Depends | grep -q "libwayland-client0" || fail "Depends names no libwayland-client0"
  # The SVG renderer, Pango and cairo are opened at run time, so debian/control names them.
  dpkg-deb -f "$deb" Depends | grep -q "librsvg2-2" || fail "Depends names no librsvg2-2"
  dpkg-deb -f "$deb" Depends | grep -q "libpangocairo-1.0-0" ||
    fail "Depends names no libpangocairo-1.0-0"
  dpkg-deb -f "$deb" Depends | grep -qE "(^|, )libcairo2( |,|$)" || fail "Depends names no libcairo2"
  # libpng is linked: the desktop button's picture is decoded before the strip is shown.
  dpkg-deb -f "$deb" Depends | grep -q "libpng16-16" || fail "Depends names no libpng16-16"
  [ "$(dpkg-deb -f "$deb" Version)" = "$debian_version" ] ||
    fail "the package's version is not $debian_version"

  local program
  if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W -f='${Status}' tarvo 2>/dev/null | grep -q installed; then
    # One suite at a time on this machine may own the system's tarvo.
    exec {lock}>/tmp/tarvo-package-test.lock
    flock "$lock"
    dpkg -i "$deb" >"$scratch/dpkg.log" 2>&1 || fail "dpkg -i failed: $(cat "$scratch/dpkg.log")"
    program=/usr/bin/tarvo
    check_runs "$program"
    readelf -S "$program" | grep -q '\.aresources' || fail "the installed tarvo lost its resources"
    man -w tarvo >/dev/null || fail "man does not find the installed manual page"
    dpkg -r tarvo >"$scratch/dpkg.log" 2>&1 || fail "dpkg -r failed: $(cat "$scratch/dpkg.log")"
    [ ! -e /usr/bin/tarvo ] || fail "dpkg -r left /usr/bin/tarvo behind"
    [ ! -e /usr/share/doc/tarvo ] || fail "dpkg -r left /usr/share/doc/tarvo behind"
    if dpkg-query -W -f='${Status}' tarvo 2>/dev/null | grep -q installed; then
      fail "dpkg still lists tarvo after dpkg -r"
    fi
  else
    dpkg-deb -x "$deb" "$scratch/unpacked" || fail "dpkg-deb -x failed"
    program="$scratch/unpacked/usr/bin/tarvo"
    check_runs "$program"
    readelf -S "$program" | grep -q '\.aresources' || fail "the packaged tarvo lost its resources"
  fi
}

case "$mode" in
  install) check_install ;;
  package) check_package ;;
  *) fail "unknown mode '$mode' (install or package)" ;;
esac
echo "ok: $mode"
